// A login to the mail server never crosses the network in the clear: with a
// user name, a server that is not on a loopback address must offer TLS, or
// nothing is sent. The rule as a table, then the refusal against a real
// server on an address of this machine that is not loopback, and the login
// going out over STARTTLS to such a server whose authority is trusted.
#include "StoreEnv.h"

#include <ProcessRun.h>
#include <SmtpTestServer.h>
#include <SmtpTlsRule.h>

#include <base/kivBase.h>
#include <task/kivTask.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdlib>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(SmtpTlsRule, OnlyLoopbackAddressesAndLocalhostMayTakeALoginInTheClear) {
    const struct {
        const char* server;
        bool loopback;
    } cases[] = {
        {"127.0.0.1", true},
        {"127.255.3.4", true},
        {"::1", true},
        {"[::1]", true},
        {"::ffff:127.0.0.1", true},
        {"localhost", true},
        {"LocalHost.", true},
        // Everything else needs TLS for a login, whatever a name resolves to.
        {"128.0.0.1", false},
        {"126.255.255.255", false},
        {"192.0.2.2", false},
        {"::2", false},
        {"::ffff:10.0.0.1", false},
        {"[::1", false},
        {"localhost.example.com", false},
        {"mail.localhost", false},
        {"localhost1", false},
        {"127.0.0.1.example.com", false},
        // Forms a resolver might still take for loopback are not trusted.
        {"127.1", false},
        {"0x7f.0.0.1", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        EXPECT_EQ(kivbase::IsLoopbackServer(c.server), c.loopback);
        EXPECT_EQ(kivbase::SmtpNeedsTls(c.server, "scanner"), !c.loopback);
        // Without a login nothing secret goes out: no address needs TLS.
        EXPECT_FALSE(kivbase::SmtpNeedsTls(c.server, ""));
    }
}

// An IPv4 address of this machine that is not loopback, or "".
std::string OwnNonLoopbackAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return {};
    std::string found;
    for (ifaddrs* a = list; a != nullptr && found.empty(); a = a->ifa_next) {
        if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET ||
            (a->ifa_flags & IFF_LOOPBACK) != 0 || (a->ifa_flags & IFF_UP) == 0)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text) != nullptr)
            found = text;
    }
    freeifaddrs(list);
    return found;
}

class SmtpTlsRequired : public ::testing::Test {
protected:
    void SetUp() override {
        m_address = OwnNonLoopbackAddress();
        if (m_address.empty())
            GTEST_SKIP() << "this machine has no address besides loopback";
        m_records = m_env.Root() / "mails";
        fs::create_directory(m_records);
        // The server wants a login it would refuse: a login that reached it
        // would be counted.
        CSmtpTestServer::SOptions options;
        options.user = "scanner";
        options.password = "right";
        options.address = m_address;
        ASSERT_TRUE(m_server.Start(m_records.string(), options));
        basWriteProfileStringA("Communication", "SMTPServer", m_address.c_str());
        basWriteProfileStringA("Communication", "SMTPPort",
                               std::to_string(m_server.Port()).c_str());
        basWriteProfileStringA("Communication", "SMTPFrom", "scanner@example.com");
        ASSERT_EQ(tskAddNetAlert("SMTP:ops@example.com", &m_set), 0u);
        ASSERT_EQ(tskAddNetAlert("SMTP:boss@example.com", &m_set), 0u);
    }
    void TearDown() override { tskFreeNetAlert(&m_set); }

    CStoreEnv m_env;
    fs::path m_records;
    std::string m_address;
    CSmtpTestServer m_server;
    HNETALERT m_set = nullptr;
};

TEST_F(SmtpTlsRequired, ALoginIsNotSentToAServerWithoutTls) {
    basWriteProfileStringA("Communication", "SMTPUserName", "scanner");
    basWriteProfileStringA("Communication", "SMTPUserPassword", "wrong");
    EXPECT_EQ(basNetAlert(m_set, "test", "An alert.\n", 0), NETALERT_E_SMTP_NO_TLS);
    EXPECT_EQ(m_server.RefusedLogins(), 0) << "the login went out";
    EXPECT_TRUE(m_server.Mails().empty());
    const char* meaning = Win32ErrorText(NETALERT_E_SMTP_NO_TLS);
    ASSERT_NE(meaning, nullptr);
    EXPECT_NE(std::string(meaning).find("no secure connection"), std::string::npos) << meaning;
}

TEST_F(SmtpTlsRequired, WithoutALoginTheMailIsOfferedInTheClear) {
    // The same server off loopback, asked for no login, answers with its
    // demand for one: the mail was offered in the clear, as no secret is in it.
    basWriteProfileStringA("Communication", "SMTPUserName", "");
    EXPECT_EQ(basNetAlert(m_set, "test", "An alert.\n", 0), NETALERT_E_SMTP_LOGIN_NEEDED);
    EXPECT_EQ(m_server.RefusedLogins(), 0);
}

// A server off loopback with a certificate of an authority the process
// trusts (here the bundle SSL_CERT_FILE names, as OpenSSL programs read it)
// gets the login and the mail over STARTTLS: the login could not have gone
// out any other way to that address.
TEST(SmtpTlsTrusted, ALoginGoesOverStartTlsToAServerOfATrustedAuthority) {
    const std::string address = OwnNonLoopbackAddress();
    if (address.empty())
        GTEST_SKIP() << "this machine has no address besides loopback";
    CStoreEnv env;
    const std::string cert = (env.Root() / "cert.pem").string();
    const std::string key = (env.Root() / "key.pem").string();
    const SRunResult made =
        RunProgram("/usr/bin/openssl",
                   {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=" + address,
                    "-addext", "subjectAltName=IP:" + address});
    if (made.status != 0)
        GTEST_SKIP() << "openssl cannot make a certificate: " << made.err;
    ASSERT_EQ(setenv("SSL_CERT_FILE", cert.c_str(), 1), 0);

    const fs::path records = env.Root() / "mails";
    fs::create_directory(records);
    CSmtpTestServer server;
    CSmtpTestServer::SOptions options;
    options.user = "scanner";
    options.password = "secret";
    options.certFile = cert;
    options.keyFile = key;
    options.address = address;
    ASSERT_TRUE(server.Start(records.string(), options));
    basWriteProfileStringA("Communication", "SMTPServer", address.c_str());
    basWriteProfileStringA("Communication", "SMTPPort", std::to_string(server.Port()).c_str());
    basWriteProfileStringA("Communication", "SMTPFrom", "scanner@example.com");
    basWriteProfileStringA("Communication", "SMTPUserName", "scanner");
    basWriteProfileStringA("Communication", "SMTPUserPassword", "secret");
    HNETALERT set = nullptr;
    ASSERT_EQ(tskAddNetAlert("SMTP:ops@example.com", &set), 0u);

    EXPECT_EQ(basNetAlert(set, "test", "An alert.\n", 0), 0u);
    tskFreeNetAlert(&set);
    unsetenv("SSL_CERT_FILE");
    const auto mails = server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].login, "scanner");
    EXPECT_EQ(mails[0].to, std::vector<std::string>{"ops@example.com"});
    EXPECT_EQ(server.RefusedLogins(), 0);
}

} // namespace

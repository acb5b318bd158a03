// Mail alerts against a real mail server on loopback.
#include "StoreEnv.h"

#include <ProcessRun.h>
#include <SmtpTestServer.h>

#include <base/kivBase.h>
#include <task/kivTask.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace fs = std::filesystem;

namespace {

// The lone dot and the line that starts with a dot are there for SMTP, where a line with a single
// dot ends the mail. A sender has to double a leading dot and the server takes it off again, so an
// error in either shows as a cut or changed text.
const char kMessage[] = "This is a test alert.\nJörg's scanner found nothing.\n.\n.dot first\n";

// A test starts m_server, whose port goes into the profile, builds m_set from entries and sends.
// The received mails are then read back from m_server. Server, sender and login reach basNetAlert
// only through the profile of m_env, not as arguments.
class NetAlertSmtp : public ::testing::Test {
protected:
    void SetUp() override {
        m_records = m_env.Root() / "mails";
        fs::create_directory(m_records);
    }
    void TearDown() override { tskFreeNetAlert(&m_set); }

    // The settings are written after the start because the port is known only then. If the start
    // fails the profile stays as it was, so callers must assert the result, or Send would run
    // without a server to talk to.
    bool StartServer(const CSmtpTestServer::SOptions& options = {}) {
        if (!m_server.Start(m_records.string(), options))
            return false;
        UseServer("127.0.0.1", std::to_string(m_server.Port()));
        return true;
    }

    static void UseServer(const std::string& server, const std::string& port,
                          const std::string& from = "scanner@example.com") {
        basWriteProfileStringA("Communication", "SMTPServer", server.c_str());
        basWriteProfileStringA("Communication", "SMTPPort", port.c_str());
        basWriteProfileStringA("Communication", "SMTPFrom", from.c_str());
    }

    static void UseLogin(const std::string& user, const std::string& password) {
        basWriteProfileStringA("Communication", "SMTPUserName", user.c_str());
        basWriteProfileStringA("Communication", "SMTPUserPassword", password.c_str());
    }

    // The test of all: every entry is added, and a refused one is left out.
    void AddAll(std::initializer_list<const char*> entries) {
        for (const char* entry : entries)
            tskAddNetAlert(entry, &m_set);
    }

    // The title stays a plain pointer so that a test can also pass null, which a std::string could
    // not carry.
    DWORD Send(const char* title = "test") { return basNetAlert(m_set, title, kMessage, 0); }

    CStoreEnv m_env;
    fs::path m_records;
    CSmtpTestServer m_server;
    HNETALERT m_set = nullptr;
};

TEST_F(NetAlertSmtp, MailArrivesWithSenderRecipientAndText) {
    ASSERT_TRUE(StartServer());
    AddAll({"SMTP:ops@example.com"});
    ASSERT_EQ(Send(), 0u);
    const auto mails = m_server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    // Sender and recipient are compared here and again in the headers: SMTP carries the addresses
    // in commands of its own, so one place can be right while the other is wrong.
    EXPECT_EQ(mails[0].from, "scanner@example.com");
    EXPECT_EQ(mails[0].to, std::vector<std::string>{"ops@example.com"});
    // No login was set, so the mail must come in without one.
    EXPECT_EQ(mails[0].login, "");
    EXPECT_EQ(mails[0].Header("From"), "scanner@example.com");
    EXPECT_EQ(mails[0].Header("To"), "ops@example.com");
    EXPECT_EQ(mails[0].Header("Subject"), "test");
    EXPECT_EQ(mails[0].Header("Content-Type"), "text/plain; charset=UTF-8");
    // The ö of the message goes as its UTF-8 bytes. The lines are short, so nothing forces
    // quoted-printable.
    EXPECT_EQ(mails[0].Header("Content-Transfer-Encoding"), "8bit");
    // Only its presence can be checked, as the value changes with the time of the run.
    EXPECT_FALSE(mails[0].Header("Date").empty());
    // The lines of the message, a lone dot among them, as CRLF lines.
    EXPECT_EQ(mails[0].Body(),
              "This is a test alert.\r\nJörg's scanner found nothing.\r\n.\r\n.dot first\r\n");
}

TEST_F(NetAlertSmtp, MailWithLoginReachesEveryRecipient) {
    // The password mixes a colon, a semicolon, an ampersand, a blank and a letter beyond ASCII. It
    // has to come through the profile and the login unchanged, or the server refuses it.
    ASSERT_TRUE(StartServer({"scanner", "pa:ss;w&rd ü", "", "", "", ""}));
    UseLogin("scanner", "pa:ss;w&rd ü");
    // The ICQ entry is refused and left out, so it neither fails the alert nor stops the entry
    // after it.
    AddAll({"SMTP:ops@example.com", "ICQ:123456", "SMTP:boss@example.com"});
    ASSERT_EQ(Send("Prüfung der Alarme"), 0u);
    const auto mails = m_server.Mails();
    // Each recipient gets a mail of their own, and to holds just that one address, so the two do
    // not learn of each other from it.
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].login, "scanner");
    EXPECT_EQ(mails[0].to, std::vector<std::string>{"ops@example.com"});
    EXPECT_EQ(mails[1].to, std::vector<std::string>{"boss@example.com"});
    // A subject beyond ASCII goes as an encoded word.
    EXPECT_EQ(mails[1].Header("Subject"), "=?UTF-8?B?UHLDvGZ1bmcgZGVyIEFsYXJtZQ==?=");
}

TEST_F(NetAlertSmtp, RefusedLoginAndMissingLoginHaveTheirCodes) {
    ASSERT_TRUE(StartServer({"scanner", "right", "", "", "", ""}));
    AddAll({"SMTP:ops@example.com", "SMTP:boss@example.com"});
    UseLogin("scanner", "wrong");
    EXPECT_EQ(Send(), NETALERT_E_SMTP_LOGIN);
    // Not tried again for the second recipient: a server may lock the account.
    EXPECT_EQ(m_server.RefusedLogins(), 1);
    EXPECT_STREQ(Win32ErrorText(NETALERT_E_SMTP_LOGIN), "The mail server refused the login.");
    UseLogin("", "right"); // a password without a user name is no login
    // Without a user name no login is tried, and the server turns the mail down. That has a code
    // apart from a wrong password, so a user can tell which setting to change.
    EXPECT_EQ(Send(), NETALERT_E_SMTP_LOGIN_NEEDED);
    EXPECT_TRUE(m_server.Mails().empty());
}

TEST_F(NetAlertSmtp, ClosedPortIsConnectionRefused) {
    // No server is started, so the settings are written directly. A closed port on loopback
    // answers at once with a refusal, which keeps this case apart from a timeout.
    UseServer("127.0.0.1", std::to_string(ClosedLoopbackPort()));
    AddAll({"SMTP:ops@example.com", "SMTP:boss@example.com"});
    EXPECT_EQ(Send(), NETALERT_E_SMTP_REFUSED);
    EXPECT_STREQ(Win32ErrorText(NETALERT_E_SMTP_REFUSED), "Connection refused by the mail server.");
}

TEST_F(NetAlertSmtp, RefusedRecipientDoesNotStopTheOthers) {
    CSmtpTestServer::SOptions options;
    options.refusedRecipient = "nobody@example.com";
    ASSERT_TRUE(StartServer(options));
    // The refused address goes first. In the other order the good mail would already be out, and
    // the test could not show that sending goes on after a refusal.
    AddAll({"SMTP:nobody@example.com", "SMTP:ops@example.com"});
    // The refusal is still reported, although the other mail was delivered.
    EXPECT_EQ(Send(), NETALERT_E_SMTP_RECIPIENT);
    const auto mails = m_server.Mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].to, std::vector<std::string>{"ops@example.com"});
}

TEST_F(NetAlertSmtp, OfferedStartTlsIsUsedAndTheCertificateChecked) {
    const std::string cert = (m_env.Root() / "cert.pem").string();
    const std::string key = (m_env.Root() / "key.pem").string();
    // Made afresh on each run, as a stored certificate would expire. With -nodes the key is
    // written without a passphrase, so the server can load it unattended.
    const SRunResult made =
        RunProgram("/usr/bin/openssl", {"req", "-x509", "-newkey", "ec", "-pkeyopt",
                                        "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", key,
                                        "-out", cert, "-days", "2", "-subj", "/CN=localhost"});
    // A machine where openssl fails says nothing about the mail code, so the test is skipped and
    // not failed.
    if (made.status != 0)
        GTEST_SKIP() << "openssl cannot make a certificate: " << made.err;
    CSmtpTestServer::SOptions options;
    options.user = "scanner";
    options.password = "secret";
    // Certificate and key are what make this server offer STARTTLS; the tests that leave them
    // empty talk over the plain connection.
    options.certFile = cert;
    options.keyFile = key;
    ASSERT_TRUE(StartServer(options));
    UseLogin("scanner", "secret");
    AddAll({"SMTP:ops@example.com"});
    // The server's own certificate is trusted by no authority of the system:
    // the login and the mail never go out over the plain connection.
    EXPECT_EQ(Send(), NETALERT_E_SMTP_CERTIFICATE);
    EXPECT_TRUE(m_server.Mails().empty());
}

TEST_F(NetAlertSmtp, SettingsOfTheSmtpPageAreChecked) {
    // Each row spoils one setting and keeps the others valid, so the code can come from that
    // setting alone. The ports 0 and 65536 lie just outside the range 1 to 65535. The last sender
    // would close the address in MAIL FROM and add a recipient by a command of its own.
    const struct {
        const char* server;
        const char* port;
        const char* from;
        DWORD code;
    } cases[] = {
        {"", "25", "scanner@example.com", NETALERT_E_NO_SMTP_SERVER},
        {"mail server", "25", "scanner@example.com", NETALERT_E_BAD_SMTP_SERVER},
        {"mail/x?y", "25", "scanner@example.com", NETALERT_E_BAD_SMTP_SERVER},
        {"127.0.0.1", "0", "scanner@example.com", NETALERT_E_BAD_SMTP_PORT},
        {"127.0.0.1", "65536", "scanner@example.com", NETALERT_E_BAD_SMTP_PORT},
        {"127.0.0.1", "25", "", NETALERT_E_BAD_SENDER},
        {"127.0.0.1", "25", "scanner", NETALERT_E_BAD_SENDER},
        {"127.0.0.1", "25", "a@example.com>\r\nRCPT TO:<b@example.com", NETALERT_E_BAD_SENDER},
    };
    // Once is enough: the settings are read at each send, so the same set meets every row. No
    // server runs here, so the codes must come from checks made before connecting.
    AddAll({"SMTP:ops@example.com"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server + std::string(" ") + c.port + " " + c.from);
        UseServer(c.server, c.port, c.from);
        EXPECT_EQ(Send(), c.code);
        ASSERT_NE(Win32ErrorText(c.code), nullptr);
    }
}

// The server runs all the time, so a mail sent by mistake would be on record at the check for
// empty mails, which has to come before the one good send.
TEST_F(NetAlertSmtp, AlertWithoutRecipientsOrWithABadTitleFails) {
    ASSERT_TRUE(StartServer());
    // Nothing added, or only entries that are refused, or only the login.
    EXPECT_EQ(basNetAlert(nullptr, "test", kMessage, 0), NETALERT_E_NO_RECIPIENT);
    AddAll({"ICQ:123456", "Messenger:ops@example.com"});
    // Refused entries do not even create a set: it is still null after both.
    EXPECT_EQ(m_set, nullptr);
    EXPECT_EQ(Send(), NETALERT_E_NO_RECIPIENT);
    // This entry is accepted and creates the set but names no recipient, so a set that is not null
    // can still have nobody to send to.
    AddAll({"MAPIPROFILE:Default&x"});
    ASSERT_NE(m_set, nullptr);
    EXPECT_EQ(Send(), NETALERT_E_NO_RECIPIENT);
    // A title with a line break would add headers.
    AddAll({"SMTP:ops@example.com"});
    EXPECT_EQ(Send("test\r\nBcc: everyone@example.com"), NETALERT_E_BAD_TEXT);
    // Called directly, because Send always passes kMessage.
    EXPECT_EQ(basNetAlert(m_set, "test", nullptr, 0), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(m_server.Mails().empty());
    // A missing title is allowed, unlike a missing message, and gives an empty subject. The set
    // still holds the good recipient added above, so exactly one mail arrives.
    EXPECT_EQ(Send(nullptr), 0u);
    ASSERT_EQ(m_server.Mails().size(), 1u);
    EXPECT_EQ(m_server.Mails()[0].Header("Subject"), "");
}

} // namespace

// The proxy dialog as the update details dialog opens it (on a worker): the
// proxy page's rules for the three profile keys, and the connection test
// through a real proxy on loopback.
#include "SetifaceTestSupport.h"

#include <CProxyProbe.h>
#include <CProxySettings.h>
#include <setiface/SetifaceIds.h>
#include <setiface/setiface.h>

#include <base/Stores.h>
#include <base/kivBase.h>
#include <framework/Automation.h>
#include <framework/Wnd.h>
#include <win32/WinError.h>

#include <cstdlib>
#include <filesystem>

namespace {

// A key that cannot be read comes back as "(absent)", so a failed expectation tells a missing key
// from one with an empty value.
std::string Profile(const char* key) {
    std::string value;
    return basGetProfileValue("Common", key, value) == 0 ? value : "(absent)";
}

void WriteProxy(const char* mode, const char* address, const char* port) {
    // A null value deletes its key instead of writing it, so no setting from an earlier call or
    // from the product folder stays behind. A failed assertion leaves only this helper, and the
    // calling test goes on.
    for (auto [key, value] : {std::pair{"ProxySettings", mode}, std::pair{"ProxyAddress", address},
                              std::pair{"ProxyPort", port}}) {
        if (value != nullptr)
            ASSERT_EQ(basWriteProfileStringA("Common", key, value), 0u);
        else
            basDeleteProfileKey("Common", key);
    }
}

class ProxyDialogTest : public SetifaceTest {
protected:
    // The worker loads the module, calls and frees it at once, as the update
    // details dialog's worker does.
    DWORD Run(const std::function<void(CAutomation&)>& driver) {
        // The dialog opens inside the procedure's call on the worker, while the driver clicks and
        // types on the test's thread. The procedure therefore returns only once the driver has
        // closed the dialog with OK or Cancel.
        return CallWithDialog(
            IDD_SETIFACE_PROXY,
            []() -> DWORD {
                CSetifaceModule module;
                auto show = module.Proc<PFN_SETIFACE_SET_PROXY_DIALOG>("setifaceSetProxyDialog");
                // The result is worked out before the local module is destroyed, so the library is
                // still loaded during the call. The filler for a missing procedure differs from
                // the 0 the tests expect.
                return show != nullptr ? show(nullptr, 0) : 0xDEADBEEF;
            },
            driver);
    }
    // The type buttons, the address and the port are enabled and disabled together. The control's
    // id is added to the failure text, because the loop gives all four the same source line.
    static void ExpectManualEnabled(CAutomation& am, bool bEnabled) {
        for (int id : {IDC_SETIFACE_PROXY_HTTP, IDC_SETIFACE_PROXY_SOCKS4,
                       IDC_SETIFACE_PROXY_ADDRESS, IDC_SETIFACE_PROXY_PORT})
            EXPECT_TRUE(am.ExpectEnabled(id, bEnabled)) << id;
    }
    // Clicks Test and waits for the result line to leave "Connecting".
    static std::string TestResult(CAutomation& am) {
        // The handle is taken once and looked up again at each poll. If the dialog has gone,
        // FromHandle gives null and the wait runs to its time-out instead of using a dead window.
        const HWND hDlg = am.WaitForDialog(IDD_SETIFACE_PROXY).value;
        EXPECT_TRUE(am.Click(IDC_SETIFACE_PROXY_TEST));
        std::string text;
        EXPECT_TRUE(am.WaitUntil(
            [&] {
                CWnd* pDlg = CWnd::FromHandle(hDlg);
                if (pDlg == nullptr)
                    return false;
                pDlg->GetDlgItemText(IDC_SETIFACE_PROXY_RESULT, text);
                // An empty line and one that starts with "Connecting" both mean that the test is
                // still running; rfind with position 0 compares the beginning only.
                return !text.empty() && text.rfind("Connecting", 0) != 0;
            },
            "the test's result"));
        // The Test button must be usable again once a result is shown, or a second call within the
        // same dialog could not click it.
        EXPECT_TRUE(am.ExpectEnabled(IDC_SETIFACE_PROXY_TEST));
        return text;
    }
};

TEST(ProxySettingsRules, AreThoseOfTheSettingsRecord) {
    CProductFolder product;
    ASSERT_TRUE(product.Ok());
    // The port is read as a signed number up to the first character that does not fit: " +8080x"
    // gives 8080 and "abc" gives 0. "-5" is then kept in an unsigned 32-bit field, as 4294967296 -
    // 5 = 4294967291.
    struct {
        const char* mode;
        const char* port;
        bool bAutodetect;
        bool bHttp;
        DWORD dwPort;
    } cases[] = {
        {nullptr, nullptr, true, false, 0},        // no keys: found automatically
        {"autodetect", "3128", true, false, 3128}, // any letter case
        {"http", " +8080x", false, true, 8080},
        {"Socks4", "1080", false, false, 1080},
        {"Something", "-5", false, false, 4294967291u}, // any other word: SOCKS4
        {"HTTP", "abc", false, true, 0},
    };
    for (const auto& c : cases) {
        // The rows share one product folder, so each call sets all three keys; the row without
        // mode and port has them removed first.
        WriteProxy(c.mode, "proxy.example.com", c.port);
        const SProxySettings s = LoadProxySettings();
        EXPECT_EQ(s.bAutodetect, c.bAutodetect) << (c.mode ? c.mode : "(none)");
        EXPECT_EQ(s.bHttp, c.bHttp) << (c.mode ? c.mode : "(none)");
        EXPECT_EQ(s.dwPort, c.dwPort) << (c.port ? c.port : "(none)");
        EXPECT_EQ(s.address, "proxy.example.com");
    }

    // Written back as the settings record writes them.
    SProxySettings s;
    // bHttp keeps its default here, and the word "Socks4" expected below shows that this default
    // is not HTTP.
    s.bAutodetect = false;
    s.address = std::string(300, 'a');
    // This is the reverse of the "-5" row above: the unsigned value goes back to the profile as a
    // signed number. Of the 300 address characters, 259 come back.
    s.dwPort = 4294967291u;
    ASSERT_EQ(SaveProxySettings(s), 0u);
    EXPECT_EQ(Profile("ProxySettings"), "Socks4");
    EXPECT_EQ(Profile("ProxyAddress"), std::string(259, 'a'));
    EXPECT_EQ(Profile("ProxyPort"), "-5");
    // With automatic detection on, only the mode is written. The new address and port differ from
    // the stored ones, so a stray write would show below.
    s.bAutodetect = true;
    s.address = "ignored";
    s.dwPort = 1;
    ASSERT_EQ(SaveProxySettings(s), 0u);
    EXPECT_EQ(Profile("ProxySettings"), "Autodetect");
    EXPECT_EQ(Profile("ProxyAddress"), std::string(259, 'a')) << "kept while automatic";
    EXPECT_EQ(Profile("ProxyPort"), "-5");
}

TEST_F(ProxyDialogTest, AutomaticDisablesTheManualControlsAndOkWritesWhatIsTyped) {
    WriteProxy("Autodetect", "proxy.example.com", "3128");
    const DWORD code = Run([](CAutomation& am) {
        EXPECT_TRUE(am.ExpectChecked(IDC_SETIFACE_PROXY_AUTO));
        // "Autodetect" names no proxy type, so the dialog falls back to SOCKS4, as the settings do
        // for any word other than HTTP.
        EXPECT_TRUE(am.ExpectChecked(IDC_SETIFACE_PROXY_SOCKS4));
        EXPECT_TRUE(am.ExpectText(IDC_SETIFACE_PROXY_ADDRESS, "proxy.example.com"));
        EXPECT_TRUE(am.ExpectText(IDC_SETIFACE_PROXY_PORT, "3128"));
        ExpectManualEnabled(am, false);
        EXPECT_TRUE(am.Click(IDC_SETIFACE_PROXY_MANUAL));
        ExpectManualEnabled(am, true);
        EXPECT_TRUE(am.Click(IDC_SETIFACE_PROXY_HTTP));
        EXPECT_TRUE(am.Type(IDC_SETIFACE_PROXY_ADDRESS, "10.0.0.8"));
        // Eleven digits are typed and nine are kept. Nine digits are at most 999999999, which fits
        // in 32 bits, so the number cannot overflow.
        EXPECT_TRUE(am.Type(IDC_SETIFACE_PROXY_PORT, "12345678901"));
        EXPECT_TRUE(am.Click(IDOK));
    });
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(Profile("ProxySettings"), "HTTP");
    EXPECT_EQ(Profile("ProxyAddress"), "10.0.0.8");
    EXPECT_EQ(Profile("ProxyPort"), "123456789") << "the first nine characters";
}

TEST_F(ProxyDialogTest, CancelWritesNothingAndAutomaticKeepsAddressAndPort) {
    WriteProxy("HTTP", "10.0.0.8", "8080");
    // The whole profile text is compared, so a change to any other key would be noticed too.
    const std::string before = m_product.ReadProfile();
    // Cancel returns 0 just as OK does, so the return code cannot tell the two apart; the profile
    // has to be compared.
    EXPECT_EQ(Run([](CAutomation& am) {
                  EXPECT_TRUE(am.ExpectChecked(IDC_SETIFACE_PROXY_MANUAL));
                  EXPECT_TRUE(am.ExpectChecked(IDC_SETIFACE_PROXY_HTTP));
                  ExpectManualEnabled(am, true);
                  EXPECT_TRUE(am.Type(IDC_SETIFACE_PROXY_ADDRESS, "changed"));
                  EXPECT_TRUE(am.Click(IDCANCEL));
              }),
              0u);
    EXPECT_EQ(m_product.ReadProfile(), before);

    // The second run starts from the unchanged profile. The address is typed while manual is still
    // chosen, because switching to automatic disables the field; OK then drops the typed text.
    EXPECT_EQ(Run([](CAutomation& am) {
                  EXPECT_TRUE(am.Type(IDC_SETIFACE_PROXY_ADDRESS, "changed"));
                  EXPECT_TRUE(am.Click(IDC_SETIFACE_PROXY_AUTO));
                  ExpectManualEnabled(am, false);
                  EXPECT_TRUE(am.Click(IDOK));
              }),
              0u);
    EXPECT_EQ(Profile("ProxySettings"), "Autodetect");
    EXPECT_EQ(Profile("ProxyAddress"), "10.0.0.8");
    EXPECT_EQ(Profile("ProxyPort"), "8080");
}

TEST_F(ProxyDialogTest, AProfileThatCannotBeWrittenIsReportedAndTheDialogStays) {
    WriteProxy("Autodetect", "proxy.example.com", "3128");
    // Writers take a lock file beside the profile; a folder in its place
    // makes every write fail, whoever runs the test.
    const std::string lock = m_product.ProfilePath() + ".lock";
    // The settings must be written before the lock is blocked. A lock file left by that write has
    // to go first, since a folder cannot be created over a file; removing a file that does not
    // exist is no error.
    std::filesystem::remove(lock);
    std::filesystem::create_directory(lock);
    EXPECT_EQ(Run([](CAutomation& am) {
                  EXPECT_TRUE(am.Click(IDC_SETIFACE_PROXY_MANUAL));
                  EXPECT_TRUE(am.Click(IDOK));
                  CAutoValue<std::string> error = am.WaitForMessageBox();
                  ASSERT_TRUE(error) << error.error;
                  EXPECT_EQ(error.value.rfind("The proxy settings could not be saved.", 0), 0u)
                      << error.value;
                  EXPECT_TRUE(am.AnswerMessageBox(IDOK));
                  EXPECT_TRUE(am.WaitForDialog(IDD_SETIFACE_PROXY)) << "the dialog stays open";
                  EXPECT_TRUE(am.ExpectChecked(IDC_SETIFACE_PROXY_MANUAL)) << "as typed";
                  // The failed save leaves the dialog open, so it has to be cancelled here;
                  // otherwise the procedure would not return and the wait for the worker would
                  // time out.
                  EXPECT_TRUE(am.Click(IDCANCEL));
              }),
              0u);
    std::filesystem::remove(lock);
    EXPECT_EQ(Profile("ProxySettings"), "Autodetect");
}

TEST_F(ProxyDialogTest, TestReachesTheTargetThroughAnHttpOrSocks4Proxy) {
    CLoopbackProxy proxy;
    ASSERT_TRUE(proxy.Start()) << proxy.Error();
    const std::string target = proxy.OriginUrl("/probe");
    ASSERT_EQ(basWriteProfileStringA("Common", "ProxyTestURL", target.c_str()), 0u);
    WriteProxy("HTTP", "127.0.0.1", std::to_string(proxy.ProxyPort()).c_str());
    const std::string where = "127.0.0.1:" + std::to_string(proxy.ProxyPort());
    // The copy is taken after the test address and the proxy keys are written, so any later
    // difference comes from the dialog.
    const std::string before = m_product.ReadProfile();
    Run([&](CAutomation& am) {
        EXPECT_EQ(TestResult(am),
                  target + " was reached through the proxy " + where + " (HTTP status 200).");
        // Requests are read one line at a time in the order they arrive, so this one must be taken
        // before the next test. An HTTP proxy is sent the full address, a SOCKS4 proxy only the
        // target's IP address and port.
        EXPECT_EQ(proxy.NextRequest(), "HTTP HEAD " + target);
        // The type as the dialog shows it, not yet saved.
        EXPECT_TRUE(am.Click(IDC_SETIFACE_PROXY_SOCKS4));
        EXPECT_EQ(TestResult(am),
                  target + " was reached through the proxy " + where + " (HTTP status 200).");
        EXPECT_EQ(proxy.NextRequest(), "SOCKS4 127.0.0.1:" + std::to_string(proxy.OriginPort()));
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    EXPECT_EQ(m_product.ReadProfile(), before) << "a test saves nothing";
}

TEST_F(ProxyDialogTest, TestSaysWhatWentWrong) {
    CLoopbackProxy proxy;
    ASSERT_TRUE(proxy.Start()) << proxy.Error();
    const int closed = ClosedLoopbackPort();
    ASSERT_NE(closed, 0);
    const std::string target = proxy.OriginUrl("/probe");
    ASSERT_EQ(basWriteProfileStringA("Common", "ProxyTestURL", target.c_str()), 0u);
    WriteProxy("HTTP", "127.0.0.1", std::to_string(closed).c_str());
    Run([&](CAutomation& am) {
        // Nothing listens on the port: the connection is refused.
        const std::string refused = TestResult(am);
        // Only the beginning, the host and the port are compared, which leaves the wording of the
        // reason open.
        EXPECT_EQ(refused.rfind(target + " could not be reached: ", 0), 0u) << refused;
        EXPECT_NE(refused.find("127.0.0.1 port " + std::to_string(closed)), std::string::npos)
            << refused;
        // The proxy itself says no.
        EXPECT_TRUE(am.Type(IDC_SETIFACE_PROXY_PORT, std::to_string(proxy.ProxyPort())));
        // The test address is changed while the dialog is open, and the next click already uses
        // it: it is read for each test, not once at opening.
        ASSERT_EQ(basWriteProfileStringA("Common", "ProxyTestURL",
                                         proxy.OriginUrl("/needs-login").c_str()),
                  0u);
        // Status 407 means that the proxy wants a login. The answer comes from the proxy and not
        // from the target, so the message must not say that the target was reached.
        EXPECT_EQ(TestResult(am), "The proxy 127.0.0.1:" + std::to_string(proxy.ProxyPort()) +
                                      " did not pass the request on to " +
                                      proxy.OriginUrl("/needs-login") + " (HTTP status 407).");
        // Input that needs no connection to judge.
        struct {
            int control;
            const char* text;
            const char* expected;
        } cases[] = {
            {IDC_SETIFACE_PROXY_PORT, "0", "Enter a port from 1 to 65535."},
            {IDC_SETIFACE_PROXY_PORT, "65536", "Enter a port from 1 to 65535."},
            {IDC_SETIFACE_PROXY_ADDRESS, "  ", "Enter the address of the proxy."},
        };
        // Both fields are set to good values before one is spoiled, so each row has a single
        // fault. 65536 is the first number past the range, and two blanks count as no address.
        for (const auto& c : cases) {
            EXPECT_TRUE(am.Type(IDC_SETIFACE_PROXY_ADDRESS, "127.0.0.1"));
            EXPECT_TRUE(am.Type(IDC_SETIFACE_PROXY_PORT, "8080"));
            EXPECT_TRUE(am.Type(c.control, c.text));
            EXPECT_EQ(TestResult(am), c.expected) << c.text;
        }
        // The last row left blanks in the proxy address, yet the message is about the test
        // address, so that one is checked first.
        ASSERT_EQ(basWriteProfileStringA("Common", "ProxyTestURL", "file:///etc/passwd"), 0u);
        EXPECT_EQ(TestResult(am), "The test address \"file:///etc/passwd\" (Common / ProxyTestURL "
                                  "of the profile) is not an http or https address.");
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
}

TEST_F(ProxyDialogTest, AutomaticUsesTheProxyOfTheEnvironment) {
    CLoopbackProxy proxy;
    ASSERT_TRUE(proxy.Start()) << proxy.Error();
    const std::string target = proxy.OriginUrl("/probe");
    ASSERT_EQ(basWriteProfileStringA("Common", "ProxyTestURL", target.c_str()), 0u);
    // This address and port lead to no working proxy, so a test that used them would fail.
    WriteProxy("Autodetect", "unused.example.com", "1");
    const std::string env = "http://127.0.0.1:" + std::to_string(proxy.ProxyPort());
    setenv("http_proxy", env.c_str(), 1);
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
    Run([&](CAutomation& am) {
        EXPECT_EQ(TestResult(am),
                  target +
                      " was reached with the proxy settings of the desktop (HTTP status 200).");
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    // The environment belongs to the whole process, so the variable is taken out again before
    // later tests run.
    unsetenv("http_proxy");
    // The message alone would read the same after a direct connection; the request recorded by the
    // proxy settles it.
    EXPECT_EQ(proxy.NextRequest(), "HTTP HEAD " + target) << "it went through the proxy";
}

TEST(ProxyTestAddress, IsAProfileSettingWithAnExampleDefault) {
    CProductFolder product;
    ASSERT_TRUE(product.Ok());
    EXPECT_EQ(ProxyTestUrl(), "http://www.example.com/");
    // The second call sees the new value at once, so the address is not remembered from the first
    // call.
    ASSERT_EQ(basWriteProfileStringA("Common", "ProxyTestURL", "https://updates.example.org/"), 0u);
    EXPECT_EQ(ProxyTestUrl(), "https://updates.example.org/");
}

} // namespace

// The update page, the update details dialog and the language page end to
// end: cfgp-host runs the real dialog with the scripts of tests/e2e against a
// fresh product folder, its own window receives what the update page's links
// post, and tarvo-settings sets the setup interface's state and checks the
// profile afterwards.
#include "ProductFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string kScripts = std::string(CFGP_SOURCE_DIR) + "/tests/e2e/";

// Googletest makes a new fixture object for each test, so m_product is a fresh folder and no test
// sees another's changes. Script and Inline both run through Host, and Profile through Settings,
// which ties the host and the tool to the same folder.
class UpdateE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_product.Ok()) << m_product.Error(); }

    // Takes the arguments by value because it puts --home in front of them.
    SRunResult Host(std::vector<std::string> args) {
        args.insert(args.begin(), {"--home", m_product.Home()});
        return RunProgram(BuildProgram("cfgp-host"), args);
    }
    SRunResult Script(const std::string& name, std::vector<std::string> args = {}) {
        args.insert(args.end(), {"--script", kScripts + name});
        return Host(args);
    }
    // For scripts short enough to stand in the test: the text goes into a file first, since the
    // host takes a script by its path.
    SRunResult Inline(const std::string& script) {
        return Host({"--script", m_product.WriteFile("script.txt", script)});
    }
    // A non-zero exit status becomes "<absent>", which keeps a failed call apart from a value that
    // is there but empty. Newlines at the end are dropped, so "8080\n" compares equal to "8080".
    std::string Settings(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--home", m_product.Home()};
        all.insert(all.end(), args.begin(), args.end());
        SRunResult r = RunProgram(BuildProgram("tarvo-settings"), all);
        if (r.status != 0)
            return "<absent>";
        while (!r.out.empty() && r.out.back() == '\n')
            r.out.pop_back();
        return r.out;
    }
    std::string Profile(const std::string& section, const std::string& key) {
        return Settings({"profile", "get", section, key});
    }

    CProductFolder m_product;
};

TEST_F(UpdateE2E, TheHostPrintsTheMessagesOfTheUpdatePagesLinks) {
    SRunResult r = Script("update_links.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    // The whole output is compared, so a missing, additional or reordered message fails the test,
    // and the result has to come last.
    EXPECT_EQ(r.out, "message 1222\nmessage 1223\nmessage 1222\nresult 42011\n");
}

// The details dialog's OK writes at once: its six values must be in the profile although the
// configuration dialog then ends with 42011. VPSUpdate must still read Automatic after that.
TEST_F(UpdateE2E, DetailsWrittenByTheirOkStayThroughCancel) {
    SRunResult r = Script("update_details_ok_then_cancel.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "result 42011\n");
    const std::vector<std::pair<const char*, const char*>> kWritten = {
        {"RunningMode", "Silent"}, {"Progress", "1"}, {"TrayIcon", "1"},
        {"AskReboot", "1"},        {"Push", "0"},     {"AddInfo", "1"}};
    for (const auto& [key, value] : kWritten)
        EXPECT_EQ(Profile("iNOR", key), value) << key;
    EXPECT_EQ(Profile("Common", "VPSUpdate"), "Automatic") << "the record was not saved";
}

TEST_F(UpdateE2E, TheDetailsShowTheStateFileAndLeadToTheHomePage) {
    // A successful set may print nothing, so these lines only rule out "<absent>". They must come
    // before the host starts, and a failed one ends the test there.
    ASSERT_NE(Settings({"profile", "set", "UserInterface", "HomePage",
                        "https://updates.example.org/de/start.html"}),
              "<absent>");
    ASSERT_NE(Settings({"setup", "set", "LastCheck", "0"}), "<absent>");
    ASSERT_NE(Settings({"setup", "set", "ServerVersion", "5"}), "<absent>");
    ASSERT_NE(Settings({"setup", "set", "InstalledVersion", "4"}), "<absent>");
    SRunResult r = Script("update_details_link.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "result 42011\n");
}

TEST_F(UpdateE2E, TheProxyDialogsValuesSurviveTheConfigurationDialogsOk) {
    // Pins the starting value, so that HTTP below can only come from the dialogs. If the
    // configuration dialog's OK wrote back what it had read on opening, this Autodetect would
    // return.
    ASSERT_EQ(Profile("Common", "ProxySettings"), "Autodetect");
    SRunResult r = Script("update_details_proxy.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "result 0\n");
    EXPECT_EQ(Profile("Common", "ProxySettings"), "HTTP");
    EXPECT_EQ(Profile("Common", "ProxyAddress"), "proxy.example.net");
    EXPECT_EQ(Profile("Common", "ProxyPort"), "8080");
}

TEST_F(UpdateE2E, TheLanguageMarkMovesAndOkStoresIt) {
    SRunResult r = Script("language_mark.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "result 0\n");
    EXPECT_EQ(Profile("Languages", "Engine"), "1031");
}

TEST_F(UpdateE2E, FrenchIsInstalledFromItsPackageThroughTheLanguagePage) {
    SRunResult r = Script("language_install_french.txt");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "result 0\n");
    EXPECT_TRUE(std::filesystem::exists(m_product.Home() + "/Lang/1036/Lang.dll"));
    // Installing a language does not choose it: Engine must read 1033 and not the 1036 of the new
    // folder.
    EXPECT_EQ(Profile("Languages", "Engine"), "1033");
}

TEST_F(UpdateE2E, ABadClickItemIsAUsageError) {
    // "triple" stands where only double or nothing is accepted. The host must end with status 2
    // and say what it expected.
    SRunResult r = Inline("wait 1034\nclickitem 1037 0 triple\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("clickitem ID N takes double or nothing after N"), std::string::npos)
        << r.err;
}

} // namespace

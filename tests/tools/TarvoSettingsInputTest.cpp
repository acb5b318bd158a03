// tarvo-settings takes keys as "profile list" prints them (SECTION/KEY), reads
// a value of "-" from standard input, and says in --help where each group
// keeps its values.
#include "ProcessRun.h"
#include "StoreEnv.h"

#include <base/Stores.h>
#include <base/kivBase.h>

#include <gtest/gtest.h>

namespace {

const std::string kTool = std::string(CFGP_BIN_DIR) + "/tarvo-settings";

class TarvoSettingsInput : public ::testing::Test {
protected:
    SRunResult Run(const std::vector<std::string>& args) { return RunProgram(kTool, args); }
    SRunResult Run(const std::vector<std::string>& args, const std::string& input) {
        return RunProgram(kTool, args, input);
    }
    CStoreEnv m_env;
};

TEST_F(TarvoSettingsInput, SectionSlashKeyWorksAsListPrintsIt) {
    EXPECT_EQ(Run({"profile", "set", "Common/LoggingLevel", "3"}).status, 0);
    EXPECT_EQ(Run({"profile", "list"}).out, "Common/LoggingLevel=3\n");
    SRunResult get = Run({"profile", "get", "Common/LoggingLevel"});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "3\n");
    // The first "/" splits: the key keeps the rest.
    EXPECT_EQ(Run({"profile", "set", "Paths/Report/Folder", "/srv/reports"}).status, 0);
    EXPECT_EQ(Run({"profile", "get", "Paths", "Report/Folder"}).out, "/srv/reports\n");
    EXPECT_EQ(Run({"profile", "delete", "Common/LoggingLevel"}).status, 0);
    EXPECT_EQ(Run({"profile", "get", "Common/LoggingLevel"}).status, 3);
    // The two-word form is unchanged.
    EXPECT_EQ(Run({"profile", "get", "Paths", "Report/Folder"}).status, 0);
}

// Longer than one argument may be (128 KiB on Linux), as an exclusion list can be.
TEST_F(TarvoSettingsInput, DashReadsTheValueFromStandardInput) {
    std::string long_text;
    while (long_text.size() < 200000)
        long_text += "/home/*/cache-" + std::to_string(long_text.size()) + "/*;";
    SRunResult set = Run({"profile", "set", "Common", "Exclude", "-"}, long_text + "\n");
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(Run({"profile", "get", "Common", "Exclude"}).out, long_text + "\n");

    EXPECT_EQ(Run({"profile", "set", "Common/ProxyAddress", "-"}, "proxy.example.org\r\n").status,
              0);
    EXPECT_EQ(Run({"profile", "get", "Common/ProxyAddress"}).out, "proxy.example.org\n");
    // More than one line cannot be a profile value; nothing is written.
    SRunResult two = Run({"profile", "set", "Common", "ProxyPort", "-"}, "80\n81\n");
    EXPECT_EQ(two.status, 1);
    EXPECT_EQ(Run({"profile", "get", "Common", "ProxyPort"}).status, 3);
}

TEST_F(TarvoSettingsInput, HelpSaysWhichStoreEachGroupUses) {
    SRunResult r = Run({"--help"});
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("  profile  the profile of the program folder, now " +
                         basGetProfileFilePath() + "\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  user     the per-user store of the user who runs the tool, now " +
                         basGetUserStoreFilePath() + ";\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("whatever --home says"), std::string::npos);
    EXPECT_NE(r.out.find("  report   the report object *Simple of storage 2"), std::string::npos);
    EXPECT_NE(r.out.find("  setup    the setup interface's state file"), std::string::npos);
    // --home moves the profile, not the per-user store.
    const std::string other = (m_env.Root() / "other").string();
    SRunResult moved = Run({"--home", other, "--help"});
    EXPECT_NE(moved.out.find("now " + other + "/Tarvo.ini\n"), std::string::npos) << moved.out;
    EXPECT_NE(moved.out.find("now " + basGetUserStoreFilePath() + ";"), std::string::npos);
}

} // namespace

// tarvo-settings on input that used to slip through: an empty program folder,
// a per-user value in a bad format, a property without a name.
#include "ProcessRun.h"
#include "StoreEnv.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Runs the settings program on malformed input and checks its exit status, its message and the
// files it must leave alone.
const std::string kTool = std::string(CFGP_BIN_DIR) + "/tarvo-settings";

class ToolInput : public ::testing::Test {
protected:
    SRunResult Run(const std::vector<std::string>& args) { return RunProgram(kTool, args); }
    CStoreEnv m_env;
};

TEST_F(ToolInput, EmptyHomeIsABadUsageNotTheDemoFolder) {
    // Both spellings of the option are tried: an empty argument of its own, and nothing after the
    // equals sign.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--home", "", "profile", "set", "A", "k", "v"},
          std::vector<std::string>{"--home=", "profile", "set", "A", "k", "v"}}) {
        SRunResult r = Run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("--home needs a folder"), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(m_env.Profile()));
    // The leading line break makes the search match only a line that starts with k=v, which is
    // what a write to the demo folder would have left.
    EXPECT_EQ(CStoreEnv::ReadFile(fs::path(CFGP_DEMO_DIR) / "Tarvo.ini").find("\nk=v"),
              std::string::npos);
}

TEST_F(ToolInput, UserListMarksValuesInABadFormat) {
    fs::create_directories(m_env.UserFile().parent_path());
    // "12x" ends in a character that is no digit, and "abc" has an odd number of hex digits, so it
    // makes no whole bytes. The list still succeeds with status 0, but asking for one bad value
    // fails with 1.
    CStoreEnv::WriteFile(m_env.UserFile(),
                         "[Values]\nGood=dword:7\nBad=dword:12x\nHalf=hex:abc\nBin=hex:0a\n");
    SRunResult r = Run({"user", "list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Good=7\nBad=(bad format: dword:12x)\nHalf=(bad format: hex:abc)\nBin=0a\n");
    EXPECT_EQ(Run({"user", "get", "Bad"}).status, 1);
}

TEST_F(ToolInput, PropertyWithoutANameIsABadUsage) {
    SRunResult r = Run({"report", "get", ""});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("a property needs a name"), std::string::npos) << r.err;
}

} // namespace

// tarvo-settings: what each command prints and its exit status.
#include "ProcessRun.h"
#include "StoreEnv.h"

#include <base/kivBase.h>

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// Runs tarvo-settings as a separate program and checks its output, its error line and its exit
// status: 0 for done, 1 for a failed operation, 2 for wrong use and 3 for a value that does not
// exist. Each run is a new process, so commands within a test build on each other only through the
// profile and per-user files under m_env. Some tests read those files through the library as well,
// to show that program and library agree on them.
const std::string kTool = std::string(CFGP_BIN_DIR) + "/tarvo-settings";

// GoogleTest builds a new fixture for each test, so m_env is set up before the first command and
// released after the last one.
class TarvoSettings : public ::testing::Test {
protected:
    SRunResult Run(const std::vector<std::string>& args) { return RunProgram(kTool, args); }
    CStoreEnv m_env;
};

TEST_F(TarvoSettings, ProfileCommands) {
    EXPECT_EQ(Run({"profile", "get", "Common", "LoggingLevel"}).status, 3);
    SRunResult set = Run({"profile", "set", "Common", "LoggingLevel", "7"});
    EXPECT_EQ(set.status, 0) << set.err;
    // The blanks around the value are dropped; the listing below shows plain mail.example.org.
    EXPECT_EQ(Run({"profile", "set", "Communication", "SMTPServer", " mail.example.org "}).status,
              0);
    // Section and key are found whatever their case, while the listing keeps the spelling used
    // when they were set.
    SRunResult get = Run({"profile", "get", "common", "logginglevel"});
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, "7\n");
    EXPECT_EQ(basGetProfileInt("Common", "LoggingLevel", 0), 7); // the same file the library reads
    EXPECT_EQ(Run({"profile", "list"}).out,
              "Common/LoggingLevel=7\nCommunication/SMTPServer=mail.example.org\n");
    EXPECT_EQ(Run({"profile", "delete", "Common", "LoggingLevel"}).status, 0);
    // Deleting again gives 3, so a script can tell "removed" from "was not there".
    EXPECT_EQ(Run({"profile", "delete", "Common", "LoggingLevel"}).status, 3);
    EXPECT_EQ(Run({"profile", "get", "Common", "LoggingLevel"}).status, 3);
}

TEST_F(TarvoSettings, UserCommands) {
    EXPECT_EQ(Run({"user", "get", "ScrollResults"}).status, 3);
    EXPECT_EQ(Run({"user", "set", "ScrollResults", "1"}).status, 0);
    // The largest 32-bit value: entered in hex, listed in decimal as 4294967295, and read back
    // below as the same DWORD.
    EXPECT_EQ(Run({"user", "set", "Confirm3", "0xFFFFFFFF"}).status, 0);
    // Hex digits of either case are taken and printed in lower case, two for each byte, so this
    // value is four bytes long.
    EXPECT_EQ(Run({"user", "set-binary", "CfgPRect", "0a0B00ff"}).status, 0);
    EXPECT_EQ(Run({"user", "get", "scrollresults"}).out, "1\n");
    EXPECT_EQ(Run({"user", "get", "CfgPRect"}).out, "0a0b00ff\n");
    // Values are listed in the order they were first set, not by name: CfgPRect comes last.
    EXPECT_EQ(Run({"user", "list"}).out,
              "ScrollResults=1\nConfirm3=4294967295\nCfgPRect=0a0b00ff\n");
    DWORD v = 0;
    EXPECT_EQ(basGetDWORDValue(HKEY_CURRENT_USER, "Confirm3", &v), 0u);
    EXPECT_EQ(v, 0xFFFFFFFFu);
    EXPECT_EQ(Run({"user", "delete", "Confirm3"}).status, 0);
    EXPECT_EQ(Run({"user", "delete", "Confirm3"}).status, 3);
}

TEST_F(TarvoSettings, HomeOptionOverridesTarvoHome) {
    // The folder has to exist beforehand, since a missing home folder is a failure with status 1.
    fs::create_directory(m_env.Root() / "other");
    const std::string other = (m_env.Root() / "other").string();
    EXPECT_EQ(Run({"--home", other, "profile", "set", "A", "k", "v"}).status, 0);
    EXPECT_TRUE(fs::exists(m_env.Root() / "other/Tarvo.ini"));
    // The usual profile must stay absent, which shows that the option replaced the home folder and
    // did not add a second place to write to.
    EXPECT_FALSE(fs::exists(m_env.Profile()));
    EXPECT_EQ(Run({"--home=" + other, "profile", "get", "A", "k"}).out, "v\n");
}

// A bad use says what is wrong in one line, without the whole usage text.
TEST_F(TarvoSettings, BadUsageGivesTwoAndOneLineNamingTheProblem) {
    // The numbers sit at the edges: 4294967296 is one more than 32 bits hold, and -1 is refused,
    // not wrapped to 4294967295. For set-binary, "abc" has an odd length, while "zz" has an even
    // one but no hex digits.
    const struct {
        std::vector<std::string> args;
        const char* problem;
    } cases[] = {
        {{}, "no command given"},
        {{"--home"}, "--home needs a folder"},
        {{"--bogus", "profile", "list"}, "unknown option --bogus"},
        {{"nogroup", "list"}, "unknown command group nogroup"},
        {{"profile"}, "profile needs a command: get, set, delete, list"},
        {{"profile", "frobnicate"},
         "profile has no command \"frobnicate\": get, set, delete, list"},
        {{"profile", "get", "OnlySection"},
         "wrong words for profile get; use profile get SECTION KEY"},
        {{"profile", "get", "Section/"}, "wrong words for profile get"},
        {{"profile", "set", "A", "k"},
         "wrong words for profile set; use profile set SECTION KEY TEXT"},
        {{"profile", "list", "extra"}, "wrong words for profile list; use profile list"},
        {{"user", "set", "A", "12x"}, "not a 32-bit number: 12x"},
        {{"user", "set", "A", "4294967296"}, "not a 32-bit number: 4294967296"},
        {{"user", "set", "A", "-1"}, "not a 32-bit number: -1"},
        {{"user", "set-binary", "A", "abc"}, "not an even number of hex digits: abc"},
        {{"user", "set-binary", "A", "zz"}, "not an even number of hex digits: zz"},
        {{"user", "get"}, "wrong words for user get; use user get NAME"},
        {{"report", "delete-object", "x"}, "wrong words for report delete-object"},
        {{"setup", "set", "LastCheck"}, "wrong words for setup set; use setup set NAME NUMBER|now"},
    };
    for (const auto& c : cases) {
        SRunResult r = Run(c.args);
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        EXPECT_EQ(r.status, 2) << line;
        // Compares only the start of the message, so a case may leave out the advice that follows,
        // as the "Section/" one does.
        EXPECT_EQ(r.err.rfind(std::string("tarvo-settings: ") + c.problem, 0), 0u)
            << line << "gave: " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << line << "gave: " << r.err;
        EXPECT_EQ(r.err.find("usage: tarvo-settings"), std::string::npos) << line;
    }
    // The refused user commands must stop before they touch the store; not even an empty file may
    // be left behind.
    EXPECT_FALSE(fs::exists(m_env.UserFile()));
}

TEST_F(TarvoSettings, FailuresGiveOneWithOneLine) {
    SRunResult r = Run({"--home", (m_env.Root() / "missing").string(), "profile", "list"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // The words are right but a profile value cannot span lines, so this is a failure with 1 and
    // not wrong use with 2.
    r = Run({"profile", "set", "A", "k", "two\nlines"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // A plain file takes the name the store's folder needs, so the folder cannot be made and the
    // write fails.
    CStoreEnv::WriteFile(m_env.Config() / "tarvo", "a file where the folder should be");
    r = Run({"user", "set", "A", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST_F(TarvoSettings, HelpGoesToStandardOutput) {
    // Help that was asked for is a success with status 0, and its text is looked for in r.out, not
    // r.err.
    SRunResult r = Run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("profile get SECTION KEY"), std::string::npos);
    EXPECT_NE(r.out.find("user set-binary NAME HEX"), std::string::npos);
}

} // namespace

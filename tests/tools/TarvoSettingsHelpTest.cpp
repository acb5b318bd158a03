// tarvo-settings --help lists every key of the settings' key table under its
// section or store, with its meaning and its values.
#include "ProcessRun.h"

#include <SettingKeys.h>

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

const std::string kTool = std::string(CFGP_BIN_DIR) + "/tarvo-settings";

// The line of the listing that names the key, or "" when there is none.
std::string LineOf(const std::string& listing, const std::string& name) {
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("    " + name + " ", 0) == 0)
            return line;
    return "";
}

TEST(TarvoSettingsHelp, ListsEveryKeyOfTheTableWhereItLives) {
    SRunResult r = RunProgram(kTool, {"--help"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string& out = r.out;
    const std::size_t users = out.find("\nKnown per-user values");
    const std::size_t report = out.find("\nProperties of the report object *Simple of storage 2");
    ASSERT_NE(users, std::string::npos) << out;
    ASSERT_NE(report, std::string::npos) << out;
    // The part of the listing of each store (a name may be in two of them).
    const std::string profilePart = out.substr(0, users),
                      userPart = out.substr(users, report - users), reportPart = out.substr(report);
    for (std::size_t i = 0; i < g_nCfgKeys; ++i) {
        const SCfgKey& key = *g_cfgKeys[i];
        const std::string name =
            &key == &CfgKeys::UserConfirm ? "Confirm0 .. Confirm18" : std::string(key.pszName);
        SCOPED_TRACE(name);
        const std::string& part = key.eStore == ECfgStore::Profile ? profilePart
                                  : key.eStore == ECfgStore::User  ? userPart
                                                                   : reportPart;
        const std::size_t at = part.find("\n    " + name + " ");
        ASSERT_NE(at, std::string::npos);
        EXPECT_NE(LineOf(part, name).find(key.pszMeaning), std::string::npos);
        if (key.eStore == ECfgStore::Profile) {
            // Under its own section: the nearest section line above it.
            const std::size_t section = part.rfind("\n  [", at);
            ASSERT_NE(section, std::string::npos);
            EXPECT_EQ(part.substr(section + 4, std::strlen(key.pszSection) + 2),
                      std::string(key.pszSection) + "]\n");
        }
    }
}

TEST(TarvoSettingsHelp, ValuesAndDefaultsFollowTheKeysForm) {
    const std::string out = RunProgram(kTool, {"--help"}).out;
    const struct {
        const char* name;
        const char* values;
    } cases[] = {
        {"Engine", "(a number, default 1033)"},
        {"SMTPServer", "(text, default empty)"},
        {"SplashTestMemory", "(1 or 0, default 1)"},
        {"AutoDelete", "(a number, or -1 for off, default -1)"},
        {"VPSUpdate", "(Automatic, Ask or Manual, default Automatic)"},
        {"ProxySettings", "(Autodetect, HTTP or Socks4, default Autodetect)"},
        {"SkinUseLayeredWindows", "(512 or 0, default 0)"},
        {"ScrollResults", "(1 or 0)"},
        {"ReportName", "(text, default *)"},
        {"ReportRecords", "All, default Start;Stop;Infected;HardErrors)"},
    };
    for (const auto& c : cases) {
        const std::string line = LineOf(out, c.name);
        EXPECT_NE(line.find(c.values), std::string::npos) << line;
    }
}

} // namespace

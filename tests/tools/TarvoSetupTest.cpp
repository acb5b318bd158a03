// tarvo-settings setup: sets, reads, lists and deletes the setup interface's
// state, and what it sets is what the setup interface reports.
#include "ProcessRun.h"
#include "StoreEnv.h"

#include <base/kivBase.h>
#include <win32/Module.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <ctime>

namespace {

// Drives the settings program as a separate process and reads the result back through functions
// looked up in the setup module, which is loaded into the test process. A value stored by the
// program must therefore be visible to the module, and neither side is trusted on its own word
// alone. The fixture holds the store environment and the module handle. One test walks through
// set, get, list and delete, the other feeds arguments that must be refused and then checks that
// nothing was stored.
const std::string kTool = std::string(CFGP_BIN_DIR) + "/tarvo-settings";

using PFN_GET_TIME = DWORD (*)(DWORD, DWORD*);
using PFN_GET_VERSIONS = DWORD (*)(DWORD, DWORD, DWORD*, DWORD*);

class TarvoSetup : public ::testing::Test {
protected:
    void SetUp() override {
        m_hModule = LoadLibraryA(CFGP_DEMO_DIR "/Setup/setiface.dll");
        ASSERT_NE(m_hModule, nullptr) << Win32ModuleLoadError();
    }
    // Google Test calls this even when the assertion in SetUp failed, so the handle may still be
    // null here.
    void TearDown() override {
        if (m_hModule != nullptr)
            FreeLibrary(m_hModule);
    }
    SRunResult Run(const std::vector<std::string>& args) { return RunProgram(kTool, args); }
    DWORD LastCheck() {
        auto get = reinterpret_cast<PFN_GET_TIME>(
            basGetProcAddress(m_hModule, "setifaceGetLastCheckTime"));
        // The start value is one that no test expects, so a function that is missing or leaves its
        // output alone can't pass for a stored 0.
        DWORD dwTime = 0xDEADBEEF;
        EXPECT_NE(get, nullptr);
        if (get != nullptr)
            get(0, &dwTime);
        return dwTime;
    }
    std::pair<DWORD, DWORD> Versions() {
        auto get = reinterpret_cast<PFN_GET_VERSIONS>(
            basGetProcAddress(m_hModule, "setifaceGetPartVersions"));
        DWORD a = 0xDEADBEEF, b = 0xDEADBEEF;
        EXPECT_NE(get, nullptr);
        if (get != nullptr)
            get(0, 0, &a, &b);
        return {a, b};
    }

    CStoreEnv m_env;
    HMODULE m_hModule = nullptr;
};

TEST_F(TarvoSetup, SetsWhatTheSetupInterfaceReports) {
    EXPECT_EQ(Run({"setup", "get", "LastCheck"}).status, 3) << "no state file yet";
    EXPECT_EQ(Run({"setup", "list"}).out,
              "LastCheck=0 (not set)\nServerVersion=0 (not set)\nInstalledVersion=0 (not set)\n");

    // Names match in any case: "lastcheck" stores here and "LASTCHECK" reads the same value below.
    SRunResult set = Run({"setup", "set", "lastcheck", "1704164645"});
    ASSERT_EQ(set.status, 0) << set.err;
    ASSERT_EQ(Run({"setup", "set", "ServerVersion", "5"}).status, 0);
    ASSERT_EQ(Run({"setup", "set", "InstalledVersion", "4"}).status, 0);
    EXPECT_EQ(LastCheck(), 1704164645u);
    EXPECT_EQ(Versions(), std::make_pair(5u, 4u));
    EXPECT_EQ(Run({"setup", "get", "LASTCHECK"}).out, "1704164645\n");
    EXPECT_EQ(Run({"setup", "list"}).out,
              "LastCheck=1704164645\nServerVersion=5\nInstalledVersion=4\n");

    // The clock is read before and after the program runs, so the stored time must lie between the
    // two readings however long the run takes.
    const DWORD before = static_cast<DWORD>(std::time(nullptr));
    ASSERT_EQ(Run({"setup", "set", "LastCheck", "now"}).status, 0);
    const DWORD now = LastCheck();
    EXPECT_GE(now, before);
    EXPECT_LE(now, static_cast<DWORD>(std::time(nullptr)));

    ASSERT_EQ(Run({"setup", "delete", "InstalledVersion"}).status, 0);
    // The module reports a deleted value as 0, while the program tells it apart with exit status
    // 3.
    EXPECT_EQ(Versions(), std::make_pair(5u, 0u));
    EXPECT_EQ(Run({"setup", "get", "InstalledVersion"}).status, 3);
}

TEST_F(TarvoSetup, RefusesWhatTheFileCannotHold) {
    // 4294967296 is 2^32, one more than a DWORD can hold. The word "now" is accepted for LastCheck
    // but not for a version.
    struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"setup", "set", "LastCheck", "-1"}, 2},
        {{"setup", "set", "LastCheck", "4294967296"}, 2},
        {{"setup", "set", "ServerVersion", "now"}, 2},
        {{"setup", "set", "Colour", "1"}, 2},
        {{"setup", "get"}, 2},
        {{"setup"}, 2},
    };
    for (const auto& c : cases) {
        SRunResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << ": " << r.err;
        // One line that names the problem, not the whole usage text.
        EXPECT_EQ(r.err.rfind("tarvo-settings: ", 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(Run({"setup", "get", "ServerVersion"}).status, 3) << "nothing was written";
}

} // namespace

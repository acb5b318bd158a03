// The shipped sound applet "mmsys.cpl" on its own: its answers to the
// control-panel protocol, called directly as a front end calls them.
#include <TempFolder.h>

#include <win32/Cpl.h>
#include <win32/Module.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Loads the applet as a module, fetches its entry point by name and sends it the protocol's
// messages in the order of a real session, from CPL_INIT to CPL_EXIT. The fixture points the
// module search and the log at known places through environment variables, which therefore must be
// set before the library is loaded.
const std::string kFake = std::string(CFGP_BIN_DIR) + "/cfgp_fake_sound_settings";

class AppletTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.Ok());
        m_log = (m_folder / "sound-log.txt").string();
        setenv("WIN32_MODULE_PATH", CFGP_SYSTEM_MODULE_DIR, 1);
        setenv("FAKE_SOUND_LOG", m_log.c_str(), 1);
        setenv("MMSYS_SOUND_PROGRAMS", (kFake + " sound").c_str(), 1);
        unsetenv("FAKE_SOUND_EXIT");
    }
    void TearDown() override {
        unsetenv("WIN32_MODULE_PATH");
        unsetenv("FAKE_SOUND_LOG");
        unsetenv("MMSYS_SOUND_PROGRAMS");
    }
    // A log that was never created reads as empty text, because a stream that failed to open
    // yields no characters.
    std::string Log() const {
        std::ifstream in(m_log);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    CTempFolder m_folder{"cfgp-applet"};
    std::string m_log;
};

TEST_F(AppletTest, TheShippedAppletAnswersTheProtocol) {
    setenv("MMSYS_SOUND_PROGRAMS", "", 1);
    HMODULE hApplet = LoadLibraryA("mmsys.cpl");
    ASSERT_NE(hApplet, nullptr) << Win32ModuleLoadError();
    auto pfn = reinterpret_cast<APPLET_PROC>(GetProcAddress(hApplet, CPL_APPLET_PROC_NAME));
    ASSERT_NE(pfn, nullptr);
    EXPECT_NE(pfn(nullptr, CPL_INIT, 0, 0), 0) << "CPL_INIT answers success";
    EXPECT_EQ(pfn(nullptr, CPL_GETCOUNT, 0, 0), 1);
    NEWCPLINFOW info{};
    // Starts with a size that is wrong for either structure, so the check below proves that the
    // applet filled it in.
    info.dwSize = 1;
    EXPECT_EQ(pfn(nullptr, CPL_NEWINQUIRE, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(info.dwSize, sizeof(NEWCPLINFOA));
    EXPECT_NE(info.lData, 0);
    // The buffer is declared as the wide structure, but the size reported above marks the answer
    // as the ANSI one, so the name must be read through that type.
    EXPECT_STREQ(reinterpret_cast<const NEWCPLINFOA&>(info).szName, "Sound");
    EXPECT_NE(pfn(nullptr, CPL_NEWINQUIRE, 1, reinterpret_cast<LPARAM>(&info)), 0) << "no applet 1";
    EXPECT_NE(pfn(nullptr, CPL_DBLCLK, 1, info.lData), 0) << "no applet 1";
    EXPECT_EQ(pfn(nullptr, CPL_EXIT, 0, 0), 0);
    EXPECT_EQ(Log(), "") << "nothing started";
    FreeLibrary(hApplet);
}

} // namespace

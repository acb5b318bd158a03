// The Sounds page's button and the sound applet "mmsys.cpl": the applet opens
// the desktop's sound settings program and the page shows nothing, or the
// page shows its error message (IDS_ERR_SOUNDS) with the code of what went wrong.
#include "PagesFixture.h"

#include <cfgp/CfgResource.h>
#include <framework/Resources.h>
#include <win32/Cpl.h>
#include <win32/Module.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Dialog template of the Sounds page, handed to ShowPage by the tests below.
const UINT kSounds = IDD_PAGE_SOUNDS;
// The program that the applet is made to start; it writes to the file named by FAKE_SOUND_LOG,
// which the tests read back through Log().
const std::string kFake = std::string(CFGP_BIN_DIR) + "/cfgp_fake_sound_settings";

// Sets up a working case: the module path leads to the system modules and the only configured
// sound program is the fake one. A test spoils one variable before it calls RunDialog. The
// environment belongs to the process, so the destructor unsets every variable again and later
// tests do not inherit it.
class SoundsTest : public PagesFixture {
protected:
    SoundsTest() {
        m_log = m_product.Root() + "/sound-log.txt";
        m_noModules = m_product.Root() + "/no-modules";
        fs::create_directories(m_noModules);
        setenv("WIN32_MODULE_PATH", CFGP_SYSTEM_MODULE_DIR, 1);
        setenv("FAKE_SOUND_LOG", m_log.c_str(), 1);
        // A program and its argument in one entry; the argument "sound" is what the tests expect
        // as the first line of the log.
        setenv("MMSYS_SOUND_PROGRAMS", (kFake + " sound").c_str(), 1);
        // A value inherited from the calling shell would change how the fake program exits.
        unsetenv("FAKE_SOUND_EXIT");
    }
    ~SoundsTest() override {
        unsetenv("WIN32_MODULE_PATH");
        unsetenv("FAKE_SOUND_LOG");
        unsetenv("FAKE_SOUND_EXIT");
        unsetenv("MMSYS_SOUND_PROGRAMS");
    }
    // A log that does not exist yet reads as "", so this can be polled while the program starts,
    // and "" at the end of a test means that the program wrote nothing.
    std::string Log() const {
        std::ifstream in(m_log);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Presses the button and answers the message box that follows; its text.
    std::string PressAndReadMessage(CAutomation& am) {
        // The checks here are EXPECT and not ASSERT because a gtest ASSERT can only be used in a
        // function that returns void.
        EXPECT_TRUE(am.Click(IDC_SOUNDS_SETTINGS));
        CAutoValue<std::string> box = am.WaitForMessageBox();
        EXPECT_TRUE(box) << box.error;
        EXPECT_TRUE(am.AnswerMessageBox(IDOK));
        return box.value;
    }
    // The page is shown and usable again: no box is left over it.
    void ExpectPageUsable(CAutomation& am) {
        // Call this once per dialog: it needs the check box clear on entry and leaves it checked.
        // The callers then press Cancel.
        EXPECT_TRUE(am.WaitForDialog(IDD_CONFIG));
        EXPECT_TRUE(am.ExpectChecked(IDC_SOUNDS_OFF, false));
        EXPECT_TRUE(am.Click(IDC_SOUNDS_OFF));
        EXPECT_TRUE(am.ExpectChecked(IDC_SOUNDS_OFF, true));
    }

    std::string m_log, m_noModules;
};

TEST_F(SoundsTest, TheAppletRunsTheSoundSettingsAndThePageShowsNothing) {
    RunDialog([&](CAutomation& am) {
        ShowPage(am, kSounds);
        EXPECT_TRUE(am.Click(IDC_SOUNDS_SETTINGS));
        // The program runs beside the dialog, so its log is awaited; "end" is its last line, and
        // matching the whole text also shows that it was started just once.
        EXPECT_TRUE(am.WaitUntil([&] { return Log() == "sound\nend\n"; }, "program ran"));
        CAutoValue<int> shown = am.GetDialogID();
        EXPECT_EQ(shown.value, IDD_CONFIG) << "a box is open over the dialog";
        ExpectPageUsable(am);
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
}

TEST_F(SoundsTest, WithoutTheModuleTheMessageNamesTheMissingModule) {
    // Replaces the path set by the constructor with an empty folder, before the dialog runs and
    // the button looks for the module.
    setenv("WIN32_MODULE_PATH", m_noModules.c_str(), 1);
    RunDialog([&](CAutomation& am) {
        ShowPage(am, kSounds);
        const std::string text = PressAndReadMessage(am);
        OnUiThread(am, [&] {
            EXPECT_NE(text.find(AfxLoadStringOrEmpty(IDS_ERR_SOUNDS)), std::string::npos) << text;
        });
        // 126 is the Win32 code ERROR_MOD_NOT_FOUND.
        EXPECT_NE(text.find("126"), std::string::npos) << text;
        ExpectPageUsable(am);
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    EXPECT_EQ(Log(), "");
}

// The applet says why it refused; the page adds no second box with a code.
TEST_F(SoundsTest, NoProgramInstalledIsSaidOnceByTheApplet) {
    // Entries are separated by colons and the first one has no argument. The message lists them
    // joined by a comma and keeps the argument of the second.
    setenv("MMSYS_SOUND_PROGRAMS", "absent-mixer-1:absent-mixer-2 sound", 1);
    RunDialog([&](CAutomation& am) {
        ShowPage(am, kSounds);
        const std::string applet = PressAndReadMessage(am);
        EXPECT_NE(applet.find("No program for the sound settings is installed"), std::string::npos)
            << applet;
        EXPECT_NE(applet.find("absent-mixer-1, absent-mixer-2 sound"), std::string::npos) << applet;
        ExpectPageUsable(am);
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
}

TEST_F(SoundsTest, AProgramThatFailsGivesTheAppletsRefusal) {
    // The fake program still runs and writes its whole log, but ends with exit code 1. The
    // applet's refusal then reaches the user as code 42000 in the page's message.
    setenv("FAKE_SOUND_EXIT", "1", 1);
    RunDialog([&](CAutomation& am) {
        ShowPage(am, kSounds);
        const std::string text = PressAndReadMessage(am);
        EXPECT_NE(text.find("42000"), std::string::npos) << text;
        EXPECT_EQ(Log(), "sound\nend\n");
        ExpectPageUsable(am);
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
}

// The page's side of the control-panel protocol, against an applet that logs
// what it is sent.
class SoundsProtocolTest : public SoundsTest {
protected:
    // The base constructor has already run, so this replaces its module path and "mmsys.cpl" now
    // resolves to the logging applet.
    SoundsProtocolTest() {
        m_cplLog = m_product.Root() + "/cpl-log.txt";
        setenv("WIN32_MODULE_PATH", CFGP_FAKE_APPLET_DIR, 1);
        setenv("FAKE_CPL_LOG", m_cplLog.c_str(), 1);
    }
    ~SoundsProtocolTest() override {
        // Includes the variables that only single tests set. The base destructor runs afterwards
        // and removes the module path.
        for (const char* name : {"FAKE_CPL_LOG", "FAKE_CPL_COUNT", "FAKE_CPL_SIZE", "FAKE_CPL_DATA",
                                 "FAKE_CPL_DBLCLK"})
            unsetenv(name);
    }
    std::string CplLog() const {
        std::ifstream in(m_cplLog);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string m_cplLog;
};

// The applet reports an information record of a given size. For sizes 468 and 244 the page must
// pass on the data value 77 from the record; for 100 and 0 it must pass the module handle instead.
TEST_F(SoundsProtocolTest, TheLastAppletIsOpenedWithTheDataValueItReported) {
    // The module stays loaded meanwhile, so the page gets the same handle.
    HMODULE hApplet = LoadLibraryA("mmsys.cpl");
    ASSERT_NE(hApplet, nullptr) << Win32ModuleLoadError();
    const std::string handle = std::to_string(reinterpret_cast<LPARAM>(hApplet));
    const struct {
        const char* size;
        std::string data; // what CPL_DBLCLK must carry
    } cases[] = {{"468", "77"}, {"244", "77"}, {"100", handle}, {"0", handle}};
    // With three applets the last has index 2, the number expected in the messages 8 and 5 below.
    setenv("FAKE_CPL_COUNT", "3", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        setenv("FAKE_CPL_SIZE", c.size, 1);
        // The log of the previous case already holds a "\n7 " line, which would end the wait below
        // at once.
        std::remove(m_cplLog.c_str());
        RunDialog([&](CAutomation& am) {
            ShowPage(am, kSounds);
            EXPECT_TRUE(am.Click(IDC_SOUNDS_SETTINGS));
            // Message 7 is the last one, so the log is complete when it appears. The leading line
            // break keeps the data value 77 from matching.
            EXPECT_TRUE(am.WaitUntil([&] { return CplLog().find("\n7 ") != std::string::npos; },
                                     "CPL_EXIT sent"));
            ExpectPageUsable(am);
            EXPECT_TRUE(am.Click(IDCANCEL));
        });
        // INIT, GETCOUNT, NEWINQUIRE and DBLCLK for index 2 (owned by the
        // page), EXIT; the other messages without a window.
        EXPECT_EQ(CplLog(), "1 0 0 0\n2 0 0 0\n8 0 2\n5 1 2 " + c.data + "\n7 0 0 0\n");
    }
    // Released only after the last case, since the handle is part of the text expected in two of
    // them.
    FreeLibrary(hApplet);
}

TEST_F(SoundsProtocolTest, ARefusedDoubleClickShows42000AndStillEndsTheApplet) {
    // Makes the applet return a nonzero result for the double click, which the page takes as a
    // refusal.
    setenv("FAKE_CPL_DBLCLK", "1", 1);
    RunDialog([&](CAutomation& am) {
        ShowPage(am, kSounds);
        const std::string text = PressAndReadMessage(am);
        EXPECT_NE(text.find("42000"), std::string::npos) << text;
        ExpectPageUsable(am);
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    // Without FAKE_CPL_COUNT there is one applet, so the index is 0. The closing message 7 must
    // follow the refused message 5.
    EXPECT_EQ(CplLog(), "1 0 0 0\n2 0 0 0\n8 0 0\n5 1 0 77\n7 0 0 0\n");
}

TEST_F(SoundsProtocolTest, AModuleWithoutCPlAppletShowsTheMissingProcedure) {
    setenv("WIN32_MODULE_PATH", CFGP_FAKE_APPLET_NOENTRY_DIR, 1);
    RunDialog([&](CAutomation& am) {
        ShowPage(am, kSounds);
        const std::string text = PressAndReadMessage(am);
        // 127 is the Win32 code ERROR_PROC_NOT_FOUND: the module loads, but the entry point is not
        // among its exports, so no message is ever sent and the log stays empty.
        EXPECT_NE(text.find("127"), std::string::npos) << text;
        ExpectPageUsable(am);
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    EXPECT_EQ(CplLog(), "");
}

} // namespace

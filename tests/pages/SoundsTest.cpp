// The Sounds page's button and the sound applet "mmsys.cpl": the applet opens
// the desktop's sound settings program and the page shows nothing, or the
// page shows message 21001 with the code of what went wrong.
#include "PagesFixture.h"

#include <framework/Resources.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const UINT kSounds = 1072;
const std::string kFake = std::string(CFGP_BIN_DIR) + "/cfgp_fake_sound_settings";

class SoundsTest : public PagesFixture {
protected:
    SoundsTest() {
        m_log = m_product.Root() + "/sound-log.txt";
        m_noModules = m_product.Root() + "/no-modules";
        fs::create_directories(m_noModules);
        setenv("WIN32_MODULE_PATH", CFGP_SYSTEM_MODULE_DIR, 1);
        setenv("FAKE_SOUND_LOG", m_log.c_str(), 1);
        setenv("MMSYS_SOUND_PROGRAMS", (kFake + " sound").c_str(), 1);
        unsetenv("FAKE_SOUND_EXIT");
    }
    ~SoundsTest() override {
        unsetenv("WIN32_MODULE_PATH");
        unsetenv("FAKE_SOUND_LOG");
        unsetenv("FAKE_SOUND_EXIT");
        unsetenv("MMSYS_SOUND_PROGRAMS");
    }
    std::string Log() const {
        std::ifstream in(m_log);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Presses the button and answers the message box that follows; its text.
    std::string PressAndReadMessage(CAutomation& am) {
        EXPECT_TRUE(am.Click(1073));
        CAutoValue<std::string> box = am.WaitForMessageBox();
        EXPECT_TRUE(box) << box.error;
        EXPECT_TRUE(am.AnswerMessageBox(IDOK));
        return box.value;
    }
    // The page is shown and usable again: no box is left over it.
    void ExpectPageUsable(CAutomation& am) {
        EXPECT_TRUE(am.WaitForDialog(1034));
        EXPECT_TRUE(am.ExpectChecked(1125, false));
        EXPECT_TRUE(am.Click(1125));
        EXPECT_TRUE(am.ExpectChecked(1125, true));
    }

    std::string m_log, m_noModules;
};

TEST_F(SoundsTest, TheAppletRunsTheSoundSettingsAndThePageShowsNothing) {
    RunDialog([&](CAutomation& am) {
        ShowPage(am, kSounds);
        EXPECT_TRUE(am.Click(1073));
        EXPECT_TRUE(am.WaitUntil([&] { return Log() == "sound\nend\n"; }, "program ran"));
        CAutoValue<int> shown = am.GetDialogID();
        EXPECT_EQ(shown.value, 1034) << "a box is open over the dialog";
        ExpectPageUsable(am);
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
}

TEST_F(SoundsTest, WithoutTheModuleTheMessageNamesTheMissingModule) {
    setenv("WIN32_MODULE_PATH", m_noModules.c_str(), 1);
    RunDialog([&](CAutomation& am) {
        ShowPage(am, kSounds);
        const std::string text = PressAndReadMessage(am);
        OnUiThread(am, [&] {
            EXPECT_NE(text.find(AfxLoadStringOrEmpty(21001)), std::string::npos) << text;
        });
        EXPECT_NE(text.find("126"), std::string::npos) << text;
        ExpectPageUsable(am);
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    EXPECT_EQ(Log(), "");
}

TEST_F(SoundsTest, NoProgramInstalledIsSaidAndTheAppletFails) {
    setenv("MMSYS_SOUND_PROGRAMS", "absent-mixer-1:absent-mixer-2 sound", 1);
    RunDialog([&](CAutomation& am) {
        ShowPage(am, kSounds);
        const std::string applet = PressAndReadMessage(am);
        EXPECT_NE(applet.find("No program for the sound settings is installed"), std::string::npos)
            << applet;
        EXPECT_NE(applet.find("absent-mixer-1, absent-mixer-2 sound"), std::string::npos) << applet;
        CAutoValue<std::string> page = am.WaitForMessageBox();
        ASSERT_TRUE(page) << page.error;
        EXPECT_NE(page.value.find("42000"), std::string::npos) << page.value;
        EXPECT_TRUE(am.AnswerMessageBox(IDOK));
        ExpectPageUsable(am);
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
}

TEST_F(SoundsTest, AProgramThatFailsGivesTheAppletsRefusal) {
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

} // namespace

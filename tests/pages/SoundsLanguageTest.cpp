// The sound applet speaks the product's language: its message that no sound
// program is installed comes from the language module the product shows, here
// German, and the page adds no second box after it.
#include "PagesFixture.h"

#include <cfgp/CfgResource.h>
#include <framework/MessageBox.h>

#include <cstdlib>

namespace {

class SoundsInGerman : public PagesFixture {
protected:
    SoundsInGerman() {
        std::string profile = m_product.ReadProfile();
        const std::size_t at = profile.find("Engine=1033");
        if (at != std::string::npos)
            profile.replace(at, 11, "Engine=1031");
        m_product.WriteProfile(profile);
        setenv("WIN32_MODULE_PATH", CFGP_SYSTEM_MODULE_DIR, 1);
        setenv("MMSYS_SOUND_PROGRAMS", "absent-mixer sound", 1);
    }
    ~SoundsInGerman() override {
        unsetenv("WIN32_MODULE_PATH");
        unsetenv("MMSYS_SOUND_PROGRAMS");
    }
};

TEST_F(SoundsInGerman, NoProgramInstalledIsSaidInGermanAndOnce) {
    RunDialog([&](CAutomation& am) {
        ShowPage(am, IDD_PAGE_SOUNDS);
        ASSERT_TRUE(am.Click(IDC_SOUNDS_SETTINGS));
        CAutoValue<std::string> box = am.WaitForMessageBox();
        ASSERT_TRUE(box) << box.error;
        EXPECT_EQ(box.value, "Auf diesem Computer ist kein Programm für die Klangeinstellungen "
                             "installiert.\n\nInstallieren Sie eines dieser Programme: "
                             "absent-mixer sound.");
        CAutoValue<std::string> title = am.GetTitle();
        EXPECT_EQ(title.value, "Klang");
        ASSERT_TRUE(am.AnswerMessageBox(IDOK));
        // Back on the page, with no box over it.
        EXPECT_TRUE(am.WaitForDialog(IDD_CONFIG));
        EXPECT_FALSE(am.WaitForMessageBox(0));
        EXPECT_TRUE(am.Click(IDC_SOUNDS_OFF));
        EXPECT_TRUE(am.ExpectChecked(IDC_SOUNDS_OFF, true));
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
}

} // namespace

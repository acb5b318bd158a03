// The General page in the configuration dialog: the boxes when the access
// lock is held by another process at OnInitDialog or at OK, and what OK
// writes into the record.
#include "DialogFixture.h"
#include "LockHolder.h"

#include <CfgData.h>
#include <cfgp/CfgResource.h>

namespace {

using GeneralTest = DialogFixture;

// The first lines of the test body load both drive checks as on. The driver then flips two boxes
// and takes the lock just before OK, so the page was filled normally and it is the write at OK
// that meets the held lock.
TEST_F(GeneralTest, OkWithTheLockHeldChangesNothingAndStillCloses) {
    m_product.WriteProfile("[PELD]\nCheckCDRom=1\nCheckFloppies=1\n");
    LoadSettings(0x1);
    // A copy by value: the dialog works on the record in m_pData, so the state before it ran has
    // to be kept apart.
    const CFP_SETTINGS loaded = m_pData->m_settings;
    CLockHolder holder;
    const INT_PTR result = RunDialog([&](CAutomation& am) {
        EXPECT_TRUE(am.ExpectChecked(IDC_GENERAL_CDROM));
        EXPECT_TRUE(am.Click(IDC_GENERAL_CDROM));
        EXPECT_TRUE(am.Click(IDC_GENERAL_TESTMEMORY));
        EXPECT_TRUE(am.ExpectChecked(IDC_GENERAL_CDROM, false));
        // A failed ASSERT leaves the lambda alone; the lines after RunDialog still run.
        ASSERT_TRUE(holder.Lock());
        EXPECT_TRUE(am.Click(IDOK));
    });
    holder.Unlock();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_pData->m_settings.dwFlags1, loaded.dwFlags1);
}

TEST_F(GeneralTest, GeneralShowsNothingWhenTheLockIsHeldAtInit) {
    m_product.WriteProfile("[UserInterface]\nSplashTestMemory=1\n[PELD]\nCheckFloppies=1\n"
                           "CheckCDRom=1\nCheckRemovables=1\n[Quick]\nEnableSkins=1\n"
                           "InfectionExitApp=1\nShowResults=1\n");
    LoadSettings(0x1);
    CLockHolder holder;
    // Taken before the dialog exists, so OnInitDialog meets it. The profile sets all seven options
    // to 1, so an unchecked box can't come from the settings.
    ASSERT_TRUE(holder.Lock());
    RunDialog([&](CAutomation& am) {
        for (int id : {IDC_GENERAL_TESTMEMORY, IDC_GENERAL_FLOPPIES, IDC_GENERAL_CDROM,
                       IDC_GENERAL_REMOVABLES, IDC_GENERAL_SKINS, IDC_GENERAL_INFECTIONEXIT,
                       IDC_GENERAL_SHOWRESULTS})
            EXPECT_TRUE(am.ExpectChecked(id, false)) << id;
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    holder.Unlock();
}

TEST_F(GeneralTest, OkUpdatesTheRecordFromTheBoxes) {
    m_product.WriteProfile("[PELD]\nCheckCDRom=1\n");
    LoadSettings(0x1);
    const DWORD before = m_pData->m_settings.dwFlags1;
    const INT_PTR result = RunDialog([&](CAutomation& am) {
        EXPECT_TRUE(am.Click(IDC_GENERAL_CDROM));
        EXPECT_TRUE(am.Click(IDC_GENERAL_SHOWRESULTS));
        EXPECT_TRUE(am.Click(IDOK));
    });
    EXPECT_EQ(result, IDOK);
    // The whole word is compared: the CD-ROM bit was loaded set and is cleared by its click, the
    // results bit is set, and the other bits have to come through unchanged.
    EXPECT_EQ(m_pData->m_settings.dwFlags1,
              (before & ~CFP_F1_CHECK_CDROM) | CFP_F1_QUICK_SHOW_RESULTS);
}

} // namespace

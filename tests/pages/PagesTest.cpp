// The pages of plain settings in the test's process: the access lock at
// OnInitDialog and at Update, the confirmation word, the constants and
// run-time classes the factory builds the pages with.
#include "LockHolder.h"
#include "PagesFixture.h"

#include <PageRegistry.h>
#include <cfgp/CfgResource.h>
#include <framework/ListCtrl.h>
#include <framework/Resources.h>
#include <ui/Confirm.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The templates double as keys: ShowPage finds a page in the tree by them, and FindPageClass finds
// the function that builds it.
const UINT kSimpleSkin = IDD_PAGE_SIMPLESKIN, kEnhcd = IDD_PAGE_ENHANCED,
           kConfirm = IDD_PAGE_CONFIRM, kSounds = IDD_PAGE_SOUNDS,
           kConnection = IDD_PAGE_CONNECTION, kLogDlg = IDD_PAGE_LOGGING, kChest = IDD_PAGE_CHEST,
           kSMTP = IDD_PAGE_SMTP, kTabProxy = IDD_PAGE_PROXY;

class PagesTest : public PagesFixture {
protected:
    // Set in the constructor because Google Test runs it before SetUp, so the variable is in place
    // for all of the set-up. Each test has a fixture object of its own, and its destructor removes
    // the variable again.
    PagesTest() { setenv("TARVO_OS", "none", 1); }
    ~PagesTest() override { unsetenv("TARVO_OS"); }

    // List and index of confirmation record i.
    static std::pair<int, int> ConfirmItem(int i) {
        // The two lists share one table, so an item's index is the number of earlier records that
        // went to the same list. If records 0 and 2 were in the first list and record 1 in the
        // second, record 2 would be item 1 of the first list. i has to be a valid index of the
        // table.
        int first = 0, second = 0;
        for (int k = 0; k < i; ++k)
            (g_uiConfirm[k].bFirstList ? first : second)++;
        return g_uiConfirm[i].bFirstList ? std::pair{IDC_CONFIRM_LIST1, first}
                                         : std::pair{IDC_CONFIRM_LIST2, second};
    }
    // The state image of record i's item (0x1000 unchecked, 0x2000 checked).
    static UINT StateImage(CAutomation& am, int i) {
        auto [list, item] = ConfirmItem(i);
        CAutoValue<UINT> state = am.GetItemState(list, item);
        // The mask keeps the four state image bits: image 1 is 0x1000, image 2 is 0x2000. A state
        // that can't be read gives 0xFFFFFFFF, which equals neither.
        return state ? state.value & 0xF000 : 0xFFFFFFFFu;
    }
    // False also when the state could not be read; compare StateImage() with 0x1000 where that
    // difference matters.
    static bool ItemChecked(CAutomation& am, int i) { return StateImage(am, i) == 0x2000; }
};

// Ends with a line break, so a test can append further sections to it.
const char* const kAllOn = "[UserInterface]\nShowSpecialTasks=1\nAutoDelete=30\n"
                           "[Simple]\nSkinUseLayeredWindows=1\n";

TEST_F(PagesTest, LockHeldAtInitLeavesTheLockingPagesAsTheTemplateMadeThem) {
    m_product.WriteProfile(std::string(kAllOn) +
                           "[InetWD]\nUseRAS=1\n[Communication]\nMaximumSendSize=640\n"
                           "SMTPServer=mail.example.org\nSMTPUserName=alerts\n");
    LoadSettings(0x3);
    // The profile above has no line for scrolling, so this makes sure the flag is on after
    // loading. If it were off, the unchecked box below would say nothing about the lock.
    ASSERT_NE(m_pData->m_settings.dwFlags1 & CFP_F1_SCROLL_RESULTS, 0u);
    ASSERT_NE(m_pData->m_settings.dwFlags3 & CFP_F3_SKIN_USE_LAYERED_WINDOWS, 0u);
    // Bit 0 alone, so record 0 has to show checked and record 1 unchecked.
    m_pData->m_settings.dwConfirm = 0x1;
    CLockHolder holder;
    // Held from before the dialog starts until after it has ended, so no page can get the lock in
    // between.
    ASSERT_TRUE(holder.Lock());
    RunDialog([&](CAutomation& am) {
        ShowPage(am, kSimpleSkin);
        EXPECT_TRUE(am.ExpectChecked(IDC_SIMPLESKIN_LAYERED, false));
        EXPECT_TRUE(am.ExpectEnabled(IDC_SIMPLESKIN_LAYERED));
        ShowPage(am, kEnhcd);
        for (int id : {IDC_ENHANCED_SCROLL, IDC_ENHANCED_SPECIALTASKS, IDC_ENHANCED_AUTODELETE})
            EXPECT_TRUE(am.ExpectChecked(id, false)) << id;
        // The days field is enabled and empty although its box is unchecked and the profile says
        // 30: neither the value nor the link between box and field was applied.
        EXPECT_TRUE(am.ExpectEnabled(IDC_ENHANCED_AUTODELETEDAYS));
        EXPECT_TRUE(am.ExpectText(IDC_ENHANCED_AUTODELETEDAYS, ""));
        // The Confirmations page reads without the lock.
        ShowPage(am, kConfirm);
        EXPECT_TRUE(ItemChecked(am, 0));
        EXPECT_FALSE(ItemChecked(am, 1));
        // So do the pages that never lock.
        ShowPage(am, kConnection);
        EXPECT_TRUE(am.ExpectChecked(IDC_CONNECTION_RAS));
        ShowPage(am, kChest);
        EXPECT_TRUE(am.ExpectText(IDC_CHEST_SENDSIZE, "640"));
        ShowPage(am, kSMTP);
        EXPECT_TRUE(am.ExpectText(IDC_SMTP_SERVER, "mail.example.org"));
        EXPECT_TRUE(am.ExpectChecked(IDC_SMTP_LOGIN));
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    holder.Unlock();
}

// Edits pages of both kinds in one run and takes the lock just before OK. The pages that need it
// have to leave the record as loaded, while the others still write.
TEST_F(PagesTest, LockHeldAtOkKeepsTheLockingPagesSettingsOnly) {
    m_product.WriteProfile(kAllOn);
    LoadSettings(0x3);
    // Bits 0 to 18 all set. Clearing item 0 below would store 0x7FFFE if the page did write.
    m_pData->m_settings.dwConfirm = 0x7FFFF;
    const CFP_SETTINGS loaded = m_pData->m_settings;
    // The logging level is kept beside the settings record, so the copy above does not cover it.
    const DWORD loadedLevel = m_pData->m_dwLoggingLevel;
    CLockHolder holder;
    const INT_PTR result = RunDialog([&](CAutomation& am) {
        ShowPage(am, kSimpleSkin);
        EXPECT_TRUE(am.Click(IDC_SIMPLESKIN_LAYERED));
        ShowPage(am, kEnhcd);
        EXPECT_TRUE(am.Click(IDC_ENHANCED_SCROLL));
        EXPECT_TRUE(am.Click(IDC_ENHANCED_SPECIALTASKS));
        EXPECT_TRUE(am.Type(IDC_ENHANCED_AUTODELETEDAYS, "7"));
        ShowPage(am, kConfirm);
        // The last argument makes the click toggle the item's check. The line below asks for
        // record 0, so the two agree as long as record 0 is the first item of the first list.
        EXPECT_TRUE(am.ClickListItem(IDC_CONFIRM_LIST1, 0, false, true));
        EXPECT_FALSE(ItemChecked(am, 0));
        // The pages that write without the lock.
        ShowPage(am, kSounds);
        EXPECT_TRUE(am.Click(IDC_SOUNDS_OFF));
        ShowPage(am, kConnection);
        EXPECT_TRUE(am.Click(IDC_CONNECTION_RAS));
        ShowPage(am, kLogDlg);
        EXPECT_TRUE(am.SetTrackbarPos(IDC_LOGGING_LEVEL, 1));
        ShowPage(am, kChest);
        EXPECT_TRUE(am.Type(IDC_CHEST_SENDSIZE, "77"));
        ShowPage(am, kSMTP);
        EXPECT_TRUE(am.Type(IDC_SMTP_SERVER, "smtp.example.org"));
        // Comes after the last edit, so the pages above were shown and changed with the lock free.
        ASSERT_TRUE(holder.Lock());
        EXPECT_TRUE(am.Click(IDOK));
    });
    holder.Unlock();
    EXPECT_EQ(result, IDOK);
    const CFP_SETTINGS& s = m_pData->m_settings;
    EXPECT_EQ(s.dwFlags3, loaded.dwFlags3);
    EXPECT_EQ(s.dwFlags2, loaded.dwFlags2);
    EXPECT_EQ(s.nAutoDelete, loaded.nAutoDelete);
    EXPECT_EQ(s.dwConfirm, loaded.dwConfirm);
    // Pages with and without the lock share this word, so it can't be compared as a whole: the
    // scroll and auto-delete bits have to stay, while the sounds and RAS bits below have to flip.
    EXPECT_EQ(s.dwFlags1 & (CFP_F1_SCROLL_RESULTS | CFP_F1_AUTO_DELETE),
              loaded.dwFlags1 & (CFP_F1_SCROLL_RESULTS | CFP_F1_AUTO_DELETE));
    EXPECT_NE(s.dwFlags1 & CFP_F1_DISABLE_SOUNDS, loaded.dwFlags1 & CFP_F1_DISABLE_SOUNDS);
    EXPECT_NE(s.dwFlags1 & CFP_F1_USE_RAS, loaded.dwFlags1 & CFP_F1_USE_RAS);
    // Makes sure the slider really changed something; had level 1 been loaded already, the next
    // check would pass without a write.
    EXPECT_NE(m_pData->m_dwLoggingLevel, loadedLevel);
    EXPECT_EQ(m_pData->m_dwLoggingLevel, 1u);
    EXPECT_EQ(s.dwMaximumSendSize, 77u);
    EXPECT_STREQ(s.szSMTPServer, "smtp.example.org");
}

TEST_F(PagesTest, ConfirmWordHasNoBitAbove18AfterOk) {
    LoadSettings(0x1);
    // Bits 19 to 31 have no item in the lists. OK without a click has to drop them and keep the 19
    // that do: 0xFFFFFFFF becomes 0x7FFFF.
    m_pData->m_settings.dwConfirm = 0xFFFFFFFFu;
    RunDialog([&](CAutomation& am) {
        ShowPage(am, kConfirm);
        EXPECT_TRUE(am.Click(IDOK));
    });
    EXPECT_EQ(m_pData->m_settings.dwConfirm, 0x7FFFFu);
}

TEST_F(PagesTest, ConfirmShowsBits0And18AndKeepsAToggledBackItem) {
    LoadSettings(0x1);
    // Bits 31, 18 and 0. Bit 31 belongs to no record, so two items show checked.
    m_pData->m_settings.dwConfirm = 0x80000000u | 0x40000u | 0x1u;
    RunDialog([&](CAutomation& am) {
        ShowPage(am, kConfirm);
        CAutoValue<int> first = am.GetItemCount(IDC_CONFIRM_LIST1),
                        second = am.GetItemCount(IDC_CONFIRM_LIST2);
        EXPECT_EQ(first.value + second.value, 19);
        // Compares the state image itself, so an item that can't be read fails here and does not
        // pass as unchecked.
        for (int i = 0; i < 19; ++i)
            EXPECT_EQ(StateImage(am, i), i == 0 || i == 18 ? 0x2000u : 0x1000u) << "record " << i;
        auto [list, item] = ConfirmItem(0);
        // Two clicks bring record 0 back to checked, and its bit has to be in the stored word as
        // if it had not been touched.
        EXPECT_TRUE(am.ClickListItem(list, item, false, true));
        EXPECT_FALSE(ItemChecked(am, 0));
        EXPECT_TRUE(am.ClickListItem(list, item, false, true));
        EXPECT_TRUE(ItemChecked(am, 0));
        auto [list5, item5] = ConfirmItem(5);
        EXPECT_TRUE(am.ClickListItem(list5, item5, false, true));
        EXPECT_TRUE(am.Click(IDOK));
    });
    // Record 5 adds 1 << 5 = 0x20 to the loaded bits 18 and 0, and bit 31 is gone: 0x40021.
    EXPECT_EQ(m_pData->m_settings.dwConfirm, 0x40000u | 0x20u | 0x1u);
}

TEST_F(PagesTest, ConfirmItemsCarryTheirBitInRecordOrder) {
    LoadSettings(0x1);
    RunDialog([&](CAutomation& am) {
        ShowPage(am, kConfirm);
        OnUiThread(am, [&] {
            for (int i = 0; i < 19; ++i) {
                auto [list, item] = ConfirmItem(i);
                // GetDlgItem gives a general window pointer and the cast is not checked at run
                // time, so the id has to be that of a list.
                auto* pList = static_cast<CListCtrl*>(m_pDlg->m_pCurPage->GetDlgItem(list));
                ASSERT_NE(pList, nullptr);
                // Record 0 carries 1 and record 18 carries 0x40000. An item moved to another place
                // would still show a text but switch the wrong confirmation, so bit and label are
                // checked together.
                EXPECT_EQ(pList->GetItemData(item), DWORD_PTR{1} << i) << i;
                EXPECT_EQ(pList->GetItemText(item, 0),
                          AfxLoadStringOrEmpty(g_uiConfirm[i].nLabelID))
                    << i;
            }
        });
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
}

TEST_F(PagesTest, ConstantsAndRunTimeClasses) {
    LoadSettings(0x1);
    const struct {
        UINT nTemplate;
        const char* pszClass; // the nearest class with run-time information
        int nImage;
        UINT nHelpID;
    } cases[] = {
        {kSimpleSkin, "CCfgTab", 44, 0x1000B},
        {kConfirm, "CCfgTab", 45, 0x10002},
        {kSounds, "CCfgTab", 47, 0x10004},
        {kEnhcd, "CEnhcd", 59, 0x10001},
        {kConnection, "CConnection", 58, 0x1000C},
        {kLogDlg, "CLogDlg", 55, 0x10007},
        {kChest, "CChest", 8, 0x10008},
        {kSMTP, "CSMTP", 63, 0x1000A},
        {kTabProxy, "CTabProxy", 0, 0},
    };
    for (const auto& c : cases) {
        PFN_NEW_PAGE pfnNew = FindPageClass(c.nTemplate);
        ASSERT_NE(pfnNew, nullptr) << c.nTemplate;
        // Built directly by the factory function, with no dialog around it, so the values read
        // below are those the page has from its construction.
        CCfgPage* pPage = pfnNew(m_pData.get(), nullptr);
        EXPECT_STREQ(pPage->GetRuntimeClass()->m_lpszClassName, c.pszClass) << c.nTemplate;
        EXPECT_EQ(pPage->m_nTemplateID, c.nTemplate);
        EXPECT_EQ(pPage->m_nImage, c.nImage) << c.nTemplate;
        EXPECT_EQ(pPage->m_nHelpID, c.nHelpID) << c.nTemplate;
        // The page keeps the pointer it was given and no copy of the data, so the data has to
        // outlive the page.
        EXPECT_EQ(pPage->m_pCfgData, m_pData.get());
        // No dialog took over this page, so the test deletes it itself.
        delete pPage;
    }
}

} // namespace

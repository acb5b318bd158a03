// The alerts page in the test's own process, where the script language cannot
// look: the item data, images and states of the tree, the MAPI texts, the
// settings record after OK with the access lock held elsewhere, and the wait
// cursor while a test alert's result is shown.
#include "LockHolder.h"
#include "PagesFixture.h"

#include <NetAlert.h>
#include <RecordingPrograms.h>

#include <base/kivBase.h>
#include <cfgp/CfgResource.h>
#include <framework/WaitCursor.h>

#include <cstring>
#include <string>

namespace {

const UINT kNetAlert = IDD_PAGE_NETALERT;
// The one image index expected for headings and recipients alike, selected or not.
const int kImage = 93;

// WriteList has to run before the settings are loaded or the dialog is opened, as the tests do,
// since it only changes the profile on disk.
class NetAlertPageTest : public PagesFixture {
protected:
    // The profile's list, the MAPI password given plain and stored coded.
    void WriteList(const std::string& list, const std::string& profile = "",
                   const std::string& password = "") {
        // Stays empty without a profile name, so the list is then written exactly as given and the
        // password is ignored.
        std::string login;
        if (!profile.empty()) {
            std::string stored = password;
            // The library is initialised only for the coding, and the release below keeps its
            // count even.
            ASSERT_EQ(basInitLibrary(1), 0u);
            ASSERT_EQ(basCodeStringPassword(stored.data()), 0u);
            basFreeLibrary();
            // Only the stored form can be put here: a plain "pa&ss;word" would end the entry at
            // its ';'.
            login = ";MAPIPROFILE:" + profile + "&" + stored;
        }
        m_product.WriteProfile("[Common]\nNetAlert=" + list + login + "\n");
    }
    // Null when the current page is of another class, so callers check it before use. It reads the
    // dialog's state and is therefore called on the UI thread.
    CNetAlert* Page() const { return dynamic_cast<CNetAlert*>(m_pDlg->m_pCurPage); }
};

TEST_F(NetAlertPageTest, HeadingsCarryTheirTypeAndRecipientsMinusOne) {
    // The two PRNT recipients are separated by an SMTP one, so the tree has to collect them under
    // one heading.
    WriteList("PRNT:office;SMTP:ops@example.com;PRNT:hall", "Default", "pa&ss;word");
    RunDialog([&](CAutomation& am) {
        ShowPage(am, kNetAlert);
        OnUiThread(am, [&] {
            CNetAlert* pPage = Page();
            // A failing ASSERT leaves only this lambda; the dialog is still cancelled below, so
            // the test does not hang with it open.
            ASSERT_NE(pPage, nullptr);
            CTreeCtrl& tree = pPage->m_treeRecipients;
            // Counts along with the headings, because a heading's position among the roots must be
            // its type number.
            int nType = 0;
            for (HTREEITEM h = tree.GetRootItem(); h != nullptr;
                 h = tree.GetNextSiblingItem(h), ++nType) {
                SCOPED_TRACE(nType);
                // Guards the index into m_hTypeItem against a surplus heading.
                ASSERT_LT(nType, NETALERT_TYPES);
                EXPECT_EQ(h, pPage->m_hTypeItem[nType]);
                EXPECT_EQ(tree.GetItemData(h), static_cast<DWORD_PTR>(nType));
                EXPECT_EQ(tree.GetItemState(h, TVIS_BOLD), TVIS_BOLD);
                int nImage = -1, nSelected = -1;
                tree.GetItemImage(h, nImage, nSelected);
                EXPECT_EQ(nImage, kImage);
                EXPECT_EQ(nSelected, kImage);
                // Expanded exactly when it has recipients.
                const bool bChildren = nType == NETALERT_TYPE_SMTP || nType == NETALERT_TYPE_PRNT;
                EXPECT_EQ(tree.GetItemState(h, TVIS_EXPANDED) != 0, bChildren);
                for (HTREEITEM c = tree.GetChildItem(h); c != nullptr;
                     c = tree.GetNextSiblingItem(c)) {
                    // The value is -1 in 32 bits, widened without sign. Where DWORD_PTR has 64
                    // bits it differs from a -1 converted directly, so the cast has to stay in
                    // this form.
                    EXPECT_EQ(tree.GetItemData(c), static_cast<DWORD_PTR>(0xFFFFFFFFu));
                    EXPECT_EQ(tree.GetItemState(c, TVIS_BOLD), 0u);
                    tree.GetItemImage(c, nImage, nSelected);
                    EXPECT_EQ(nImage, kImage);
                    EXPECT_EQ(nSelected, kImage);
                }
            }
            // The loop alone would also pass with headings missing at the end.
            EXPECT_EQ(nType, NETALERT_TYPES);
            // Six headings and three recipients; the login entry gets no item of its own.
            EXPECT_EQ(tree.GetCount(), 9u);
            EXPECT_EQ(pPage->m_strMAPIProfile, "Default");
            EXPECT_EQ(pPage->m_strMAPIPassword, "pa&ss;word") << "plain on the page";
        });
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
}

// With the lock held elsewhere, OK must leave the record as loaded instead of writing part of the
// new list.
TEST_F(NetAlertPageTest, OkWritesTheRecordGroupedUnlessTheLockIsHeld) {
    WriteList("SMTP:ops@example.com;WINPOPUP:PC07;PRNT:office");
    LoadSettings(0x1);
    const std::string loaded = m_pData->m_settings.szNetAlert;
    // Loading keeps the order of the profile; the grouping happens only when the page writes.
    ASSERT_EQ(loaded, "SMTP:ops@example.com;WINPOPUP:PC07;PRNT:office");
    CLockHolder holder;
    RunDialog([&](CAutomation& am) {
        ShowPage(am, kNetAlert);
        EXPECT_TRUE(am.SelectTreeItem(IDC_NETALERT_TREE, "Printers/office"));
        EXPECT_TRUE(am.Click(IDC_NETALERT_REMOVE));
        // Taken only now, so that opening the page and removing the recipient do not meet the
        // lock, only OK does.
        ASSERT_TRUE(holder.Lock());
        EXPECT_TRUE(am.Click(IDOK));
    });
    // Must come before the second round, whose OK needs the lock.
    holder.Unlock();
    EXPECT_EQ(std::string(m_pData->m_settings.szNetAlert), loaded);

    // The same without the lock held: grouped in type order, the removed one gone.
    m_pData.reset();
    // Loads from the profile again. The printer removed in the first round must still be there, or
    // it could not be selected below.
    LoadSettings(0x1);
    RunDialog([&](CAutomation& am) {
        ShowPage(am, kNetAlert);
        EXPECT_TRUE(am.SelectTreeItem(IDC_NETALERT_TREE, "Printers/office"));
        EXPECT_TRUE(am.Click(IDC_NETALERT_REMOVE));
        EXPECT_TRUE(am.Click(IDOK));
    });
    // WINPOPUP is type 0 and SMTP type 2, so they change places compared with the profile.
    EXPECT_STREQ(m_pData->m_settings.szNetAlert, "WINPOPUP:PC07;SMTP:ops@example.com");
}

TEST_F(NetAlertPageTest, TheWaitCursorIsOnUntilTheResultHasBeenShown) {
    CRecordingPrograms programs(m_product.Root() + "/programs");
    // The recording lp is found before the system's own, so testing a printer prints nothing and
    // its runs can be counted.
    programs.Install("lp");
    programs.PutFirstOnPath();
    WriteList("PRNT:office;ICQ:123456");
    RunDialog([&](CAutomation& am) {
        ShowPage(am, kNetAlert);
        const struct {
            const char* path; // "" for the test of all
            int nButton;
        } tests[] = {{"Printers/office", IDC_NETALERT_TEST},
                     {"ICQ/123456", IDC_NETALERT_TEST},
                     {"", IDC_NETALERT_TESTALL}};
        for (const auto& t : tests) {
            SCOPED_TRACE(t.path);
            // The test of all recipients needs no selection, so the one from the round before is
            // left.
            if (*t.path) {
                EXPECT_TRUE(am.SelectTreeItem(IDC_NETALERT_TREE, t.path));
            }
            EXPECT_TRUE(am.Click(t.nButton));
            EXPECT_TRUE(am.WaitForMessageBox());
            // Neither expected value, so a lambda that did not run cannot pass.
            int nDepth = -1;
            OnUiThread(am, [&] { nDepth = AfxWaitCursorDepth(); });
            EXPECT_EQ(nDepth, 1) << "the result is shown under the wait cursor";
            EXPECT_TRUE(am.AnswerMessageBox(IDOK));
            // The depth is read again only once the main dialog is back, when the message box no
            // longer holds the wait cursor.
            EXPECT_TRUE(am.WaitForDialog(IDD_CONFIG));
            OnUiThread(am, [&] { nDepth = AfxWaitCursorDepth(); });
            EXPECT_EQ(nDepth, 0);
        }
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    // One run for the single printer and one from the test of all; the ICQ recipient starts no lp.
    EXPECT_EQ(programs.Runs("lp").size(), 2u);
}

} // namespace

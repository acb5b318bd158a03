// The language page in the running configuration dialog, over a fresh copy
// of the demo folder (English and German installed, French as a package):
// the list built from the language modules present, the mark and what OK
// stores, the help column, and the package change through the real setup
// interface on the page's worker thread.
#include "LockHolder.h"
#include "PagesFixture.h"

#include <Language.h>
#include <base/kivBase.h>
#include <cfgp/CfgResource.h>
#include <setiface/SetifaceIds.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The image index expected on the marked item; an item without the mark reports -1.
const int kMark = 53;
const int kNone = -1;

class LanguagePageTest : public PagesFixture {
protected:
    // Sets the stored language after the settings are loaded, so the test's value stands whatever
    // the profile says. The flags go to LoadSettings; one test passes 0x4 to get a dialog with
    // fewer pages.
    void Load(WORD wEngine, DWORD dwFlags = 0x1) {
        LoadSettings(dwFlags);
        m_pData->m_settings.wEngine = wEngine;
    }
    WORD Engine() const { return m_pData->m_settings.wEngine; }
    // The folder of a language is named by its decimal number: Lang(1031) is Lang/1031 under the
    // product's home.
    fs::path Lang(int nID) const {
        return fs::path(m_product.Home()) / "Lang" / std::to_string(nID);
    }

    // The page object shown (from the driver).
    CLanguage* Page(CAutomation& am) {
        // Stays null when the page shown is not a CLanguage, as the dynamic_cast then fails. The
        // dialog's members are read through OnUiThread because the driver does not run on the
        // dialog's own thread.
        CLanguage* pPage = nullptr;
        OnUiThread(am, [&] { pPage = dynamic_cast<CLanguage*>(m_pDlg->m_pCurPage); });
        return pPage;
    }
    // Column 0 and the image of every item, as the user sees them.
    static void ExpectList(CAutomation& am, const std::vector<std::pair<std::string, int>>& items) {
        CAutoValue<int> count = am.GetItemCount(IDC_LANGUAGE_LIST);
        ASSERT_TRUE(count) << count.error;
        // Stops before the loop when the counts differ, so items is not indexed past its end. The
        // ASSERT leaves this helper alone; the calling test goes on.
        ASSERT_EQ(count.value, static_cast<int>(items.size()));
        for (int i = 0; i < count.value; ++i) {
            const auto& [name, image] = items[static_cast<std::size_t>(i)];
            EXPECT_EQ(am.GetItemText(IDC_LANGUAGE_LIST, i, 0).value, name) << i;
            EXPECT_EQ(am.GetItemImage(IDC_LANGUAGE_LIST, i).value, image) << name;
        }
    }
    // Opens the package dialog from the page's link.
    static void OpenPackages(CAutomation& am) {
        // Both ASSERTs return from this helper alone, so a test that calls it carries on even when
        // no package dialog came up.
        ASSERT_TRUE(am.Click(IDC_LANGUAGE_PACKAGES));
        ASSERT_TRUE(am.WaitForDialog(IDD_SETIFACE_PACKAGES)) << "no package dialog";
    }
    // Closes it and waits until the page has built its list again.
    void ClosePackages(CAutomation& am) {
        EXPECT_TRUE(am.Click(IDCANCEL));
        ASSERT_TRUE(am.WaitForDialog(IDD_CONFIG));
        // Two conditions, because an enabled dialog does not yet mean that the worker is done: the
        // page's worker handle has to be null as well. Page() is used without a null check, so
        // call this while the language page is the one shown.
        EXPECT_TRUE(am.WaitUntil(
            [&] { return m_pDlg->IsWindowEnabled() && Page(am)->m_hWorker == nullptr; },
            "the dialog enabled again"));
    }
};

// With 1033 stored the mark is on row 1, English. OK without a click has to leave 1033 in the
// record.
TEST_F(LanguagePageTest, ListsTheInstalledModulesInTableOrderAndMarksTheStoredOne) {
    Load(1033);
    EXPECT_EQ(RunDialog([&](CAutomation& am) {
                  ShowPage(am, IDD_PAGE_LANGUAGE);
                  ExpectList(am, {{"Deutsch", kNone}, {"English", kMark}});
                  EXPECT_EQ(am.GetItemText(IDC_LANGUAGE_LIST, 0, 1).value, "Hilfe installiert")
                      << "each language names its help in its own words";
                  EXPECT_EQ(am.GetItemText(IDC_LANGUAGE_LIST, 1, 1).value, "Help installed");
                  OnUiThread(am, [&] {
                      // The cast is written out here because this code already runs inside
                      // OnUiThread, which Page() would enter a second time.
                      CLanguage* p = dynamic_cast<CLanguage*>(m_pDlg->m_pCurPage);
                      ASSERT_NE(p, nullptr);
                      // Both are row 1: the stored language is English and nothing has been
                      // clicked yet.
                      EXPECT_EQ(p->m_nStoredItem, 1);
                      EXPECT_EQ(p->m_nMarkedItem, 1);
                      // Each item carries its language number as item data, which ties a row to
                      // the value that wEngine holds: row 0 is 1031, row 1 is 1033.
                      EXPECT_EQ(p->m_listLanguages.GetItemData(0), 1031u);
                      EXPECT_EQ(p->m_listLanguages.GetItemData(1), 1033u);
                      // Two columns, each half of the list's client area.
                      RECT rc{};
                      p->m_listLanguages.GetClientRect(&rc);
                      // Without this the two width checks would also pass on a list of no width,
                      // where both sides are 0.
                      EXPECT_GT(rc.right, 200);
                      // Whole-number division: a client area 301 wide would give two columns of
                      // 150.
                      EXPECT_EQ(p->m_listLanguages.GetColumnWidth(0), rc.right / 2);
                      EXPECT_EQ(p->m_listLanguages.GetColumnWidth(1), rc.right / 2);
                  });
                  EXPECT_TRUE(am.Click(IDOK));
              }),
              IDOK);
    EXPECT_EQ(Engine(), 1033);
}

TEST_F(LanguagePageTest, TheMarkMovesByClickDoubleClickAndSpaceAndOkStoresItOnlyWhenMoved) {
    // One run of the dialog: wLoaded is in the record before it, act is done on the language page,
    // shown is the list expected just before OK, and wStored is the record's language after OK.
    struct Case {
        const char* name;
        WORD wLoaded;
        std::function<void(CAutomation&)> act;
        std::vector<std::pair<std::string, int>> shown;
        WORD wStored;
    };
    // The expected pairs follow the list's row order, Deutsch then English, so row 0 stands for
    // 1031 and row 1 for 1033 in the clicks below.
    const std::vector<Case> kCases = {
        {"a click",
         1033,
         [](CAutomation& am) { EXPECT_TRUE(am.ClickListItem(IDC_LANGUAGE_LIST, 0)); },
         {{"Deutsch", kMark}, {"English", kNone}},
         1031},
        {"a double click",
         1033,
         [](CAutomation& am) { EXPECT_TRUE(am.ClickListItem(IDC_LANGUAGE_LIST, 0, true)); },
         {{"Deutsch", kMark}, {"English", kNone}},
         1031},
        {"away and back",
         1033,
         [](CAutomation& am) {
             // The mark leaves the stored row and returns to it, so OK has to end with the
             // language that was loaded.
             EXPECT_TRUE(am.ClickListItem(IDC_LANGUAGE_LIST, 0));
             EXPECT_TRUE(am.ClickListItem(IDC_LANGUAGE_LIST, 1));
         },
         {{"Deutsch", kNone}, {"English", kMark}},
         1033},
        // The keys move the focus without the mark; the space bar moves it.
        {"arrow keys, then space",
         1033,
         [](CAutomation& am) {
             // Down and up leave the focus on row 0 while the mark is still on English. The list
             // check before the space bar shows this; without it a mark moved by the arrows would
             // give the same final list.
             EXPECT_TRUE(am.PressKey(IDC_LANGUAGE_LIST, VK_DOWN));
             EXPECT_TRUE(am.PressKey(IDC_LANGUAGE_LIST, VK_UP));
             ExpectList(am, {{"Deutsch", kNone}, {"English", kMark}});
             EXPECT_TRUE(am.PressKey(IDC_LANGUAGE_LIST, VK_SPACE));
         },
         {{"Deutsch", kMark}, {"English", kNone}},
         1031},
        // A stored language without a module shows no mark; OK keeps it.
        {"French stored, not installed",
         1036,
         [](CAutomation&) {},
         {{"Deutsch", kNone}, {"English", kNone}},
         1036},
        {"French stored, English clicked",
         1036,
         [](CAutomation& am) { EXPECT_TRUE(am.ClickListItem(IDC_LANGUAGE_LIST, 1)); },
         {{"Deutsch", kNone}, {"English", kMark}},
         1033},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Loads again for each case, so that a language stored by one case, such as 1031 after "a
        // click", is not the start of the next.
        Load(c.wLoaded);
        EXPECT_EQ(RunDialog([&](CAutomation& am) {
                      ShowPage(am, IDD_PAGE_LANGUAGE);
                      c.act(am);
                      // Checked before OK, while the list still exists.
                      ExpectList(am, c.shown);
                      EXPECT_TRUE(am.Click(IDOK));
                  }),
                  IDOK);
        EXPECT_EQ(Engine(), c.wStored);
    }
}

// An index of -1 clicks the list beside its items. What happens to the mark depends on the focus:
// with no focused item the mark goes, otherwise it stays with the focused one.
TEST_F(LanguagePageTest, AClickOnNothingTakesTheMarkOnlyWhenNoItemIsFocused) {
    Load(1033);
    RunDialog([&](CAutomation& am) {
        ShowPage(am, IDD_PAGE_LANGUAGE);
        // Nothing selected or focused yet: the mark goes.
        EXPECT_TRUE(am.ClickListItem(IDC_LANGUAGE_LIST, -1));
        ExpectList(am, {{"Deutsch", kNone}, {"English", kNone}});
        // After a click the item keeps the focus, and with it the mark.
        EXPECT_TRUE(am.ClickListItem(IDC_LANGUAGE_LIST, 0));
        EXPECT_TRUE(am.ClickListItem(IDC_LANGUAGE_LIST, -1));
        ExpectList(am, {{"Deutsch", kMark}, {"English", kNone}});
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    // Deutsch had the mark when the dialog was cancelled, so 1033 here shows that Cancel drops the
    // choice. The second run below starts from this same record without loading again.
    EXPECT_EQ(Engine(), 1033);
    // No mark at OK stores nothing.
    RunDialog([&](CAutomation& am) {
        ShowPage(am, IDD_PAGE_LANGUAGE);
        EXPECT_TRUE(am.ClickListItem(IDC_LANGUAGE_LIST, -1));
        EXPECT_TRUE(am.Click(IDOK));
    });
    EXPECT_EQ(Engine(), 1033);
}

TEST_F(LanguagePageTest, OkWithTheLockHeldElsewhereStoresNothing) {
    // Language and Logging only: no other page waits for the lock at OK.
    Load(1033, 0x4);
    CLockHolder holder;
    RunDialog([&](CAutomation& am) {
        ShowPage(am, IDD_PAGE_LANGUAGE);
        EXPECT_TRUE(am.ClickListItem(IDC_LANGUAGE_LIST, 0));
        // Taken after the click, so the mark has already moved to Deutsch. With the lock free the
        // same click and OK store 1031, as the case "a click" above shows; 1033 at the end
        // therefore means that the page gave up its write.
        ASSERT_TRUE(holder.Lock());
        EXPECT_TRUE(am.Click(IDOK));
    });
    holder.Unlock();
    EXPECT_EQ(Engine(), 1033);
}

TEST_F(LanguagePageTest, TheHelpColumnFollowsTheLanguagesHelpFile) {
    // Removes the help file and leaves the language module in place, so Deutsch stays in the list
    // and just its help column changes. The text is still German, since each language words its
    // own help state.
    fs::remove(Lang(1031) / "Help" / "Help.chm");
    Load(1033);
    RunDialog([&](CAutomation& am) {
        ShowPage(am, IDD_PAGE_LANGUAGE);
        EXPECT_EQ(am.GetItemText(IDC_LANGUAGE_LIST, 0, 1).value, "Keine Hilfe");
        EXPECT_EQ(am.GetItemText(IDC_LANGUAGE_LIST, 1, 1).value, "Help installed");
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
}

TEST_F(LanguagePageTest, WithoutTheSetupInterfaceTheLinkReportsAndTheDialogStaysUsable) {
    // Taken away before the dialog runs, so the link finds no setup interface to load and the page
    // has to report it.
    fs::remove(fs::path(m_product.Home()) / "Setup" / "libsetiface.so");
    Load(1033);
    EXPECT_EQ(RunDialog([&](CAutomation& am) {
                  ShowPage(am, IDD_PAGE_LANGUAGE);
                  EXPECT_TRUE(am.Click(IDC_LANGUAGE_PACKAGES));
                  CAutoValue<std::string> text = am.WaitForMessageBox();
                  ASSERT_TRUE(text) << text.error;
                  // Looks for the sentence anywhere in the box, so further text around it does not
                  // matter.
                  EXPECT_NE(text.value.find("The language packages could not be changed."),
                            std::string::npos)
                      << text.value;
                  EXPECT_TRUE(am.AnswerMessageBox(IDOK));
                  ASSERT_TRUE(am.WaitForDialog(IDD_CONFIG));
                  // The list can be used again once the dialog is enabled. The click and OK that
                  // follow show that the failed package change left the page working: the mark
                  // moves and 1031 is stored.
                  EXPECT_TRUE(am.WaitUntil([&] { return m_pDlg->IsWindowEnabled(); },
                                           "the dialog enabled again"));
                  EXPECT_TRUE(am.ClickListItem(IDC_LANGUAGE_LIST, 0));
                  ExpectList(am, {{"Deutsch", kMark}, {"English", kNone}});
                  EXPECT_TRUE(am.Click(IDOK));
              }),
              IDOK);
    EXPECT_EQ(Engine(), 1031);
}

TEST_F(LanguagePageTest, APackageInstalledAppearsAndARemovedOneGoes) {
    Load(1033);
    RunDialog([&](CAutomation& am) {
        ShowPage(am, IDD_PAGE_LANGUAGE);
        // A choice not yet stored goes when the list is built again.
        EXPECT_TRUE(am.ClickListItem(IDC_LANGUAGE_LIST, 0));

        OpenPackages(am);
        // Starts as true, so the check below fails if the value was not read from the dialog.
        bool bEnabled = true;
        OnUiThread(am, [&] { bEnabled = m_pDlg->IsWindowEnabled(); });
        EXPECT_FALSE(bEnabled) << "the configuration dialog waits for the package change";
        // French is the one package not yet installed, so it is row 0 of the available list; the
        // wait below confirms it by the module in Lang/1036.
        EXPECT_TRUE(am.ClickListItem(IDC_SETIFACE_AVAILABLE, 0));
        EXPECT_TRUE(am.Click(IDC_SETIFACE_INSTALL));
        // Waits for the module on disk before closing, because the page builds its list from the
        // modules present once the package dialog is gone.
        EXPECT_TRUE(am.WaitUntil([&] { return fs::exists(Lang(1036) / "Lang.dll"); }, "French"));
        ClosePackages(am);
        // The mark is back on English, the stored language, although Deutsch was clicked before:
        // building the list again starts from the record, not from the earlier choice.
        ExpectList(am, {{"Deutsch", kNone}, {"English", kMark}, {"Français", kNone}});
        EXPECT_EQ(am.GetItemText(IDC_LANGUAGE_LIST, 2, 1).value, "Aide installée");

        // English is kept, French goes.
        OpenPackages(am);
        // With French installed the rows here are Deutsch 0, English 1 and French 2. Row 1 is
        // refused with a message box, which has to be answered before the package dialog can be
        // used again.
        EXPECT_TRUE(am.ClickListItem(IDC_SETIFACE_INSTALLED, 1));
        EXPECT_TRUE(am.Click(IDC_SETIFACE_REMOVE));
        CAutoValue<std::string> refusal = am.WaitForMessageBox();
        EXPECT_NE(refusal.value.find("English cannot be removed"), std::string::npos)
            << refusal.value;
        EXPECT_TRUE(am.AnswerMessageBox(IDOK));
        ASSERT_TRUE(am.WaitForDialog(IDD_SETIFACE_PACKAGES));
        EXPECT_TRUE(am.ClickListItem(IDC_SETIFACE_INSTALLED, 2));
        EXPECT_TRUE(am.Click(IDC_SETIFACE_REMOVE));
        // Waits for the whole folder to go, not just the module in it.
        EXPECT_TRUE(am.WaitUntil([&] { return !fs::exists(Lang(1036)); }, "French removed"));
        ClosePackages(am);
        ExpectList(am, {{"Deutsch", kNone}, {"English", kMark}});
        EXPECT_TRUE(am.Click(IDOK));
    });
    EXPECT_EQ(Engine(), 1033) << "the choice made before the package change was dropped";
}

// The worker is still busy with the package dialog when its page is destroyed, so it has to finish
// without the page and without the configuration dialog.
TEST_F(LanguagePageTest, ThePageGoingDuringThePackageChangeStopsItsWorker) {
    Load(1033);
    const INT_PTR result = RunDialog([&](CAutomation& am) {
        ShowPage(am, IDD_PAGE_LANGUAGE);
        OpenPackages(am);
        // Someone else closes the configuration dialog under the package dialog.
        OnUiThread(am, [&] { m_pDlg->DestroyWindow(); });
        // The package dialog outlives its caller and is closed by the user.
        ASSERT_TRUE(am.WaitForDialog(IDD_SETIFACE_PACKAGES));
        // ClosePackages() can't be used here: it waits for the configuration dialog and reads
        // m_pDlg and the page, all of which are gone by now.
        EXPECT_TRUE(am.Click(IDCANCEL));
        EXPECT_TRUE(am.WaitForDialogClosed(0));
    });
    // Neither IDOK nor IDCANCEL: the dialog was destroyed and not ended by a button.
    EXPECT_EQ(result, -1);
}

// The interface is shown in German: German cannot be removed either.
class GermanLanguagePageTest : public LanguagePageTest {
protected:
    // The profile is changed before the base SetUp runs, so that the base already finds German
    // there. The two lines have to be in the profile exactly as written: if they are missing, find
    // gives npos and replace throws std::out_of_range, which fails the test instead of running it
    // in English.
    void SetUp() override {
        std::string text = m_product.ReadProfile();
        const std::string from = "[Languages]\nEngine=1033\n";
        text.replace(text.find(from), from.size(), "[Languages]\nEngine=1031\n");
        m_product.WriteProfile(text);
        LanguagePageTest::SetUp();
    }
};

TEST_F(GermanLanguagePageTest, TheShownLanguageCannotBeRemoved) {
    // Sets the stored language too, so the mark is on Deutsch; the language of the interface
    // itself comes from the profile written in SetUp.
    Load(1031);
    RunDialog([&](CAutomation& am) {
        ShowPage(am, IDD_PAGE_LANGUAGE);
        ExpectList(am, {{"Deutsch", kMark}, {"English", kNone}});
        OpenPackages(am);
        EXPECT_TRUE(am.ClickListItem(IDC_SETIFACE_INSTALLED, 0));
        EXPECT_TRUE(am.Click(IDC_SETIFACE_REMOVE));
        CAutoValue<std::string> refusal = am.WaitForMessageBox();
        // Looks for the language's name alone, not the wording of the refusal.
        EXPECT_NE(refusal.value.find("Deutsch"), std::string::npos) << refusal.value;
        EXPECT_TRUE(am.AnswerMessageBox(IDOK));
        ASSERT_TRUE(am.WaitForDialog(IDD_SETIFACE_PACKAGES));
        ClosePackages(am);
        ExpectList(am, {{"Deutsch", kMark}, {"English", kNone}});
        // The refusal must also have left the files alone, so the module is looked for on disk as
        // well as in the list.
        EXPECT_TRUE(fs::exists(Lang(1031) / "Lang.dll"));
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
}

} // namespace

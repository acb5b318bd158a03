// The configuration dialog from the keyboard, on every page and in every
// shipped language: Tab runs from the tree through the page shown to OK,
// Cancel and Help and back to the tree; no Alt+letter of a page is also the
// dialog's; every control the keyboard reaches has a name for screen readers.
#include "LanguageDialogFixture.h"

#include <CfgPage.h>
#include <DialogChecks.h>
#include <cfgp/CfgResource.h>
#include <ui/HelpWindow.h>
#include <win32/ResourceModule.h>

#include <string>
#include <vector>

namespace {

using CfgDlgKeyboard = LanguageDialogTest;

// A page of the tree as the driver found it.
struct SPage {
    std::string label; // the tree item
    int nTemplate = 0;
    HWND hPage = nullptr;
};

// Selects each top-level tree item in turn and calls fn with its page shown.
void ForEachPage(CAutomation& am, CCfgDlg& dlg, const std::function<void(const SPage&)>& fn) {
    CAutoValue<std::vector<std::string>> items = am.GetTreeItems(IDC_CONFIG_TREE);
    ASSERT_TRUE(items) << items.error;
    ASSERT_FALSE(items.value.empty());
    for (const std::string& label : items.value) {
        CAutoResult r = am.SelectTreeItem(IDC_CONFIG_TREE, label);
        ASSERT_TRUE(r) << r.error;
        SPage page;
        page.label = label;
        LanguageDialogTest::OnUiThread(am, [&] {
            if (dlg.m_pCurPage != nullptr) {
                page.nTemplate = static_cast<int>(dlg.m_pCurPage->m_nTemplateID);
                page.hPage = dlg.m_pCurPage->GetSafeHwnd();
            }
        });
        ASSERT_NE(page.hPage, nullptr) << "no page shown for \"" << label << "\"";
        fn(page);
    }
}

// The controls Tab should reach on a page: its tab stops in template order,
// those shown and enabled.
std::vector<int> PageTabStops(CCfgPage* pPage) {
    std::vector<int> out;
    for (const res::DialogItem& item : pPage->m_pTemplate->items) {
        if (!(item.style & WS_TABSTOP))
            continue;
        CWnd* pCtl = pPage->GetDlgItem(item.id);
        if (pCtl != nullptr && pCtl->IsWindowVisible() && pCtl->IsWindowEnabled())
            out.push_back(item.id);
    }
    return out;
}

std::string Join(const std::vector<int>& ids) {
    std::string s;
    for (int id : ids)
        s += (s.empty() ? "" : " ") + std::to_string(id);
    return s;
}

TEST_F(CfgDlgKeyboard, TabRunsFromTheTreeThroughThePageToTheButtons) {
    for (WORD wLanguage : Languages()) {
        RunInLanguage(wLanguage, [&](CAutomation& am, CCfgDlg& dlg) {
            ForEachPage(am, dlg, [&](const SPage& page) {
                std::vector<int> want{IDC_CONFIG_TREE};
                OnUiThread(am, [&] {
                    const std::vector<int> stops = PageTabStops(dlg.m_pCurPage);
                    want.insert(want.end(), stops.begin(), stops.end());
                });
                want.insert(want.end(), {IDOK, IDCANCEL, IDC_CONFIG_HELP, IDC_CONFIG_TREE});
                ASSERT_TRUE(am.SetFocus(IDC_CONFIG_TREE));
                std::vector<int> got{IDC_CONFIG_TREE};
                while (got.size() < want.size()) {
                    ASSERT_TRUE(am.PressKey(0, VK_TAB));
                    CAutoValue<int> focus = am.GetFocusID();
                    ASSERT_TRUE(focus) << focus.error;
                    got.push_back(focus.value);
                }
                EXPECT_EQ(Join(got), Join(want)) << "language " << wLanguage << ", page "
                                                 << page.nTemplate << " (\"" << page.label << "\")";
            });
        });
    }
}

// What the template walk checks for every template, here on the pages as the
// dialog really shows them, after their own initialisation.
TEST_F(CfgDlgKeyboard, EveryPageHasOneControlPerAltLetterAndNamesItsControls) {
    for (WORD wLanguage : Languages()) {
        RunInLanguage(wLanguage, [&](CAutomation& am, CCfgDlg& dlg) {
            std::vector<std::string> problems;
            OnUiThread(am, [&] {
                for (const std::string& p : UnnamedControls(dlg.GetSafeHwnd()))
                    problems.push_back("the dialog: " + p);
            });
            ForEachPage(am, dlg, [&](const SPage& page) {
                OnUiThread(am, [&] {
                    const std::string where =
                        "page " + std::to_string(page.nTemplate) + " (\"" + page.label + "\"): ";
                    std::vector<SMnemonic> letters = Mnemonics(page.hPage);
                    const std::vector<SMnemonic> own = Mnemonics(dlg.GetSafeHwnd());
                    letters.insert(letters.end(), own.begin(), own.end());
                    for (const std::string& p : MnemonicClashes(letters))
                        problems.push_back(where + p);
                    for (const std::string& p : UnnamedControls(page.hPage))
                        problems.push_back(where + p);
                });
            });
            for (const std::string& p : problems)
                ADD_FAILURE() << "language " << wLanguage << ", " << p;
        });
    }
}

// The case that once failed: the Logging page's label took Alt+H from Help.
TEST_F(CfgDlgKeyboard, AltLettersOfTheLoggingPageAndOfHelpEachDoTheirThing) {
    RunInLanguage(
        1033,
        [&](CAutomation& am, CCfgDlg&) {
            ASSERT_TRUE(am.SelectTreeItem(IDC_CONFIG_TREE, "Logging"));
            ASSERT_TRUE(am.SetFocus(IDC_CONFIG_TREE));
            ASSERT_TRUE(am.PressKey(0, 'M', CAutomation::kAlt));
            CAutoValue<int> focus = am.GetFocusID();
            ASSERT_TRUE(focus) << focus.error;
            EXPECT_EQ(focus.value, IDC_LOGGING_LEVEL);
            ASSERT_TRUE(am.PressKey(0, 'H', CAutomation::kAlt));
            EXPECT_TRUE(am.WaitUntil([] { return ui::HelpWindowTopic() == IDH_PAGE_LOGGING; },
                                     "the Logging page's help topic"));
        },
        0x4);
}

} // namespace

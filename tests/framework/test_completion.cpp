// File-name completion in edit controls and list label editors, switched on
// as the pages do it (basAutoComplete) and driven through the automation over
// a real folder.
#include "FrameworkTestSupport.h"

#include <base/kivBase.h>
#include <framework/ListCtrl.h>

#include <filesystem>
#include <fstream>

namespace {

// Runs file-name completion in a real dialog over a small folder tree that the fixture builds in a
// temporary directory. The dialog switches completion on, for its edit at start-up and for a label
// editor when one opens, and keeps the returned codes for the tests to check afterwards. Most
// tests hand a driver to Run, which acts on the dialog while DoModal blocks. CHECK_STEP ends the
// enclosing function at the first failed step, because ASSERT_TRUE returns from it, so it fits
// only functions that return void. The last test needs no driver and calls basAutoComplete on a
// modeless dialog.
#define CHECK_STEP(step)                                                                           \
    do {                                                                                           \
        CAutoResult r_ = (step);                                                                   \
        ASSERT_TRUE(r_) << #step << ": " << r_.error;                                              \
    } while (false)

using Names = std::vector<std::string>;

// The number of kEdit also stands as text in an expected error message below, so the two change
// together.
enum : int { kDialog = 420, kEdit = 1001, kList = 1002, kMultiLine = 1003 };

res::ModuleData Module() {
    res::DialogTemplate t;
    t.id = kDialog;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = 240;
    t.cy = 150;
    t.caption = "Completion";
    t.items = {
        Item("Edit", "", kEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 5, 5, 230, 12),
        Item("SysListView32", "", kList, LVS_REPORT | LVS_EDITLABELS | WS_BORDER | WS_TABSTOP, 5,
             22, 230, 70),
        Item("Edit", "", kMultiLine, ES_MULTILINE | WS_BORDER | WS_TABSTOP, 5, 97, 230, 24),
        PushButton("OK", IDOK, 130, 128, true),
        PushButton("Cancel", IDCANCEL, 185, 128),
    };
    res::ModuleData m;
    m.dialogs.push_back(t);
    return m;
}

// Completion on in the edit and in every label editor of the list.
class CCompletionDlg : public CDialog {
public:
    CCompletionDlg() : CDialog(kDialog) {}
    // Both codes start at 99 rather than 0, so a test that expects 0 also fails when
    // basAutoComplete was never called.
    DWORD m_dwEditCode = 99;
    DWORD m_dwLabelCode = 99;
    std::string m_label; // text of the last label edit that ended with Enter

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_list.SubclassDlgItem(kList, this);
        m_list.InsertColumn(0, "Area", LVCFMT_LEFT, 300);
        m_list.InsertItem(0, "entry");
        m_dwEditCode = basAutoComplete(GetDlgItem(kEdit)->m_hWnd, BAS_AUTOCOMPLETE_FILES);
        return TRUE;
    }
    // A label editor exists only during an edit, so completion cannot be switched on in
    // OnInitDialog and is requested here for the editor just opened. The result 0 lets the edit
    // begin; a nonzero result would refuse it.
    void OnBeginEdit(NMHDR*, LRESULT* pResult) {
        if (CEdit* edit = m_list.GetEditControl())
            m_dwLabelCode = basAutoComplete(edit->m_hWnd, BAS_AUTOCOMPLETE_FILES);
        *pResult = 0;
    }
    // A cancelled edit arrives with a null pszText and leaves m_label as it was. The result 1
    // makes the list accept the new text.
    void OnEndEdit(NMHDR* pNotify, LRESULT* pResult) {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(pNotify);
        if (info->item.pszText != nullptr)
            m_label = info->item.pszText;
        *pResult = 1;
    }
    CListCtrl m_list;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCompletionDlg, CDialog)
ON_NOTIFY(LVN_BEGINLABELEDIT, kList, &CCompletionDlg::OnBeginEdit)
ON_NOTIFY(LVN_ENDLABELEDIT, kList, &CCompletionDlg::OnEndEdit)
END_MESSAGE_MAP()

class CompletionTest : public FrameworkTest {
protected:
    void SetUp() override {
        m_module = std::make_unique<CTestModule>(Module());
        m_root = TempDir();
        for (const char* folder : {"Documents", "Alpha", ".config", "Documents/Letters"})
            std::filesystem::create_directories(m_root + "/" + folder);
        // The folders must exist first: ofstream creates no directories, so Documents/cv.odt would
        // silently be missing.
        for (const char* file : {"docs.txt", "beta.txt", ".hidden", "Documents/cv.odt"})
            std::ofstream(m_root + "/" + file) << "x";
    }
    void TearDown() override {
        FrameworkTest::TearDown();
        m_module.reset();
    }
    // Runs the dialog while driver acts on it; the dialog ends with Cancel.
    void Run(CCompletionDlg& dlg, const std::function<void(CAutomation&)>& driver) {
        // The lambda holds driver by reference, which is valid because Run joins the handle before
        // it returns. A failed assertion inside driver returns only from driver, so the Cancel
        // click still follows and DoModal can end.
        CDriverHandle handle = RunDriver([&](CAutomation& a) {
            CHECK_STEP(a.WaitForDialog(kDialog));
            driver(a);
            CHECK_STEP(a.Click(IDCANCEL));
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        handle.Join();
        // Problems are read after Join, when the driver can add no more.
        EXPECT_EQ(handle.Problems(), "");
    }
    std::unique_ptr<CTestModule> m_module;
    std::string m_root;
};

TEST_F(CompletionTest, ProposesTheEntriesOfTheTypedFolder) {
    CCompletionDlg dlg;
    const std::string root = m_root;
    Run(dlg, [&root](CAutomation& a) {
        // The order ignores case and does not group folders: "docs.txt" comes before "Documents/"
        // because "s" sorts before "u" after the common "doc".
        const struct {
            std::string typed;
            Names shown;
        } cases[] = {
            // Name order without letter case; folders end with "/"; names
            // that start with "." only for a typed ".".
            {root + "/", {"Alpha/", "beta.txt", "docs.txt", "Documents/"}},
            {root + "/do", {"docs.txt", "Documents/"}},
            {root + "/DOCU", {"Documents/"}}, // in the file system's case
            {root + "/.", {".config/", ".hidden"}},
            {root + "/Documents/", {"cv.odt", "Letters/"}},
            {root + "/docs.txt", {}}, // nothing left to complete
            {root + "/zz", {}},
            {root + "/missing/", {}},
            {"*.tmp", {}}, // patterns and relative names are not paths to complete
            {"Documents/", {}},
            {root + "/*/", {}},
        };
        // All rows use the same open dialog. A wrong list is reported with its typed text and the
        // loop goes on, while a failed step ends it.
        for (const auto& c : cases) {
            CHECK_STEP(a.Type(kEdit, c.typed));
            CAutoValue<Names> shown = a.GetCompletions(kEdit);
            ASSERT_TRUE(shown) << shown.error;
            EXPECT_EQ(shown.value, c.shown) << c.typed;
        }
    });
    EXPECT_EQ(dlg.m_dwEditCode, 0u);
}

TEST_F(CompletionTest, ChosenFolderGoesOnAndTheFirstEnterOrEscapeBelongsToThePopup) {
    CCompletionDlg dlg;
    const std::string root = m_root;
    Run(dlg, [&root](CAutomation& a) {
        CHECK_STEP(a.Type(kEdit, root + "/Doc"));
        CAutoValue<Names> shown = a.GetCompletions(kEdit);
        ASSERT_TRUE(shown) << shown.error;
        // "/Doc" matches docs.txt and Documents/ but not Alpha/, so this choice has to fail, and
        // the text in the edit must stay usable for the next one.
        EXPECT_EQ(a.ChooseCompletion(kEdit, "Alpha/").error,
                  "control 1001 does not propose \"Alpha/\"");
        CHECK_STEP(a.ChooseCompletion(kEdit, "Documents/"));
        // Nothing is typed between the choice and this query: choosing a folder has to propose its
        // contents by itself.
        shown = a.GetCompletions(kEdit);
        ASSERT_TRUE(shown) << shown.error;
        EXPECT_EQ(shown.value, (Names{"cv.odt", "Letters/"}));
        CHECK_STEP(a.ExpectText(kEdit, root + "/Documents/"));

        // Enter with nothing chosen closes the popup and keeps the dialog and
        // the text; so does Escape.
        CHECK_STEP(a.PressKey(0, VK_RETURN));
        CHECK_STEP(a.WaitUntil([] { return true; }, "the key"));
        // An Enter that went through to the dialog would press the default OK button and close it,
        // and this step would fail.
        CHECK_STEP(a.WaitForDialog(kDialog, 0));
        shown = a.GetCompletions(kEdit);
        ASSERT_TRUE(shown) << shown.error;
        EXPECT_EQ(shown.value, Names{});
        CHECK_STEP(a.ExpectText(kEdit, root + "/Documents/"));
        CHECK_STEP(a.Type(kEdit, root + "/Documents/L"));
        // Proves that typing has opened the popup again after Enter closed it; otherwise the
        // Escape below would have no popup to close.
        ASSERT_EQ(a.GetCompletions(kEdit).value, Names{"Letters/"});
        CHECK_STEP(a.PressKey(0, VK_ESCAPE));
        // An Escape that reached the dialog would end it with IDCANCEL, the very result Run
        // expects, so the check has to be made here.
        CHECK_STEP(a.WaitForDialog(kDialog, 0));
        EXPECT_EQ(a.GetCompletions(kEdit).value, Names{});
    });
}

TEST_F(CompletionTest, LabelEditorCompletesAndStaysOpenWhileThePopupShows) {
    CCompletionDlg dlg;
    const std::string root = m_root;
    Run(dlg, [&root](CAutomation& a) {
        CHECK_STEP(a.ClickListItem(kList, 0));
        // F2 starts the label edit, and with it OnBeginEdit, so completion is on before the first
        // character is typed.
        CHECK_STEP(a.PressKey(kList, VK_F2));
        CHECK_STEP(a.TypeLabel(kList, root + "/Al"));
        // The editor is addressed through the list's id.
        CAutoValue<Names> shown = a.GetCompletions(kList);
        ASSERT_TRUE(shown) << shown.error;
        EXPECT_EQ(shown.value, Names{"Alpha/"});
        CHECK_STEP(a.ChooseCompletion(kList, "Alpha/"));
        shown = a.GetCompletions(kList);
        ASSERT_TRUE(shown) << shown.error;
        EXPECT_EQ(shown.value, Names{}); // an empty folder
        // With nothing proposed, this Enter belongs to the label editor and ends the edit, which
        // brings the text to OnEndEdit.
        CHECK_STEP(a.PressKey(0, VK_RETURN));
        CHECK_STEP(a.WaitUntil([] { return true; }, "the key"));
    });
    EXPECT_EQ(dlg.m_dwLabelCode, 0u);
    EXPECT_EQ(dlg.m_label, m_root + "/Alpha/");
}

TEST_F(CompletionTest, ALargeFolderArrivesWholeAndInOrder) {
    const std::string big = m_root + "/big";
    std::filesystem::create_directories(big);
    Names expected;
    // More entries than one batch, created out of order.
    for (int i = 2999; i >= 0; --i) {
        char name[16];
        // Zero padding makes name order equal number order; unpadded, "f10" would sort before "f2"
        // and the expected list would be wrong.
        std::snprintf(name, sizeof name, "f%04d", i);
        std::ofstream(big + "/" + name) << "";
    }
    for (int i = 0; i < 3000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%04d", i);
        expected.push_back(name);
    }
    CCompletionDlg dlg;
    Run(dlg, [&](CAutomation& a) {
        CHECK_STEP(a.Type(kEdit, big + "/f"));
        CAutoValue<Names> shown = a.GetCompletions(kEdit);
        ASSERT_TRUE(shown) << shown.error;
        EXPECT_EQ(shown.value, expected);
        CHECK_STEP(a.Type(kEdit, big + "/f29"));
        shown = a.GetCompletions(kEdit);
        ASSERT_TRUE(shown) << shown.error;
        // The prefix f29 leaves f2900 to f2999, which is 100 names.
        EXPECT_EQ(shown.value.size(), 100u);
    });
}

TEST_F(CompletionTest, ControlsThatCannotCompleteAreRefused) {
    CCompletionDlg dlg;
    // Create runs OnInitDialog too, so the edit already has completion on when the calls below are
    // made.
    ASSERT_TRUE(dlg.Create(kDialog));
    EXPECT_EQ(basAutoComplete(dlg.GetDlgItem(kMultiLine)->m_hWnd, BAS_AUTOCOMPLETE_FILES),
              ERROR_NOT_SUPPORTED);
    EXPECT_EQ(basAutoComplete(dlg.GetDlgItem(IDOK)->m_hWnd, BAS_AUTOCOMPLETE_FILES),
              ERROR_NOT_SUPPORTED);
    EXPECT_EQ(basAutoComplete(dlg.GetDlgItem(kEdit)->m_hWnd, 0x2), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(basAutoComplete(nullptr, BAS_AUTOCOMPLETE_FILES), 1400u);
    // The handle is saved while the window exists, so that the last call can pass the handle of a
    // destroyed window and get 1400, the code for an invalid window handle, just as null does.
    HWND gone = dlg.GetDlgItem(kEdit)->m_hWnd;
    // Switched off again, the edit completes nothing.
    EXPECT_EQ(basAutoComplete(gone, 0), 0u);
    dlg.DestroyWindow();
    EXPECT_EQ(basAutoComplete(gone, BAS_AUTOCOMPLETE_FILES), 1400u);
}

} // namespace

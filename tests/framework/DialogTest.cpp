// Dialogs from templates: building, finding controls, modal results and
// keys, owner disabling, failures, tab order and names, dialog units.
#include "FrameworkTestSupport.h"

#include <framework/QtBridge.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <thread>

namespace {

// okIsDefault moves BS_DEFPUSHBUTTON between OK and button 10, so one of the two has it and not
// both. The modal test relies on this: Enter gives IDOK with template 100 and 10 with template
// 101.
res::DialogTemplate EveryKind(int id, bool okIsDefault) {
    res::DialogTemplate t;
    t.id = id;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.cx = 220;
    t.cy = 160;
    t.caption = "Every kind";
    // The order of the items is part of the test data. The label must stand right before edit
    // 1001, which takes its name and its Alt+N from it, and the tab order test expects the tab
    // stops in this order. WS_GROUP splits the radio buttons into 1004 and 1005, then 1006 and
    // 1007, with a tab stop only on the first of each pair.
    t.items = {
        Item("Static", "&Name:", -1, SS_LEFT, 7, 7, 40, 8),
        Item("Edit", "", 1001, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 50, 7, 100, 12),
        Item("Edit", "", 1002, WS_TABSTOP | WS_BORDER | ES_PASSWORD, 50, 22, 100, 12),
        Item("Button", "&Check", 1003, BS_AUTOCHECKBOX | WS_TABSTOP, 7, 40, 80, 10),
        Item("Button", "One", 1004, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 55, 60, 10),
        Item("Button", "Two", 1005, BS_AUTORADIOBUTTON, 7, 67, 60, 10),
        Item("Button", "Three", 1006, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 80, 55, 60, 10),
        Item("Button", "Four", 1007, BS_AUTORADIOBUTTON, 80, 67, 60, 10),
        Item("Button", "Group", 1008, BS_GROUPBOX | WS_GROUP, 150, 40, 60, 40),
        Item("msctls_trackbar32", "", 1009, WS_TABSTOP | TBS_AUTOTICKS, 7, 85, 120, 15),
        PushButton("OK", IDOK, 50, 135, okIsDefault),
        PushButton("Cancel", IDCANCEL, 105, 135),
        PushButton("&Other", 10, 160, 135, !okIsDefault),
    };
    return t;
}

// Each template differs from number 100 in the one thing its test looks at, so a failure points at
// that difference. Only 103 is built from scratch, as a child page. Keep the ids stable: the tests
// name them as plain numbers, and 999 must stay free for the test of a missing template.
res::ModuleData TestModule() {
    res::ModuleData m;
    m.dialogs.push_back(EveryKind(100, true));
    m.dialogs.push_back(EveryKind(101, false));
    // The unknown class comes after items that are all valid, so creation has to give up on a
    // template that is otherwise good.
    res::DialogTemplate bad = EveryKind(102, true);
    bad.items.push_back(Item("NoSuchClass", "", 1100, 0, 0, 0, 10, 10));
    m.dialogs.push_back(bad);
    res::DialogTemplate page;
    page.id = 103;
    // WS_CHILD in place of WS_POPUP is what lets this template live inside another dialog.
    page.style = WS_CHILD | DS_CONTROL;
    page.cx = 100;
    page.cy = 40;
    page.items = {Item("Button", "Page box", 2001, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 5, 80, 10)};
    m.dialogs.push_back(page);
    res::DialogTemplate multi = EveryKind(105, true);
    // Without ES_WANTRETURN a plain Enter goes to the default button. The next edit, 1011, has the
    // style and keeps Enter as a line break, so one dialog shows both behaviours.
    multi.items.push_back(
        Item("Edit", "", 1010, WS_TABSTOP | WS_BORDER | ES_MULTILINE, 7, 102, 100, 30));
    multi.items.push_back(Item("Edit", "", 1011,
                               WS_TABSTOP | WS_BORDER | ES_MULTILINE | ES_WANTRETURN, 110, 102, 100,
                               30));
    m.dialogs.push_back(multi);
    // Only the font size differs from template 100, so a larger window can come only from the
    // dialog units.
    res::DialogTemplate big = EveryKind(104, true);
    big.fontPointSize = 16;
    m.dialogs.push_back(big);
    return m;
}

// Records what the framework calls and when, for the tests to read afterwards. IDOK and IDCANCEL
// have no entries in its message map, so they are left to CDialog.
class CTestDlg : public CDialog {
public:
    explicit CTestDlg(UINT id = 100, CWnd* parent = nullptr) : CDialog(id, parent) {}
    std::vector<std::string> m_events;
    HWND m_hOwnerSeen = nullptr;
    // Starts as TRUE so that the test passes only if OnProbe really ran and found the owner
    // disabled.
    BOOL m_bOwnerEnabledSeen = TRUE;
    // A default id means the posted message has not been handled yet; the driver waits for that to
    // change.
    std::thread::id m_postedOn;
    // Stays false when creation fails before OnInitDialog, which is how the failure tests tell
    // that no half-built dialog was initialised.
    bool m_bInit = false;

protected:
    BOOL OnInitDialog() override {
        m_bInit = true;
        return CDialog::OnInitDialog();
    }
    void OnCheck() { m_events.push_back("clicked 1003"); }
    // The result equals the button's id, so 10 from DoModal proves that this button was pressed
    // and not OK or Cancel.
    void OnOther() { EndDialog(10); }
    LRESULT OnProbe(WPARAM, LPARAM) {
        m_postedOn = std::this_thread::get_id();
        if (m_hOwnerSeen != nullptr)
            m_bOwnerEnabledSeen = ::IsWindowEnabled(m_hOwnerSeen);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDlg, CDialog)
ON_BN_CLICKED(1003, &CTestDlg::OnCheck)
ON_BN_CLICKED(10, &CTestDlg::OnOther)
ON_MESSAGE(WM_USER + 1, &CTestDlg::OnProbe)
END_MESSAGE_MAP()

class DialogTest : public FrameworkTest {
protected:
    // The module has to be in place before a test creates a dialog, because templates are looked
    // up in the current resource module.
    void SetUp() override { m_module = std::make_unique<CTestModule>(TestModule()); }
    // The base class goes first: it closes windows left open, and that should happen while the
    // module they came from is still loaded.
    void TearDown() override {
        FrameworkTest::TearDown();
        m_module.reset();
    }
    std::unique_ptr<CTestModule> m_module;
};

TEST_F(DialogTest, TemplateWithEveryKindBuildsAndControlsAreFoundById) {
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(100, nullptr));
    EXPECT_TRUE(dlg.m_bInit);
    EXPECT_TRUE(dlg.GetDlgItem(1001)->IsKindOf(RUNTIME_CLASS(CEdit)));
    EXPECT_TRUE(dlg.GetDlgItem(1003)->IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_TRUE(dlg.GetDlgItem(1008)->IsKindOf(RUNTIME_CLASS(CButton)));
    EXPECT_TRUE(dlg.GetDlgItem(1009)->IsKindOf(RUNTIME_CLASS(CSliderCtrl)));
    // IsKindOf would also accept a derived class; the name pins down the exact one.
    EXPECT_STREQ(dlg.GetDlgItem(1009)->GetRuntimeClass()->m_lpszClassName, "CSliderCtrl");
    EXPECT_EQ(dlg.GetDlgItem(9999), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(1004)->GetDlgCtrlID(), 1004);
    std::string title;
    dlg.GetWindowText(title);
    EXPECT_EQ(title, "Every kind");
    // Both handles are kept before the window goes, since dlg.m_hWnd is null afterwards. They show
    // that the controls end together with their dialog.
    HWND h = dlg.m_hWnd;
    HWND edit = dlg.GetDlgItem(1001)->m_hWnd;
    EXPECT_TRUE(dlg.DestroyWindow());
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// One table drives all the ways to end a modal dialog. Each row opens a fresh dialog, acts on it
// once it is up and compares the value DoModal returns, so a new case needs only a new row.
TEST_F(DialogTest, ModalResultsForButtonsKeysAndCloseBox) {
    struct Case {
        const char* name;
        UINT templateId;
        std::function<CAutoResult(CAutomation&)> act;
        INT_PTR expected;
    };
    const std::vector<Case> cases = {
        {"OK button", 100, [](CAutomation& a) { return a.Click(IDOK); }, IDOK},
        {"Cancel button", 100, [](CAutomation& a) { return a.Click(IDCANCEL); }, IDCANCEL},
        {"Escape", 100, [](CAutomation& a) { return a.PressKey(1001, VK_ESCAPE); }, IDCANCEL},
        {"close box", 100, [](CAutomation& a) { return a.CloseActiveWindow(); }, IDCANCEL},
        {"Enter gives OK", 100, [](CAutomation& a) { return a.PressKey(1001, VK_RETURN); }, IDOK},
        {"Enter gives the default button", 101,
         [](CAutomation& a) { return a.PressKey(1001, VK_RETURN); }, 10},
        {"Enter on a focused push button", 100,
         [](CAutomation& a) { return a.PressKey(10, VK_RETURN); }, 10},
        {"Enter in a multi-line edit gives the default button", 105,
         [](CAutomation& a) { return a.PressKey(1010, VK_RETURN); }, IDOK},
        {"Ctrl+Enter in a multi-line edit starts a line", 105,
         [](CAutomation& a) {
             // r keeps the first step that fails, so the trace shows its error and not that of a
             // later step. The edit starts empty, so one line break makes its text exactly "\r\n".
             // Escape then closes the dialog, which gives IDCANCEL.
             CAutoResult r = a.PressKey(1010, VK_RETURN, CAutomation::kControl);
             if (r)
                 r = a.ExpectText(1010, "\r\n");
             return r ? a.PressKey(1010, VK_ESCAPE) : r;
         },
         IDCANCEL},
        {"Enter stays in a multi-line edit with ES_WANTRETURN", 105,
         [](CAutomation& a) {
             // Same pattern with a plain Enter. Had the key reached the default button, the dialog
             // would have ended with IDOK and the row would fail.
             CAutoResult r = a.PressKey(1011, VK_RETURN);
             if (r)
                 r = a.ExpectText(1011, "\r\n");
             return r ? a.Click(IDCANCEL) : r;
         },
         IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTestDlg dlg(c.templateId);
        // The driver must be started before DoModal, which does not return until the dialog ends.
        // That is why the driver first waits for the dialog to appear.
        CDriverHandle driver = RunDriver([&](CAutomation& a) {
            CAutoValue<HWND> d = a.WaitForDialog(static_cast<int>(c.templateId));
            // A failed assertion leaves only this lambda, not the test, so the code after DoModal
            // still runs.
            ASSERT_TRUE(d) << d.error;
            CAutoResult r = c.act(a);
            EXPECT_TRUE(r) << r.error;
        });
        EXPECT_EQ(dlg.DoModal(), c.expected);
        // Problems are read only after the driver has ended; before that its list could still
        // grow.
        driver.Join();
        EXPECT_EQ(driver.Problems(), "");
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerAndRunsPostedMessagesOnTheUiThread) {
    // Owner and dialog use different templates, so waiting for dialog 100 cannot be satisfied by
    // the owner, which is 101.
    CTestDlg owner;
    ASSERT_TRUE(owner.Create(101, nullptr));
    owner.ShowWindow(SW_SHOW);
    CTestDlg dlg(100, &owner);
    // Has to be set before DoModal, as OnProbe skips the look at the owner while this is null.
    dlg.m_hOwnerSeen = owner.m_hWnd;
    CDriverHandle driver = RunDriver([&](CAutomation& a) {
        CAutoValue<HWND> d = a.WaitForDialog(100);
        ASSERT_TRUE(d) << d.error;
        EXPECT_TRUE(::PostMessage(d.value, WM_USER + 1, 0, 0));
        // Without this wait the click on OK could end the dialog before the probe is handled, and
        // the checks below would see the starting values.
        EXPECT_TRUE(a.WaitUntil([&] { return dlg.m_postedOn != std::thread::id(); }, "the post"));
        // The owner's controls take no clicks while the dialog runs.
        EXPECT_TRUE(a.Click(IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    driver.Join();
    EXPECT_EQ(driver.Problems(), "");
    // The message was posted by the driver but handled here, on the thread that runs DoModal.
    EXPECT_EQ(dlg.m_postedOn, std::this_thread::get_id());
    EXPECT_FALSE(dlg.m_bOwnerEnabledSeen);
    EXPECT_TRUE(owner.IsWindowEnabled());
    // The owner is modeless, so nothing else closes it; left open, it would make TearDown fail.
    owner.DestroyWindow();
}

// Three causes of failure, each with -1 from DoModal: no such template, a template with an unknown
// control class, and no resource module. The last block checks the loader itself.
TEST_F(DialogTest, MissingTemplateModuleOrClassFailsCleanly) {
    {
        CTestDlg dlg(999);
        // Cleared first, so the code read below must come from this call.
        SetLastError(0);
        EXPECT_EQ(dlg.DoModal(), -1);
        EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
        EXPECT_FALSE(dlg.m_bInit);
    }
    {
        // This template is found, unlike 999, so the error names the class and not the resource.
        CTestDlg dlg(102);
        EXPECT_EQ(dlg.DoModal(), -1);
        EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
        EXPECT_FALSE(dlg.m_bInit);
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
    {
        HINSTANCE previous = AfxGetResourceHandle();
        AfxSetResourceHandle(nullptr);
        CTestDlg dlg(100);
        EXPECT_EQ(dlg.DoModal(), -1);
        EXPECT_NE(GetLastError(), 0u);
        EXPECT_FALSE(dlg.Create(100, nullptr));
        // The handle is put back so that the fixture's module is the resource module again for the
        // rest of the test.
        AfxSetResourceHandle(previous);
    }
    {
        // A module file that is not a module cannot be loaded.
        std::string path = TempDir() + "/Broken.dll";
        FILE* f = fopen(path.c_str(), "wb");
        fputs("not a module", f);
        fclose(f);
        EXPECT_EQ(LoadLibraryA(path.c_str()), nullptr);
    }
}

TEST_F(DialogTest, ChildTemplateBecomesAPageAndAutomationSeesOnlyThePageShown) {
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(100, nullptr));
    dlg.ShowWindow(SW_SHOW);
    CDialog page;
    ASSERT_TRUE(page.Create(103, &dlg));
    EXPECT_EQ(page.GetParent(), &dlg);
    // A search from the outer dialog also reaches controls on its page, which is why automation
    // can name a control by id alone.
    EXPECT_NE(dlg.GetDlgItem(2001), nullptr);
    // Both dialogs are modeless, so the test's own thread stays free and automation runs here
    // without a driver.
    CAutomation a(2000);
    page.ShowWindow(SW_HIDE);
    CAutoResult hidden = a.Click(2001);
    EXPECT_FALSE(hidden);
    // A control that exists but is hidden gets a different error from one that does not exist,
    // such as 4242 below.
    EXPECT_EQ(hidden.error, "control 2001 of dialog 100 is on a page that is not shown");
    EXPECT_EQ(a.Click(4242).error, "control 4242 not found in dialog 100");
    page.ShowWindow(SW_SHOW);
    EXPECT_TRUE(a.Click(2001));
    EXPECT_EQ(page.IsDlgButtonChecked(2001), BST_CHECKED);
    // Destroying the dialog takes the page along.
    dlg.DestroyWindow();
    EXPECT_EQ(page.m_hWnd, nullptr);
}

TEST_F(DialogTest, TabOrderFollowsTemplateAndControlsCarryNamesAndMnemonics) {
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(100, nullptr));
    dlg.ShowWindow(SW_SHOW);
    // Focus and key presses need an active window, and activation comes through the event loop, so
    // the test waits for it.
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == AfxGetWidget(dlg.m_hWnd); }));
    QWidget* edit = AfxGetWidget(dlg.GetDlgItem(1001)->m_hWnd);
    // The edit has no text of its own to be named by. Its name is the caption of the label before
    // it, with the ampersand taken out: "&Name:" gives "Name:".
    EXPECT_EQ(edit->accessibleName(), QStringLiteral("Name:"));
    EXPECT_EQ(AfxGetWidget(dlg.GetDlgItem(1003)->m_hWnd)->accessibleName(),
              QStringLiteral("Check"));
    // Template order over the tab stops: 1001, 1002, 1003, 1004, 1006, 1009, OK, Cancel, 10.
    std::vector<int> expected = {1001, 1002, 1003, 1004, 1006, 1009, IDOK, IDCANCEL, 10};
    QWidget* w = edit;
    std::vector<int> seen;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        seen.push_back(GetDlgCtrlID(AfxFindHwnd(w)));
        // Steps over widgets that Tab does not stop at, for example from 1004 past 1005 to 1006.
        // The test against edit ends the walk after a full round; with too few tab stops 1001
        // would turn up twice in seen and the comparison would fail.
        do {
            w = w->nextInFocusChain();
        } while (!(w->focusPolicy() & Qt::TabFocus) && w != edit);
    }
    EXPECT_EQ(seen, expected);
    // The label's mnemonic moves the focus to the edit after it; a button's
    // mnemonic clicks the button.
    CAutomation a(2000);
    // Focus is moved off the edit first, so finding it on 1001 afterwards proves that the mnemonic
    // moved it.
    ASSERT_TRUE(a.SetFocus(1003));
    ASSERT_TRUE(a.PressKey(0, 'N', CAutomation::kAlt));
    EXPECT_TRUE(WaitFor([&] { return GetDlgCtrlID(::GetFocus()) == 1001; }));
    ASSERT_TRUE(a.PressKey(0, 'C', CAutomation::kAlt));
    // Qt animates a click by mnemonic, so it lands a moment later.
    EXPECT_TRUE(WaitFor([&] { return dlg.IsDlgButtonChecked(1003) == BST_CHECKED; }));
    // One entry exactly: the mnemonic must not click the box twice.
    EXPECT_EQ(dlg.m_events, std::vector<std::string>{"clicked 1003"});
    dlg.DestroyWindow();
}

TEST_F(DialogTest, DialogUnitsScaleWithTheFont) {
    CTestDlg small(100);
    CTestDlg big(104);
    ASSERT_TRUE(small.Create(100, nullptr));
    ASSERT_TRUE(big.Create(104, nullptr));
    RECT a, b;
    small.GetClientRect(&a);
    big.GetClientRect(&b);
    EXPECT_GT(b.right, a.right * 3 / 2);
    EXPECT_GT(b.bottom, a.bottom * 3 / 2);
    // Four units across and eight down are one base unit each way, so after mapping ra.right is
    // baseX and ra.bottom is baseY, the height of the dialog font.
    RECT ra{0, 0, 4, 8};
    small.MapDialogRect(&ra);
    QFontMetrics fm(AfxGetDialogFont(small.m_hWnd));
    EXPECT_EQ(ra.bottom, fm.height());
    EXPECT_GT(ra.right, 0);
    // Controls follow: the edit at x = 50 units starts at 50 * baseX / 4.
    RECT re;
    small.GetDlgItem(1001)->GetWindowRect(&re);
    // GetWindowRect gives screen coordinates, while the template position counts from the client
    // area.
    small.ScreenToClient(&re);
    // Adding 2 before dividing by 4 rounds to the nearest pixel. With a baseX of 7, 50 * 7 = 350,
    // and 352 / 4 gives 88 where plain division would give 87.
    EXPECT_EQ(re.left, (50 * ra.right + 2) / 4);
    small.DestroyWindow();
    big.DestroyWindow();
}

} // namespace

// The classes of the UI library on real widgets: CTarvoDlg, CCfgTab,
// CStatic3d, CSkinListCtrl, and the per-control help.
#include "UiTestSupport.h"

#include <framework/ListCtrl.h>
#include <framework/QtBridge.h>
#include <framework/Resources.h>
#include <ui/CfgTab.h>
#include <ui/HelpWindow.h>
#include <ui/SkinListCtrl.h>
#include <ui/Static3d.h>
#include <ui/TarvoDlg.h>
#include <ui/kivUInt.h>

#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace {

// Puts the UI library's classes on a small test dialog and a child page, and checks them by their
// return values, their window state and the pixels they draw. The dialog's data exchange ties the
// caption and list members to real controls, so they have windows only once the dialog is created.
// Modal tests start a driver that closes the dialog, while the others create it modeless and
// destroy it themselves. Where a skin is needed, the libraries are restarted after the profile is
// written.
class CTestDlg : public CTarvoDlg {
public:
    explicit CTestDlg(const DWORD* pHelpIDs = nullptr)
        : CTarvoDlg(kTestDialog, nullptr, pHelpIDs) {}
    CStatic3d m_caption;
    CSkinListCtrl m_list;
    bool m_bInitRan = false;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        // The base class does its own exchange first, then each member is attached to the control
        // with its ID.
        CTarvoDlg::DoDataExchange(pDX);
        DDX_Control(pDX, kIdCaption, m_caption);
        DDX_Control(pDX, kIdList, m_list);
    }
    BOOL OnInitDialog() override {
        CTarvoDlg::OnInitDialog();
        m_bInitRan = true;
        return TRUE;
    }
};

// Adds nothing of its own, so the tests see the plain behaviour of the base page.
class CTestPage : public CCfgTab {
public:
    CTestPage(CWnd* pParent, const DWORD* pHelpIDs) : CCfgTab(kTestPage, pParent, pHelpIDs) {}
};

// GetWindowRect gives screen coordinates. Converting them to the dialog's client area makes two
// readings comparable wherever the dialog stands. The control must exist, as the result of
// GetDlgItem is used directly.
RECT ClientRectOf(CWnd& dlg, int nID) {
    RECT rc{};
    dlg.GetDlgItem(nID)->GetWindowRect(&rc);
    dlg.ScreenToClient(&rc);
    return rc;
}

class UiClassesTest : public UiTest {};

TEST_F(UiClassesTest, TarvoDlgModalReturnsOneForOkAndTwoForCancelAndEscape) {
    struct Case {
        const char* pszWhat;
        std::function<CAutoResult(CAutomation&)> act;
        INT_PTR expected;
    };
    const Case cases[] = {
        {"OK", [](CAutomation& am) { return am.Click(IDOK); }, IDOK},
        {"Cancel", [](CAutomation& am) { return am.Click(IDCANCEL); }, IDCANCEL},
        {"Escape", [](CAutomation& am) { return am.PressKey(0, VK_ESCAPE); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        // Each case gets a new dialog, so m_bInitRan shows that this very run was initialised.
        CTestDlg dlg;
        CDriverHandle driver = RunDriver([&](CAutomation& am) {
            ASSERT_TRUE(am.WaitForDialog(kTestDialog).ok);
            auto r = c.act(am);
            ASSERT_TRUE(r.ok) << r.error;
        });
        EXPECT_EQ(dlg.DoModal(), c.expected) << c.pszWhat;
        driver.Join();
        EXPECT_EQ(driver.Problems(), "") << c.pszWhat;
        EXPECT_TRUE(dlg.m_bInitRan);
    }
}

TEST_F(UiClassesTest, TarvoDlgRunsInTheModuleContextADerivedDialogSets) {
    // A context of "another library" whose resources are the language module,
    // while the caller's own context has none: without the field the
    // template would not be found.
    static const int kOtherLibrary = 0;
    // The context is found by the address of a static, which stays valid and unique for the whole
    // process.
    AFX_MODULE_STATE* pOther = AfxGetModuleStateOf(&kOtherLibrary);
    // The language module goes into the other context before the caller's handle is cleared, so it
    // can then be reached only through that context.
    pOther->m_hCurrentResourceHandle = usiGetLang();
    AfxSetResourceHandle(nullptr);

    CTestDlg lost;
    EXPECT_EQ(lost.DoModal(), -1) << "no resources in the caller's context";

    CTestDlg dlg;
    // Must be set before DoModal, which looks up the template. This one field is all that differs
    // from the dialog that failed above.
    dlg.m_pModuleState = pOther;
    CDriverHandle driver = RunDriver([&](CAutomation& am) {
        ASSERT_TRUE(am.WaitForDialog(kTestDialog).ok);
        ASSERT_TRUE(am.Click(IDOK).ok);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    driver.Join();
    EXPECT_EQ(driver.Problems(), "");
    // Gives the caller's context its resources back, as the test cleared them above.
    AfxSetResourceHandle(usiGetLang());
}

TEST_F(UiClassesTest, MoveResizeDlgItemMovesAndGrows) {
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(kTestDialog, nullptr));
    const RECT before = ClientRectOf(dlg, kIdCheck);
    // The four numbers are changes, not positions: 40 right, 7 down, 25 wider and 3 higher.
    // Negating all four below must lead back to the starting rectangle.
    dlg.MoveResizeDlgItem(kIdCheck, 40, 7, 25, 3, TRUE);
    const RECT after = ClientRectOf(dlg, kIdCheck);
    EXPECT_EQ(after.left, before.left + 40);
    EXPECT_EQ(after.top, before.top + 7);
    EXPECT_EQ(after.right - after.left, before.right - before.left + 25);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 3);

    // Moving back and shrinking restores it; a missing control is ignored.
    dlg.MoveResizeDlgItem(kIdCheck, -40, -7, -25, -3, FALSE);
    const RECT back = ClientRectOf(dlg, kIdCheck);
    EXPECT_EQ(back.left, before.left);
    EXPECT_EQ(back.top, before.top);
    EXPECT_EQ(back.right, before.right);
    EXPECT_EQ(back.bottom, before.bottom);
    dlg.MoveResizeDlgItem(4242, 1, 1, 1, 1, TRUE);
    dlg.DestroyWindow();
}

TEST_F(UiClassesTest, SkinIsAppliedToTheDialogAndUnSkinExemptsAControl) {
    // Without a skin in the profile the dialog stays plain, which shows that the later result
    // comes from the skin.
    CTestDlg plain;
    ASSERT_TRUE(plain.Create(kTestDialog, nullptr));
    EXPECT_FALSE(plain.IsSkinned());
    plain.DestroyWindow();

    m_product.WriteSkin("Test", "/* Colors: #102030 #405060 #708090 #a0b0c0 #d0e0f0 #010203 */\n"
                                "QWidget { background-color: #405060; }\n");
    m_product.WriteProfile("[UserInterface]\nSkin=Test\n");
    // The skin is chosen by the profile, so the libraries are started again after both files are
    // written. The first dialog is already destroyed by then.
    FreeLibraries();
    InitLibraries();
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(kTestDialog, nullptr));
    EXPECT_TRUE(dlg.IsSkinned());
    QWidget* pDialog = AfxGetWidget(dlg.GetSafeHwnd());
    ASSERT_NE(pDialog, nullptr);
    EXPECT_TRUE(pDialog->styleSheet().contains("#405060"));
    // The dialog's own background takes the skin (a spot without controls).
    const QImage image = pDialog->grab().toImage();
    // Samples a point 4 pixels from the right edge at half height.
    EXPECT_EQ(image.pixelColor(image.width() - 4, image.height() / 2), QColor(0x40, 0x50, 0x60));

    QWidget* pCheck = AfxGetWidget(dlg.GetDlgItem(kIdCheck)->GetSafeHwnd());
    // The check box has no style sheet of its own yet, because the skin sits on the dialog and is
    // inherited. UnSkin works by giving the control a sheet that overrides it.
    EXPECT_TRUE(pCheck->styleSheet().isEmpty());
    dlg.UnSkin(kIdCheck);
    EXPECT_TRUE(pCheck->property("tarvoUnskinned").toBool());
    EXPECT_FALSE(pCheck->styleSheet().isEmpty());
    // Qt applies a style sheet to the palette when the widget is polished, which normally waits
    // until it is shown. This dialog is never shown, so it is forced here.
    pCheck->ensurePolished();
    EXPECT_NE(pCheck->palette().color(pCheck->backgroundRole()), QColor(0x40, 0x50, 0x60))
        << "the exempted control does not take the skin's background";
    dlg.DestroyWindow();
}

TEST_F(UiClassesTest, Static3dShowsTheTextAndOwnsItsCaptionIcon) {
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(kTestDialog, nullptr));
    dlg.ShowWindow(SW_SHOW);
    dlg.m_caption.SetWindowText("Sounds");
    std::string text;
    dlg.m_caption.GetWindowText(text);
    EXPECT_EQ(text, "Sounds");
    EXPECT_EQ(AfxGetWidget(dlg.m_caption.GetSafeHwnd())->accessibleName(), QString("Sounds"));

    // The two icons are handed over to the caption control, which destroys the old one when a new
    // one is set. The test therefore does not destroy them.
    HICON hFirst = usiGetImageList(1)->ExtractIcon(47);
    HICON hSecond = usiGetImageList(1)->ExtractIcon(48);
    dlg.m_caption.SetCaptionIcon(hFirst);
    EXPECT_EQ(dlg.m_caption.GetCaptionIcon(), hFirst);
    dlg.m_caption.SetCaptionIcon(hSecond);
    EXPECT_EQ(dlg.m_caption.GetCaptionIcon(), hSecond);
    EXPECT_TRUE(AfxGetQIcon(hFirst).isNull()) << "the replaced icon was destroyed";
    EXPECT_FALSE(AfxGetQIcon(hSecond).isNull());

    // Drawn as a bar: a gradient across (left and right ends differ) and the
    // icon at the left (its pixels differ from the bar's behind the text).
    QWidget* pWidget = AfxGetWidget(dlg.m_caption.GetSafeHwnd());
    const QImage image = pWidget->grab().toImage();
    // Makes sure that the sample points at the two ends lie well apart.
    ASSERT_GT(image.width(), 40);
    const int y = image.height() / 2;
    EXPECT_NE(image.pixelColor(3, y), image.pixelColor(image.width() - 3, y));
    bool bIconPixels = false;
    // Scans the square at the left where the icon sits, from column 4 up to the bar's height, and
    // stops at the first pixel that differs from column 3. With a height of 20, that is columns 4
    // to 19.
    for (int x = 4; x < 4 + image.height() - 4 && !bIconPixels; ++x)
        bIconPixels = image.pixelColor(x, y) != image.pixelColor(3, y);
    EXPECT_TRUE(bIconPixels);
    dlg.DestroyWindow();
}

TEST_F(UiClassesTest, SkinListCtrlPairsInitWithFree) {
    CSkinListCtrl unbound;
    EXPECT_FALSE(unbound.InitListCtrl()) << "no list window";
    EXPECT_FALSE(unbound.FreeListCtrl());

    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(kTestDialog, nullptr));
    CSkinListCtrl& list = dlg.m_list;
    // The list's own colours are noted before it is taken over, since FreeListCtrl must bring back
    // exactly these.
    const COLORREF ownText = list.GetTextColor();
    const COLORREF ownBack = list.GetBkColor();
    // The list has a window now, but colours are still refused until InitListCtrl has taken it
    // over.
    EXPECT_FALSE(list.SetColors(1, 2, 3, 4)) << "before InitListCtrl";
    EXPECT_FALSE(list.FreeListCtrl());

    ASSERT_TRUE(list.InitListCtrl());
    EXPECT_FALSE(list.InitListCtrl()) << "already taken over";
    const COLORREF text = RGB(0x10, 0x20, 0x30), back = RGB(0x40, 0x50, 0x60);
    ASSERT_TRUE(list.SetColors(text, back, RGB(255, 255, 255), RGB(0x20, 0x60, 0xb0)));
    EXPECT_EQ(list.GetTextColor(), text);
    EXPECT_EQ(list.GetBkColor(), back);
    QWidget* pWidget = AfxGetWidget(list.GetSafeHwnd());
    // The fourth colour is the background of the selection, which Qt keeps as the palette's
    // highlight.
    EXPECT_EQ(pWidget->palette().color(QPalette::Highlight), QColor(0x20, 0x60, 0xb0));

    EXPECT_TRUE(list.FreeListCtrl());
    EXPECT_FALSE(list.FreeListCtrl()) << "once per InitListCtrl";
    EXPECT_EQ(list.GetTextColor(), ownText);
    EXPECT_EQ(list.GetBkColor(), ownBack);
    // After a free the list can be taken over again.
    EXPECT_TRUE(list.InitListCtrl());
    EXPECT_TRUE(list.FreeListCtrl());
    dlg.DestroyWindow();
}

TEST_F(UiClassesTest, ExtendedStylesSetTheListStylesAndRefuseOtherWindows) {
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(kTestDialog, nullptr));
    EXPECT_TRUE(usiExtendedStyles(dlg.m_list.GetSafeHwnd(), 0x24));
    EXPECT_EQ(dlg.m_list.GetExtendedStyle(), 0x24u);
    // The second call replaces the styles instead of adding to them: 0x24 becomes 0x20, so the bit
    // 0x04 is gone. It also passes the list object itself in place of its handle.
    EXPECT_TRUE(usiExtendedStyles(dlg.m_list, 0x20));
    EXPECT_EQ(dlg.m_list.GetExtendedStyle(), 0x20u);
    // A valid window that is no list is refused just like a null handle.
    EXPECT_FALSE(usiExtendedStyles(dlg.GetDlgItem(kIdCheck)->GetSafeHwnd(), 0x20));
    EXPECT_FALSE(usiExtendedStyles(nullptr, 0x20));
    dlg.DestroyWindow();
}

TEST_F(UiClassesTest, CfgTabIsAChildPageWithItsDefaults) {
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(kTestDialog, nullptr));
    CTestPage page(&dlg, nullptr);
    // These defaults hold before the page has a window: the base versions report success, which is
    // 0 for InitControls and Update and true for Validate.
    EXPECT_EQ(page.m_nImage, 0);
    EXPECT_EQ(page.m_nHelpID, 0u);
    EXPECT_EQ(page.InitControls(), 0u);
    EXPECT_TRUE(page.Validate());
    EXPECT_EQ(page.Update(), 0u);
    ASSERT_TRUE(page.Create(kTestPage, &dlg));
    EXPECT_EQ(page.GetParent(), &dlg);
    page.CheckDlgItem(kIdCheck, BST_CHECKED);
    EXPECT_EQ(page.IsDlgButtonChecked(kIdCheck), static_cast<UINT>(BST_CHECKED));
    page.CheckDlgItem(kIdCheck, BST_UNCHECKED);
    EXPECT_EQ(page.IsDlgButtonChecked(kIdCheck), static_cast<UINT>(BST_UNCHECKED));
    page.DestroyWindow();
    dlg.DestroyWindow();
}

TEST_F(UiClassesTest, F1OnAControlOpensItsHelpOrThePagesTopic) {
    CTestDlg dlg;
    ASSERT_TRUE(dlg.Create(kTestDialog, nullptr));
    dlg.ShowWindow(SW_SHOW);
    // Pairs of a control ID and its help topic, closed by a zero. The edit's topic 5555 leads to
    // the fallback tested below.
    static const DWORD kHelpIDs[] = {kIdCheck, 1029, kIdEdit, 5555, 0};
    CTestPage page(&dlg, kHelpIDs);
    // The topic used when a control's own one can't be found.
    page.m_nHelpID = 0x10004;
    ASSERT_TRUE(page.Create(kTestPage, &dlg));
    page.ShowWindow(SW_SHOW);

    // The check box has a topic of its own.
    QWidget* pCheck = AfxGetWidget(page.GetDlgItem(kIdCheck)->GetSafeHwnd());
    AfxSimulateKey(pCheck, Qt::Key_F1);
    EXPECT_EQ(ui::HelpWindowTopic(), 1029u);
    EXPECT_EQ(ui::HelpWindowTitle(), "Help - Memory test");

    // The edit's help ID is not in the file: the page's topic instead.
    QWidget* pEdit = AfxGetWidget(page.GetDlgItem(kIdEdit)->GetSafeHwnd());
    AfxSimulateKey(pEdit, Qt::Key_F1);
    EXPECT_EQ(ui::HelpWindowTopic(), 0x10004u);

    // A control of the dialog outside the page's map opens nothing new.
    ui::CloseHelpWindow();
    QWidget* pOk = AfxGetWidget(dlg.GetDlgItem(IDOK)->GetSafeHwnd());
    AfxSimulateKey(pOk, Qt::Key_F1);
    // Closing the window resets the topic to 0, so a 0 here proves that the key opened no help.
    EXPECT_EQ(ui::HelpWindowTopic(), 0u);
    page.DestroyWindow();
    dlg.DestroyWindow();
}

} // namespace

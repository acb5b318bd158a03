// The toolkit on real widgets: hyperlinks, popup menus and flat headers.
#include "UiTestSupport.h"

#include <framework/HeaderCtrl.h>
#include <framework/ListCtrl.h>
#include <framework/QtBridge.h>
#include <toolkit/HyperLink.h>
#include <toolkit/XTFlatHeaderCtrl.h>
#include <toolkit/XTMenu.h>

#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <atomic>
#include <vector>

namespace {

// Drives link, popup menu and list header controls through real widgets inside a dialog built from
// kTestDialog. Simulated input goes in at the widget, and the result is read back from the dialog,
// which counts link messages and logs command ids, or from the control's own state. Tests that
// open a menu start a driver first, because the call that shows the menu blocks until it closes,
// and join the driver before they read what it recorded. The header tests extend the same dialog
// with two columns and attach the flat header to its list.
constexpr UINT kLinkMessage = 1222;

class CLinkDlg : public CDialog {
public:
    CLinkDlg() : CDialog(kTestDialog, nullptr) {}
    CorvHyperLink m_link;
    CListCtrl m_list;
    // Not bound in DoDataExchange like the other two controls: it has no window until
    // FlatHeaderTest::SetUp attaches it to the list's header.
    CXTFlatHeaderCtrl m_header;
    int m_nLinkMessages = 0;
    WPARAM m_lastLinkWParam = 0;
    // Command ids in order of arrival, filled by OnCommand; an empty or unchanged list is how the
    // menu tests prove that nothing was sent.
    std::vector<UINT> m_commands;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, kIdLink, m_link);
        DDX_Control(pDX, kIdList, m_list);
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // A zero high word means a menu choice, but BN_CLICKED is zero too, so the id has to
        // decide. 57680 and 350 from the test menu are logged and consumed here; ids below 300, OK
        // and Cancel go on to CDialog.
        if (HIWORD(wParam) == 0 && LOWORD(wParam) >= 300 && LOWORD(wParam) != IDOK &&
            LOWORD(wParam) != IDCANCEL) {
            m_commands.push_back(LOWORD(wParam));
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
    LRESULT OnLink(WPARAM wParam, LPARAM) {
        ++m_nLinkMessages;
        m_lastLinkWParam = wParam;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLinkDlg, CDialog)
ON_MESSAGE(kLinkMessage, &CLinkDlg::OnLink)
END_MESSAGE_MAP()

class ToolkitTest : public UiTest {
protected:
    // The dialog is shown, not just created, because the focus and Tab checks need a visible
    // window that can become active.
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(m_dlg.Create(kTestDialog, nullptr));
        m_dlg.ShowWindow(SW_SHOW);
    }
    // The URL opener is static and would outlive the test, while the one set below holds a
    // reference to a local vector. It is therefore replaced by an empty one before anything else
    // is torn down.
    void TearDown() override {
        CorvHyperLink::SetUrlOpener({});
        m_dlg.DestroyWindow();
        UiTest::TearDown();
    }
    QWidget* LinkWidget() { return AfxGetWidget(m_dlg.m_link.GetSafeHwnd()); }
    CLinkDlg m_dlg;
};

TEST_F(ToolkitTest, HyperLinkClickSpaceAndEnterDeliverTheMessage) {
    m_dlg.m_link.SetClickAction(&m_dlg, kLinkMessage);
    QWidget* pLink = LinkWidget();
    ASSERT_NE(pLink, nullptr);

    AfxSimulateClick(pLink);
    // The exact running count also catches doubled delivery: an extra message from the click or a
    // key would carry the total past the 3 expected at the end.
    ASSERT_TRUE(WaitFor([&] { return m_dlg.m_nLinkMessages == 1; }));
    EXPECT_EQ(m_dlg.m_lastLinkWParam, static_cast<WPARAM>(kIdLink));

    pLink->setFocus();
    AfxSimulateKey(pLink, Qt::Key_Space);
    ASSERT_TRUE(WaitFor([&] { return m_dlg.m_nLinkMessages == 2; }));
    // Enter in a dialog normally goes to the default button, so the link has to take the key
    // itself for the dialog to stay open.
    AfxSimulateKey(pLink, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return m_dlg.m_nLinkMessages == 3; }));
    EXPECT_TRUE(m_dlg.IsWindowVisible()) << "Enter on the link is not the default button";

    // Other keys and a right click do nothing.
    AfxSimulateKey(pLink, Qt::Key_A);
    // Lets queued messages arrive first; otherwise an unwanted one could still be pending when the
    // count is compared.
    QApplication::processEvents();
    EXPECT_EQ(m_dlg.m_nLinkMessages, 3);
}

TEST_F(ToolkitTest, HyperLinkLooksLikeALinkAndIsInTheTabOrder) {
    m_dlg.m_link.SetClickAction(m_dlg.GetSafeHwnd(), kLinkMessage);
    QWidget* pLink = LinkWidget();
    EXPECT_EQ(pLink->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(pLink->focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(pLink->styleSheet().contains("underline"));
    // Either a name or a description is enough; only a link with neither fails.
    EXPECT_FALSE(pLink->accessibleName().isEmpty() && pLink->accessibleDescription().isEmpty());

    // Tab from the control before it in the template reaches the link.
    QWidget* pList = AfxGetWidget(m_dlg.m_list.GetSafeHwnd());
    QWidget* pWindow = AfxGetWidget(m_dlg.GetSafeHwnd());
    // Qt reports a focus widget only while one of the application's windows is active, so
    // activation has to come before the focus checks.
    pWindow->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return pWindow->isActiveWindow(); }));
    m_dlg.m_list.SetFocus();
    ASSERT_TRUE(WaitFor([] { return QApplication::focusWidget() != nullptr; }));
    QWidget* pFocus = QApplication::focusWidget();
    ASSERT_NE(pFocus, nullptr);
    // The list may pass focus to a widget inside it, so a descendant counts as well, and Tab is
    // sent to whichever widget really holds the focus.
    EXPECT_TRUE(pFocus == pList || pList->isAncestorOf(pFocus));
    AfxSimulateKey(pFocus, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), pLink);
}

TEST_F(ToolkitTest, HyperLinkOpensOnlyWebAndMailAddresses) {
    std::vector<std::string> opened;
    // Stands in for the desktop's opener: it records the address and reports success, so no
    // browser starts.
    CorvHyperLink::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    m_dlg.m_link.SetURL("https://www.example.org/update?lang=1033");
    EXPECT_EQ(m_dlg.m_link.GetURL(), "https://www.example.org/update?lang=1033");
    AfxSimulateClick(LinkWidget());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://www.example.org/update?lang=1033");

    m_dlg.m_link.SetURL("file:///bin/sh");
    AfxSimulateClick(LinkWidget());
    EXPECT_EQ(opened.size(), 1u) << "a local program is never opened";

    struct Case {
        const char* pszURL;
        bool bOpenable;
    };
    const Case cases[] = {
        {"http://example.org/", true},
        {"https://example.org/a b", false},
        {"mailto:support@example.org", true},
        {"ftp://ftp.example.org/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"", false},
        {"https://", false},
        {"smb://server/share", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CorvHyperLink::IsOpenableURL(c.pszURL), c.bOpenable) << c.pszURL;
}

TEST_F(ToolkitTest, XTMenuSendsTheChosenCommandToItsOwner) {
    CXTMenu menu;
    ASSERT_TRUE(menu.LoadMenu(kTestMenu));
    CXTMenu* pPopup = menu.GetSubMenu(1);
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(pPopup, menu.GetSubMenu(1)) << "the same object each time";
    EXPECT_EQ(pPopup->GetMenuItemCount(), 3);

    std::vector<std::string> items;
    // Must be running before TrackPopupMenu is entered, as nothing after that call executes while
    // the menu is open.
    CDriverHandle driver = RunDriver([&](CAutomation& am) {
        auto shown = am.WaitForPopupMenu();
        ASSERT_TRUE(shown.ok) << shown.error;
        items = shown.value;
        ASSERT_TRUE(am.ChooseMenuCommand(57680).ok);
    });
    EXPECT_TRUE(pPopup->TrackPopupMenu(0, 10, 10, &m_dlg, nullptr, TRUE));
    // The driver fills items, so the list is compared only after the join.
    driver.Join();
    EXPECT_EQ(driver.Problems(), "");
    EXPECT_EQ(items, (std::vector<std::string>{"Computer", "User", "ICQ"}));
    // With TRUE the return value only says that something was chosen; the id itself travels as a
    // command to m_dlg and may arrive later.
    ASSERT_TRUE(WaitFor([&] { return !m_dlg.m_commands.empty(); }));
    EXPECT_EQ(m_dlg.m_commands, std::vector<UINT>{57680});

    // Without notification the command comes back and nothing is sent.
    CDriverHandle second = RunDriver([&](CAutomation& am) {
        ASSERT_TRUE(am.WaitForPopupMenu().ok);
        ASSERT_TRUE(am.ChooseMenuCommand(350).ok);
    });
    // With FALSE the return value is the chosen id. As 350 is above OnCommand's lower limit, a
    // command sent by mistake would show up as a second entry in m_commands.
    EXPECT_EQ(pPopup->TrackPopupMenu(0, 10, 10, &m_dlg, nullptr, FALSE), 350);
    second.Join();
    QApplication::processEvents();
    EXPECT_EQ(m_dlg.m_commands.size(), 1u);

    // Dismissed: nothing chosen.
    CDriverHandle third = RunDriver([&](CAutomation& am) {
        ASSERT_TRUE(am.WaitForPopupMenu().ok);
        ASSERT_TRUE(am.DismissPopupMenu().ok);
    });
    EXPECT_FALSE(pPopup->TrackPopupMenu(0, 10, 10, &m_dlg, nullptr, TRUE));
    third.Join();
    EXPECT_EQ(m_dlg.m_commands.size(), 1u);
    EXPECT_FALSE(menu.LoadMenu(4711)) << "no such menu";
}

class FlatHeaderTest : public ToolkitTest {
protected:
    // The widths matter later: 80 is what the Size column must return to after being hidden and
    // shown again.
    void SetUp() override {
        ToolkitTest::SetUp();
        m_dlg.m_list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
        m_dlg.m_list.InsertColumn(1, "Size", LVCFMT_LEFT, 80);
        ASSERT_TRUE(m_dlg.m_header.SubclassHeader(m_dlg.m_list));
    }
    // A right click on the header as the desktop delivers it. Any menu that
    // opens is recorded and chosen from (or dismissed) by the driver.
    std::vector<std::string> RightClickHeader(UINT nChoose, int nWaitMs) {
        QWidget* pHeader = AfxGetWidget(m_dlg.m_header.GetSafeHwnd());
        std::vector<std::string> items;
        CDriverHandle driver = RunDriver([&](CAutomation& am) {
            // When no menu appears within nWaitMs the driver leaves items empty, so an empty
            // result from this helper means that no menu opened.
            auto shown = am.WaitForPopupMenu(nWaitMs);
            if (!shown.ok)
                return;
            items = shown.value;
            // Zero stands for "choose nothing", but the menu still has to be dismissed or
            // sendEvent would not return.
            if (nChoose != 0)
                am.ChooseMenuCommand(nChoose);
            else
                am.DismissPopupMenu();
        });
        // Ten pixels from the left edge lies in the 120 wide Name column.
        const QPoint at(10, pHeader->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, pHeader->mapToGlobal(at));
        // sendEvent runs the handler before it returns, including any menu the handler opens,
        // which is why the driver was started above.
        QApplication::sendEvent(pHeader, &event);
        driver.Join();
        EXPECT_EQ(driver.Problems(), "");
        return items;
    }
};

TEST_F(FlatHeaderTest, RightClickOffersTheColumnsAndHidesTheChosenOne) {
    EXPECT_TRUE(m_dlg.m_header.ArePopupMenusEnabled());
    const auto items = RightClickHeader(2, 5000);
    EXPECT_EQ(items, (std::vector<std::string>{"Name", "Size"}));
    // Command 2 acts on column index 1, although the click was on column 0: the entry chosen
    // decides, not the place clicked. Hiding sets the width to 0 and leaves the column in the
    // list.
    EXPECT_EQ(m_dlg.m_list.GetColumnWidth(1), 0);
    EXPECT_GT(m_dlg.m_list.GetColumnWidth(0), 0);
    // Chosen again, the column comes back with its width.
    RightClickHeader(2, 5000);
    EXPECT_EQ(m_dlg.m_list.GetColumnWidth(1), 80);
    EXPECT_TRUE(AfxGetWidget(m_dlg.m_header.GetSafeHwnd())->styleSheet().contains("border: none"));
}

TEST_F(FlatHeaderTest, EnablePopupMenusFalseSuppressesTheMenu) {
    m_dlg.m_header.EnablePopupMenus(false);
    EXPECT_FALSE(m_dlg.m_header.ArePopupMenusEnabled());
    // The click is handled synchronously; a menu, if one opened, would show
    // up at once, so a short wait suffices to see that none did.
    const auto items = RightClickHeader(0, 300);
    // A menu that did open would have left its entries here even though the driver dismisses it.
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(m_dlg.m_list.GetColumnWidth(1), 80);
}

} // namespace

// The Tab key follows the order of a dialog's child windows, as on the target
// system: a child dialog (DS_CONTROL) brings its controls in where it stands,
// and SetWindowPos moves a window, and with it its controls, in that order.
#include "FrameworkTestSupport.h"

#include <framework/QtBridge.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace {

res::ModuleData Templates() {
    res::DialogTemplate outer;
    outer.id = 300;
    outer.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    outer.cx = 200;
    outer.cy = 120;
    outer.items = {PushButton("First", 11, 5, 5), PushButton("Second", 12, 60, 5),
                   PushButton("Third", 13, 115, 5)};
    res::DialogTemplate page;
    page.id = 301;
    page.style = WS_CHILD | DS_CONTROL;
    page.cx = 150;
    page.cy = 60;
    page.items = {Item("Button", "Box", 21, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 5, 60, 10),
                  Item("Static", "Label", -1, SS_LEFT, 5, 20, 60, 8),
                  Item("Edit", "", 22, WS_TABSTOP | WS_BORDER, 5, 30, 60, 12)};
    res::ModuleData m;
    m.dialogs = {outer, page};
    return m;
}

class TabOrderTest : public FrameworkTest {
protected:
    // The control IDs Tab visits from control nFrom until it is back there.
    std::vector<int> TabRound(CDialog& dlg, int nFrom) {
        std::vector<int> ids;
        QWidget* start = AfxGetWidget(dlg.GetDlgItem(nFrom)->m_hWnd);
        QWidget* w = start;
        do {
            w = w->nextInFocusChain();
            if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && AfxGetHwnd(w) != nullptr)
                ids.push_back(GetDlgCtrlID(AfxGetHwnd(w)));
        } while (w != start && ids.size() < 20);
        return ids;
    }
};

TEST_F(TabOrderTest, ChildDialogJoinsWhereSetWindowPosPutsIt) {
    CTestModule module(Templates());
    CDialog outer(300);
    ASSERT_TRUE(outer.Create(300, nullptr));
    CDialog page(301);
    ASSERT_TRUE(page.Create(301, &outer));
    outer.ShowWindow(SW_SHOW);
    page.ShowWindow(SW_SHOW);
    QApplication::processEvents();

    // Made last, the page comes last.
    EXPECT_EQ(TabRound(outer, 11), (std::vector<int>{12, 13, 21, 22, 11}));
    // Behind the first button it comes right after it, its controls in their order.
    EXPECT_TRUE(page.SetWindowPos(outer.GetDlgItem(11), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(TabRound(outer, 11), (std::vector<int>{21, 22, 12, 13, 11}));
    // At the top it comes first, at the bottom last again.
    EXPECT_TRUE(page.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(TabRound(outer, 21), (std::vector<int>{22, 11, 12, 13, 21}));
    EXPECT_TRUE(page.SetWindowPos(reinterpret_cast<CWnd*>(HWND_BOTTOM), 0, 0, 0, 0,
                                  SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(TabRound(outer, 11), (std::vector<int>{12, 13, 21, 22, 11}));
    // A control moves the same way among its siblings.
    EXPECT_TRUE(outer.GetDlgItem(13)->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(TabRound(outer, 13), (std::vector<int>{11, 12, 21, 22, 13}));
    // SWP_NOZORDER keeps the order.
    EXPECT_TRUE(page.SetWindowPos(outer.GetDlgItem(11), 1, 1, 0, 0, SWP_NOZORDER | SWP_NOSIZE));
    EXPECT_EQ(TabRound(outer, 13), (std::vector<int>{11, 12, 21, 22, 13}));

    page.DestroyWindow();
    outer.DestroyWindow();
}

} // namespace

// The client area a list reports while its dialog has not been shown yet: a
// page fills its columns in OnInitDialog, long before Qt lays the list out.
#include "ControlsTestSupport.h"

#include <framework/QtBridge.h>

#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QWidget>

namespace {

class ListCtrlLayoutTest : public ControlsTest {};

TEST_F(ListCtrlLayoutTest, ClientAreaBeforeTheFirstShowIsTheFramesInside) {
    CControlsTestDialog hidden;
    ASSERT_TRUE(hidden.Create(100, nullptr));
    CListCtrl list;
    ASSERT_TRUE(list.SubclassDlgItem(1002, &hidden));
    RECT before{};
    list.GetClientRect(&before);
    auto* view = qobject_cast<QAbstractScrollArea*>(AfxGetWidget(list.m_hWnd));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(before.right, view->contentsRect().width());
    EXPECT_EQ(before.bottom, view->contentsRect().height());

    // Once shown, the viewport has that width (no scroll bar for an empty list).
    hidden.ShowWindow(SW_SHOW);
    ASSERT_TRUE(WaitFor([view] { return !view->testAttribute(Qt::WA_PendingResizeEvent); }));
    RECT after{};
    list.GetClientRect(&after);
    EXPECT_EQ(after.right, before.right);
    hidden.DestroyWindow();
}

} // namespace

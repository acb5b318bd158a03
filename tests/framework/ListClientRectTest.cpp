// A list's client area while its dialog initialises: the pages size their
// columns from it in OnInitDialog, before Qt has shown (and so laid out) the
// view. It must already be the area the list has once it is on the screen, in
// a modal dialog and in a page made inside one.
#include "FrameworkTestSupport.h"

#include <framework/QtBridge.h>

#include <QtWidgets/QWidget>

namespace {

const int kModal = 200;
const int kPage = 201;
const int kList = 1001;
const int kPageList = 2001;

res::DialogItem List(int id, int x, int y, int cx, int cy, DWORD extra) {
    return Item("SysListView32", "", id,
                LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | extra, x,
                y, cx, cy);
}

res::ModuleData Module() {
    res::ModuleData m;
    res::DialogTemplate modal;
    modal.id = kModal;
    modal.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    modal.cx = 320;
    modal.cy = 200;
    modal.caption = "Lists";
    modal.items = {List(kList, 7, 7, 150, 90, 0), PushButton("OK", IDOK, 263, 179, true)};
    m.dialogs.push_back(modal);
    res::DialogTemplate page;
    page.id = kPage;
    page.style = WS_CHILD | DS_CONTROL;
    page.cx = 150;
    page.cy = 100;
    page.items = {List(kPageList, 0, 0, 140, 80, LVS_NOCOLUMNHEADER)};
    m.dialogs.push_back(page);
    return m;
}

struct CSeen {
    RECT rc{};
    QSize widget;
};

CSeen ClientOf(CWnd* pList) {
    CSeen s;
    static_cast<CListCtrl*>(pList)->GetClientRect(&s.rc);
    s.widget = AfxGetWidget(pList->m_hWnd)->size();
    return s;
}

class CPage : public CDialog {
public:
    CPage() : CDialog(kPage) {}
    CSeen m_atInit;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_atInit = ClientOf(GetDlgItem(kPageList));
        return TRUE;
    }
};

class CListsDialog : public CDialog {
public:
    CListsDialog() : CDialog(kModal) {}
    CSeen m_atInit;
    CPage m_page;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // A column gives the header a height; the header lies in the client area.
        static_cast<CListCtrl*>(GetDlgItem(kList))->InsertColumn(0, "Name", LVCFMT_LEFT, 60);
        m_atInit = ClientOf(GetDlgItem(kList));
        m_page.Create(kPage, this);
        m_page.ShowWindow(SW_SHOW);
        return TRUE;
    }
};

class ListClientRectTest : public FrameworkTest {
protected:
    void SetUp() override { m_module = std::make_unique<CTestModule>(Module()); }
    void TearDown() override {
        FrameworkTest::TearDown();
        m_module.reset();
    }
    std::unique_ptr<CTestModule> m_module;
};

TEST_F(ListClientRectTest, OnInitDialogSeesTheAreaTheShownListHas) {
    CListsDialog dlg;
    CSeen shownModal;
    CSeen shownPage;
    CDriverHandle driver = RunDriver([&](CAutomation& a) {
        ASSERT_TRUE(a.WaitForDialog(kModal));
        ASSERT_TRUE(a.WaitUntil(
            [&] {
                shownModal = ClientOf(dlg.GetDlgItem(kList));
                shownPage = ClientOf(dlg.m_page.GetDlgItem(kPageList));
                return AfxGetWidget(dlg.m_page.m_hWnd)->isVisible();
            },
            "the page shown"));
        EXPECT_TRUE(a.Click(IDOK));
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    driver.Join();
    EXPECT_EQ(driver.Problems(), "");

    struct Case {
        const char* where;
        CSeen atInit, shown;
    };
    for (const Case& c : {Case{"modal dialog", dlg.m_atInit, shownModal},
                          Case{"page", dlg.m_page.m_atInit, shownPage}}) {
        SCOPED_TRACE(c.where);
        // The template size, not a widget's default size.
        EXPECT_EQ(c.atInit.widget, c.shown.widget);
        EXPECT_GT(c.atInit.rc.right, c.shown.widget.width() - 10);
        EXPECT_LE(c.atInit.rc.right, c.shown.widget.width());
        EXPECT_EQ(c.atInit.rc.right, c.shown.rc.right);
        EXPECT_EQ(c.atInit.rc.bottom, c.shown.rc.bottom);
    }
}

} // namespace

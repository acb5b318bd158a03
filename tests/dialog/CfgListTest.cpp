// CCfgList on a real list window: the skin's colours are taken over only with
// an active skin, and FreeListCtrl runs exactly once for each InitListCtrl
// that CCfgList made succeed, whatever happens to the window afterwards.
#include "DialogFixture.h"

#include <CfgList.h>
#include <ui/kivUInt.h>

#include <cstring>

namespace {

const UINT kListID = 4242;

// The fixture's dialog, empty, with the skin of the profile (or none).
class CfgListTest : public DialogFixture {
protected:
    explicit CfgListTest(bool bSkin = false) {
        if (bSkin)
            m_product.WriteProfile("[UserInterface]\nSkin=Harbour\n");
        else
            m_product.WriteProfile("[UserInterface]\nSkin=\n");
        m_params.dwFlags = 0x10;
    }

    // Runs f on the UI thread with a fresh list window in the dialog.
    void WithList(const std::function<void(CCfgList&)>& f) {
        RunDialog([&](CAutomation& am) {
            OnUiThread(am, [&] {
                CCfgList list;
                const RECT rc = {10, 10, 200, 120};
                ASSERT_TRUE(list.Create("SysListView32", "", WS_CHILD | WS_VISIBLE | LVS_REPORT, rc,
                                        m_pDlg, kListID));
                list.InsertColumn(0, "Column");
                f(list);
                if (list.GetSafeHwnd() != nullptr)
                    list.DestroyWindow();
            });
            EXPECT_TRUE(am.Click(IDCANCEL));
        });
    }
};

class CfgListSkinnedTest : public CfgListTest {
protected:
    CfgListSkinnedTest() : CfgListTest(true) {}
};

TEST_F(CfgListTest, RunTimeClassAndInitialState) {
    CCfgList list;
    EXPECT_STREQ(list.GetRuntimeClass()->m_lpszClassName, "CCfgList");
    EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CSkinListCtrl)));
    EXPECT_FALSE(list.m_bSkinColors);
}

TEST_F(CfgListTest, WithoutASkinTheListKeepsItsColours) {
    WithList([&](CCfgList& list) {
        ASSERT_FALSE(usiGetSkin());
        const COLORREF text = list.GetTextColor();
        const COLORREF back = list.GetBkColor();
        EXPECT_EQ(list.ApplySkinColors(), 1);
        EXPECT_FALSE(list.m_bSkinColors);
        EXPECT_FALSE(list.IsListCtrlInitialised());
        EXPECT_EQ(list.GetTextColor(), text);
        EXPECT_EQ(list.GetBkColor(), back);
    });
}

TEST_F(CfgListSkinnedTest, ApplyTakesTheSkinColoursAndDestroyGivesThemBack) {
    WithList([&](CCfgList& list) {
        ASSERT_TRUE(usiGetSkin());
        COLORREF c[6] = {};
        ASSERT_TRUE(usiLoadCurrentSkinColors(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5]));
        EXPECT_EQ(list.ApplySkinColors(), 1);
        EXPECT_TRUE(list.m_bSkinColors);
        EXPECT_TRUE(list.IsListCtrlInitialised());
        EXPECT_EQ(list.m_clrSkin1, c[0]);
        EXPECT_EQ(list.m_clrSkin2, c[1]);
        EXPECT_EQ(list.GetTextColor(), c[0]);
        EXPECT_EQ(list.GetBkColor(), c[1]);

        // A second call finds the drawing taken over already and changes nothing.
        EXPECT_EQ(list.ApplySkinColors(), 1);
        EXPECT_TRUE(list.m_bSkinColors);

        ASSERT_TRUE(list.DestroyWindow());
        EXPECT_FALSE(list.m_bSkinColors);
        EXPECT_FALSE(list.IsListCtrlInitialised()) << "FreeListCtrl did not run";
        EXPECT_EQ(list.GetSafeHwnd(), nullptr);
        // Destroying again is harmless and frees nothing more.
        list.DestroyWindow();
        EXPECT_FALSE(list.m_bSkinColors);
    });
}

TEST_F(CfgListSkinnedTest, ListsThatNeverTookTheSkinFreeNothing) {
    WithList([&](CCfgList& list) {
        // Someone else took over the drawing: ApplySkinColors' InitListCtrl
        // fails, the colours are loaded all the same, and the destroy handler
        // must not give back what CCfgList did not take.
        ASSERT_TRUE(list.InitListCtrl());
        EXPECT_EQ(list.ApplySkinColors(), 1);
        EXPECT_FALSE(list.m_bSkinColors);
        COLORREF c1 = 0, c2 = 0;
        ASSERT_TRUE(usiLoadCurrentSkinColors(&c1, &c2, nullptr, nullptr, nullptr, nullptr));
        EXPECT_EQ(list.m_clrSkin1, c1);
        EXPECT_EQ(list.m_clrSkin2, c2);
        // The window's destroy message reaches the handler; the pairing that
        // CCfgList did not make stays as it was.
        list.SendMessage(WM_DESTROY);
        EXPECT_TRUE(list.IsListCtrlInitialised());
        EXPECT_TRUE(list.FreeListCtrl());
    });
}

TEST_F(CfgListSkinnedTest, EachSuccessfulInitIsFreedOnce) {
    WithList([&](CCfgList& list) {
        const COLORREF ownText = list.GetTextColor();
        const COLORREF ownBack = list.GetBkColor();
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            EXPECT_EQ(list.ApplySkinColors(), 1);
            EXPECT_TRUE(list.IsListCtrlInitialised());
            // The destroy message alone (as the framework sends it to each
            // child) frees the drawing and leaves the plain state.
            list.SendMessage(WM_DESTROY);
            EXPECT_FALSE(list.m_bSkinColors);
            EXPECT_FALSE(list.IsListCtrlInitialised());
            EXPECT_EQ(list.GetTextColor(), ownText);
            EXPECT_EQ(list.GetBkColor(), ownBack);
            // A repeated destroy message finds nothing to free.
            list.SendMessage(WM_DESTROY);
            EXPECT_FALSE(list.IsListCtrlInitialised());
            EXPECT_FALSE(list.FreeListCtrl()) << "already freed";
        }
    });
}

} // namespace

// CCfgDlg on the real widgets: the factory's failures, tree items and their
// pages, the layout on resize, the caption, and OK with the lock held by
// another process.
#include "DialogFixture.h"
#include "LockHolder.h"

#include <CfgPage.h>
#include <PageFactory.h>
#include <framework/Exceptions.h>
#include <win32/WinError.h>

#include <new>

namespace {

RECT ClientRectOf(CWnd* pDlg, int nID) {
    RECT rc{};
    if (CWnd* p = pDlg->GetDlgItem(nID)) {
        p->GetWindowRect(&rc);
        pDlg->ScreenToClient(&rc);
    }
    return rc;
}

RECT ClientRectOf(CWnd* pDlg, CWnd* pChild) {
    RECT rc{};
    pChild->GetWindowRect(&rc);
    pDlg->ScreenToClient(&rc);
    return rc;
}

void* FailingAlloc(std::size_t) {
    return nullptr;
}
void* ThrowingAlloc(std::size_t) {
    throw CMemoryException();
}

using CfgDlgTest = DialogFixture;

TEST_F(CfgDlgTest, FactoryFailuresSetTheLastError) {
    const INT_PTR result = RunDialog([&](CAutomation& am) {
        OnUiThread(am, [&] {
            SetLastError(0);
            EXPECT_EQ(m_pDlg->CreatePage(99, 16000, 0), nullptr);
            EXPECT_EQ(GetLastError(), 42000u);
            EXPECT_EQ(m_pDlg->CreatePage(256 + 1, 16000, 0), nullptr);
            EXPECT_EQ(GetLastError(), 42000u);

            g_pfnPageAlloc = &FailingAlloc;
            EXPECT_EQ(m_pDlg->CreatePage(1071, 16000, 0), nullptr);
            EXPECT_EQ(GetLastError(), 8u);
            g_pfnPageAlloc = &ThrowingAlloc;
            EXPECT_EQ(m_pDlg->CreatePage(1071, 16000, 0), nullptr);
            EXPECT_EQ(GetLastError(), 8u);
            g_pfnPageAlloc = [](std::size_t n) { return ::operator new(n); };
        });
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(CfgDlgTest, PagesThatCannotBeAllocatedAreLeftOut) {
    g_pfnPageAlloc = &FailingAlloc;
    const INT_PTR result = RunDialog([&](CAutomation& am) {
        CAutoValue<std::vector<std::string>> tree = am.GetTreeItems(1023);
        ASSERT_TRUE(tree) << tree.error;
        EXPECT_TRUE(tree.value.empty());
        EXPECT_TRUE(am.Click(IDOK));
    });
    g_pfnPageAlloc = [](std::size_t n) { return ::operator new(n); };
    EXPECT_EQ(result, IDOK);
}

TEST_F(CfgDlgTest, LevelsBuildChildrenOnlyUnderAParent) {
    RunDialog([&](CAutomation& am) {
        OnUiThread(am, [&] {
            CTreeCtrl& tree = m_pDlg->m_tree;
            const UINT before = tree.GetCount();
            // A level-2 row before any level-1 row has no parent: the page is
            // made (and freed by the dialog) but gets no item.
            m_pDlg->m_hLastLevel1 = nullptr;
            EXPECT_NE(m_pDlg->CreatePage(1071, 16000, 2), nullptr);
            EXPECT_EQ(tree.GetCount(), before);
            EXPECT_NE(m_pDlg->CreatePage(1071, 16000, 7), nullptr);
            EXPECT_EQ(tree.GetCount(), before);

            HTREEITEM hTop = m_pDlg->m_hLastLevel0;
            ASSERT_NE(hTop, nullptr);
            CCfgPage* pChild = m_pDlg->CreatePage(1071, 16000, 1);
            ASSERT_NE(pChild, nullptr);
            HTREEITEM hChild = tree.GetChildItem(hTop);
            ASSERT_NE(hChild, nullptr);
            EXPECT_EQ(tree.GetItemData(hChild), reinterpret_cast<DWORD_PTR>(pChild));
            EXPECT_EQ(m_pDlg->m_hLastLevel1, hChild);
            ASSERT_NE(m_pDlg->CreatePage(1071, 16000, 2), nullptr);
            EXPECT_NE(tree.GetChildItem(hChild), nullptr);
            EXPECT_EQ(tree.GetItemState(hChild, TVIS_EXPANDED), 0u) << "only level 0 is expanded";
            EXPECT_NE(tree.GetItemState(hTop, TVIS_EXPANDED), 0u);
        });
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
}

TEST_F(CfgDlgTest, CaptionRepeatsTheSelectedItem) {
    RunDialog([&](CAutomation& am) {
        EXPECT_TRUE(am.ExpectText(1126, "General"));
        CAutoValue<std::string> sel = am.GetSelectedTreeItem(1023);
        EXPECT_EQ(sel.value, "General");
        OnUiThread(am, [&] {
            ASSERT_NE(m_pDlg->m_pCurPage, nullptr);
            EXPECT_EQ(m_pDlg->m_pCurPage->m_nTemplateID, 1071u);
            EXPECT_TRUE(m_pDlg->m_pCurPage->IsWindowVisible());
            EXPECT_EQ(m_pDlg->GetDlgItem(1027), nullptr) << "control 1027 is destroyed";
            RECT rc = ClientRectOf(m_pDlg, m_pDlg->m_pCurPage);
            EXPECT_EQ(rc.left, m_pDlg->m_rcPage.left);
            EXPECT_EQ(rc.top, m_pDlg->m_rcPage.top);
            RECT caption = ClientRectOf(m_pDlg, 1126);
            EXPECT_EQ(m_pDlg->m_rcPage.top, caption.bottom + 1);
            EXPECT_EQ(m_pDlg->m_rcPage.left, caption.left);
            EXPECT_EQ(m_pDlg->m_rcPage.right, caption.right);
            EXPECT_EQ(m_pDlg->m_rcPage.bottom, ClientRectOf(m_pDlg, 1023).bottom);
        });
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
}

TEST_F(CfgDlgTest, ResizeMovesAndWidensAsTheTableSays) {
    RunDialog([&](CAutomation& am) {
        struct {
            RECT ok, cancel, help, band, caption, tree, page;
        } before{}, after{};
        auto snap = [&](auto& s) {
            s.ok = ClientRectOf(m_pDlg, IDOK);
            s.cancel = ClientRectOf(m_pDlg, IDCANCEL);
            s.help = ClientRectOf(m_pDlg, 1026);
            s.band = ClientRectOf(m_pDlg, 1160);
            s.caption = ClientRectOf(m_pDlg, 1126);
            s.tree = ClientRectOf(m_pDlg, 1023);
            s.page = ClientRectOf(m_pDlg, m_pDlg->m_pCurPage);
        };
        OnUiThread(am, [&] {
            snap(before);
            RECT rc{};
            m_pDlg->GetWindowRect(&rc);
            m_pDlg->MoveWindow(rc.left, rc.top, rc.right - rc.left + 40, rc.bottom - rc.top + 30);
        });
        OnUiThread(am, [&] { snap(after); });
        auto moved = [](const RECT& a, const RECT& b, int dx, int dy, int dw, int dh) {
            return b.left == a.left + dx && b.top == a.top + dy &&
                   b.right - b.left == a.right - a.left + dw &&
                   b.bottom - b.top == a.bottom - a.top + dh;
        };
        EXPECT_TRUE(moved(before.ok, after.ok, 40, 30, 0, 0));
        EXPECT_TRUE(moved(before.cancel, after.cancel, 40, 30, 0, 0));
        EXPECT_TRUE(moved(before.help, after.help, 40, 30, 0, 0));
        EXPECT_TRUE(moved(before.band, after.band, 0, 30, 40, 0));
        EXPECT_TRUE(moved(before.caption, after.caption, 40, 0, 0, 0));
        EXPECT_TRUE(moved(before.tree, after.tree, 0, 0, 40, 30));
        // The page area keeps its width, moves right and takes the new height.
        EXPECT_TRUE(moved(before.page, after.page, 40, 0, 0, 30));
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
}

TEST_F(CfgDlgTest, OkWithTheLockHeldChangesNothingAndStillCloses) {
    m_product.WriteProfile("[PELD]\nCheckCDRom=1\nCheckFloppies=1\n");
    LoadSettings(0x1);
    const CFP_SETTINGS loaded = m_pData->m_settings;
    CLockHolder holder;
    const INT_PTR result = RunDialog([&](CAutomation& am) {
        EXPECT_TRUE(am.ExpectChecked(1047));
        EXPECT_TRUE(am.Click(1047));
        EXPECT_TRUE(am.Click(1043));
        EXPECT_TRUE(am.ExpectChecked(1047, false));
        ASSERT_TRUE(holder.Lock());
        EXPECT_TRUE(am.Click(IDOK));
    });
    holder.Unlock();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_pData->m_settings.dwFlags1, loaded.dwFlags1);
}

TEST_F(CfgDlgTest, GeneralShowsNothingWhenTheLockIsHeldAtInit) {
    m_product.WriteProfile("[UserInterface]\nSplashTestMemory=1\n[PELD]\nCheckFloppies=1\n"
                           "CheckCDRom=1\nCheckRemovables=1\n[Quick]\nEnableSkins=1\n"
                           "InfectionExitApp=1\nShowResults=1\n");
    LoadSettings(0x1);
    CLockHolder holder;
    ASSERT_TRUE(holder.Lock());
    RunDialog([&](CAutomation& am) {
        for (int id : {1043, 1046, 1047, 1048, 1049, 1089, 1090})
            EXPECT_TRUE(am.ExpectChecked(id, false)) << id;
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    holder.Unlock();
}

TEST_F(CfgDlgTest, OkUpdatesTheRecordFromTheBoxes) {
    m_product.WriteProfile("[PELD]\nCheckCDRom=1\n");
    LoadSettings(0x1);
    const DWORD before = m_pData->m_settings.dwFlags1;
    const INT_PTR result = RunDialog([&](CAutomation& am) {
        EXPECT_TRUE(am.Click(1047));
        EXPECT_TRUE(am.Click(1090));
        EXPECT_TRUE(am.Click(IDOK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_pData->m_settings.dwFlags1,
              (before & ~CFP_F1_CHECK_CDROM) | CFP_F1_QUICK_SHOW_RESULTS);
}

} // namespace

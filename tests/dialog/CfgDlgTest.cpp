// CCfgDlg on the real widgets: the factory's failures, tree items and their
// pages, the layout on resize, the caption, and OK with the lock held by
// another process.
#include "DialogFixture.h"
#include "LockHolder.h"

#include <CfgPage.h>
#include <PageRegistry.h>
#include <SettingKeys.h>
#include <base/kivBase.h>
#include <cfgp/CfgResource.h>
#include <framework/Exceptions.h>
#include <framework/ModuleState.h>
#include <win32/Module.h>
#include <win32/WinError.h>

#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

// Gives the control's rectangle in the dialog's client coordinates. If the ID finds no control,
// the result is all zeros, so a missing control gives equal snapshots and fails any comparison
// that expects it to move or grow.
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

// Together with ThrowingAlloc this covers both ways a page allocation can fail, a null result and
// an exception. The factory has to turn both into a null page and last error 8.
void* FailingAlloc(std::size_t) {
    return nullptr;
}
void* ThrowingAlloc(std::size_t) {
    throw CMemoryException();
}

using CfgDlgTest = DialogFixture;

const LPCSTR kRectValue = CfgKeys::UserWindowRect.pszName;

// A page that only notes when OK asks it to write back; its window is never
// made, so the tree item holds nothing but the object.
class CRecordingPage : public CCfgPage {
public:
    // The log is held by reference, so the vector must outlive every page that may still be asked
    // to update.
    CRecordingPage(CCfgData* pData, CWnd* pParent, std::string name, std::vector<std::string>& log)
        : CCfgPage(pData, IDD_PAGE_GENERAL, pParent, nullptr), m_name(std::move(name)), m_log(log) {
    }
    // Appends the name before failing, so the log shows the order of the calls even though each
    // one returns an error.
    DWORD Update() override {
        m_log.push_back(m_name);
        return 42000; // a failing page does not stop the others or OK
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

// Each CreatePage call and the GetLastError after it share one step on the UI thread, so the code
// is read on the thread that set it.
TEST_F(CfgDlgTest, FactoryFailuresSetTheLastError) {
    const INT_PTR result = RunDialog([&](CAutomation& am) {
        OnUiThread(am, [&] {
            // Clears the code first, so that the 42000 below cannot be left over from opening the
            // dialog.
            SetLastError(0);
            EXPECT_EQ(m_pDlg->CreatePage(99, IDS_PAGE_GENERAL, 0), nullptr);
            EXPECT_EQ(GetLastError(), 42000u);
            EXPECT_EQ(m_pDlg->CreatePage(IDD_PAGE_PROXY + 1, IDS_PAGE_GENERAL, 0), nullptr);
            EXPECT_EQ(GetLastError(), 42000u);

            g_pfnPageAlloc = &FailingAlloc;
            EXPECT_EQ(m_pDlg->CreatePage(IDD_PAGE_GENERAL, IDS_PAGE_GENERAL, 0), nullptr);
            EXPECT_EQ(GetLastError(), 8u);
            g_pfnPageAlloc = &ThrowingAlloc;
            EXPECT_EQ(m_pDlg->CreatePage(IDD_PAGE_GENERAL, IDS_PAGE_GENERAL, 0), nullptr);
            EXPECT_EQ(GetLastError(), 8u);
            // Ordinary allocation has to be back before the template case, which must get past the
            // allocation to reach the missing template. The pointer is global, so a failing
            // function left here would also affect later tests.
            g_pfnPageAlloc = [](std::size_t n) { return ::operator new(n); };

            // A known page whose template the resources lack (here a module
            // without any): no window, no item, and the object is gone again
            // (the leak check sees it).
            const UINT nItems = m_pDlg->m_tree.GetCount();
            HMODULE hNoTemplates = LoadLibraryA((m_product.Home() + "/libkivDbs.so").c_str());
            ASSERT_NE(hNoTemplates, nullptr);
            // The context's own field, not what it falls back to, is put back.
            AFX_MODULE_STATE* pState = AfxGetModuleState();
            HINSTANCE hOwn = pState->m_hCurrentResourceHandle;
            AfxSetResourceHandle(hNoTemplates);
            SetLastError(0);
            EXPECT_EQ(m_pDlg->CreatePage(IDD_PAGE_GENERAL, IDS_PAGE_GENERAL, 0), nullptr);
            EXPECT_EQ(GetLastError(), 42000u);
            // Restored before FreeLibrary, so that the module state never points at a library that
            // has been unloaded.
            pState->m_hCurrentResourceHandle = hOwn;
            FreeLibrary(hNoTemplates);
            EXPECT_EQ(m_pDlg->m_tree.GetCount(), nItems);
        });
        // An ASSERT that fails in the step above leaves only that lambda, so this click is still
        // reached and the modal loop can end.
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(CfgDlgTest, PagesThatCannotBeAllocatedAreLeftOut) {
    // Installed before RunDialog because the dialog creates its pages while it opens. Every one of
    // them then fails, which leaves the tree empty, and OK must still work with no page to update.
    g_pfnPageAlloc = &FailingAlloc;
    const INT_PTR result = RunDialog([&](CAutomation& am) {
        CAutoValue<std::vector<std::string>> tree = am.GetTreeItems(IDC_CONFIG_TREE);
        ASSERT_TRUE(tree) << tree.error;
        EXPECT_TRUE(tree.value.empty());
        EXPECT_TRUE(am.Click(IDOK));
    });
    g_pfnPageAlloc = [](std::size_t n) { return ::operator new(n); };
    EXPECT_EQ(result, IDOK);
}

// The third argument of CreatePage is the level. Level 0 makes a top item, level 1 goes under
// m_hLastLevel0 and level 2 under m_hLastLevel1, so the result depends on the rows created before
// it.
TEST_F(CfgDlgTest, LevelsBuildChildrenOnlyUnderAParent) {
    RunDialog([&](CAutomation& am) {
        OnUiThread(am, [&] {
            CTreeCtrl& tree = m_pDlg->m_tree;
            const UINT before = tree.GetCount();
            // A level-2 row before any level-1 row has no parent: the page is
            // made (and freed by the dialog) but gets no item.
            m_pDlg->m_hLastLevel1 = nullptr;
            EXPECT_NE(m_pDlg->CreatePage(IDD_PAGE_GENERAL, IDS_PAGE_GENERAL, 2), nullptr);
            EXPECT_EQ(tree.GetCount(), before);
            // A level outside 0 to 2 behaves like a row without a parent: the page is returned,
            // but the tree does not grow.
            EXPECT_NE(m_pDlg->CreatePage(IDD_PAGE_GENERAL, IDS_PAGE_GENERAL, 7), nullptr);
            EXPECT_EQ(tree.GetCount(), before);

            // The pages made while the dialog opened left this handle behind, and the level-1 page
            // below is attached to it.
            HTREEITEM hTop = m_pDlg->m_hLastLevel0;
            ASSERT_NE(hTop, nullptr);
            CCfgPage* pChild = m_pDlg->CreatePage(IDD_PAGE_GENERAL, IDS_PAGE_GENERAL, 1);
            ASSERT_NE(pChild, nullptr);
            HTREEITEM hChild = tree.GetChildItem(hTop);
            ASSERT_NE(hChild, nullptr);
            // The item's data is the page pointer itself. The test that fills the tree by hand
            // follows the same convention through lParam.
            EXPECT_EQ(tree.GetItemData(hChild), reinterpret_cast<DWORD_PTR>(pChild));
            EXPECT_EQ(m_pDlg->m_hLastLevel1, hChild);
            // The level-1 call has just set m_hLastLevel1 to hChild, so the same level-2 request
            // that found no parent above now gets an item.
            ASSERT_NE(m_pDlg->CreatePage(IDD_PAGE_GENERAL, IDS_PAGE_GENERAL, 2), nullptr);
            EXPECT_NE(tree.GetChildItem(hChild), nullptr);
            EXPECT_EQ(tree.GetItemState(hChild, TVIS_EXPANDED), 0u) << "only level 0 is expanded";
            EXPECT_NE(tree.GetItemState(hTop, TVIS_EXPANDED), 0u);
        });
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
}

TEST_F(CfgDlgTest, OkUpdatesChildrenBeforeTheirParent) {
    // No row of the page table has a child, so the test fills the tree itself:
    //   A { B { C }, D }, E
    LoadSettings(0x10);
    std::vector<std::string> log;
    const INT_PTR result = RunDialog([&](CAutomation& am) {
        OnUiThread(am, [&] {
            CTreeCtrl& tree = m_pDlg->m_tree;
            // These caller flags bring in no page, so the log can only hold the names added below.
            ASSERT_EQ(tree.GetCount(), 0u);
            auto add = [&](const char* name, HTREEITEM hParent) {
                TVINSERTSTRUCT tvis{};
                tvis.hParent = hParent;
                // TVI_LAST keeps siblings in the order of the add calls, and the expected log
                // relies on that order.
                tvis.hInsertAfter = TVI_LAST;
                tvis.item.mask = TVIF_TEXT | TVIF_PARAM;
                // pszText is not const, so the name is copied into a local buffer that lives until
                // InsertItem has returned.
                std::string text = name;
                tvis.item.pszText = text.data();
                tvis.item.lParam =
                    reinterpret_cast<LPARAM>(new CRecordingPage(m_pData.get(), m_pDlg, name, log));
                return tree.InsertItem(&tvis);
            };
            HTREEITEM hA = add("A", TVI_ROOT);
            HTREEITEM hB = add("B", hA);
            add("C", hB);
            add("D", hA);
            add("E", TVI_ROOT);
            ASSERT_EQ(tree.GetCount(), 5u);
        });
        EXPECT_TRUE(am.Click(IDOK));
    });
    EXPECT_EQ(result, IDOK);
    // Each item's children are finished before the item itself, and siblings go in tree order.
    // Under A comes B, whose child C is first, giving C, B; then D, then A, and last the second
    // root E. All five names appear although every Update returned 42000.
    EXPECT_EQ(log, (std::vector<std::string>{"C", "B", "D", "A", "E"}));
}

TEST_F(CfgDlgTest, CaptionRepeatsTheSelectedItem) {
    RunDialog([&](CAutomation& am) {
        EXPECT_TRUE(am.ExpectText(IDC_CONFIG_CAPTION, "General"));
        CAutoValue<std::string> sel = am.GetSelectedTreeItem(IDC_CONFIG_TREE);
        EXPECT_EQ(sel.value, "General");
        OnUiThread(am, [&] {
            ASSERT_NE(m_pDlg->m_pCurPage, nullptr);
            EXPECT_EQ(m_pDlg->m_pCurPage->m_nTemplateID, 1071u);
            EXPECT_TRUE(m_pDlg->m_pCurPage->IsWindowVisible());
            // GetDlgItem searches the pages too, and the exclusions page has
            // a control of the placeholder's number (its Browse button).
            CWnd* pLeft = m_pDlg->GetDlgItem(IDC_CONFIG_PLACEHOLDER);
            EXPECT_TRUE(pLeft == nullptr || pLeft->GetParent() != m_pDlg)
                << "the placeholder is destroyed";
            RECT rc = ClientRectOf(m_pDlg, m_pDlg->m_pCurPage);
            EXPECT_EQ(rc.left, m_pDlg->m_rcPage.left);
            EXPECT_EQ(rc.top, m_pDlg->m_rcPage.top);
            // The page area is derived from two neighbours: left and right from the caption, top
            // one pixel below it, and bottom from the tree. A caption of {200, 10, 500, 30} beside
            // a tree ending at 300 gives {200, 31, 500, 300}.
            RECT caption = ClientRectOf(m_pDlg, IDC_CONFIG_CAPTION);
            EXPECT_EQ(m_pDlg->m_rcPage.top, caption.bottom + 1);
            EXPECT_EQ(m_pDlg->m_rcPage.left, caption.left);
            EXPECT_EQ(m_pDlg->m_rcPage.right, caption.right);
            EXPECT_EQ(m_pDlg->m_rcPage.bottom, ClientRectOf(m_pDlg, IDC_CONFIG_TREE).bottom);
        });
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
}

TEST_F(CfgDlgTest, ResizeMovesAndWidensAsTheTableSays) {
    RunDialog([&](CAutomation& am) {
        struct {
            RECT ok, cancel, help, band, caption, tree, page;
        } before{}, after{};
        // Uses client coordinates, so only movement relative to the dialog counts, not the
        // position of the dialog on the screen.
        auto snap = [&](auto& s) {
            s.ok = ClientRectOf(m_pDlg, IDOK);
            s.cancel = ClientRectOf(m_pDlg, IDCANCEL);
            s.help = ClientRectOf(m_pDlg, IDC_CONFIG_HELP);
            s.band = ClientRectOf(m_pDlg, IDC_CONFIG_LINE);
            s.caption = ClientRectOf(m_pDlg, IDC_CONFIG_CAPTION);
            s.tree = ClientRectOf(m_pDlg, IDC_CONFIG_TREE);
            s.page = ClientRectOf(m_pDlg, m_pDlg->m_pCurPage);
        };
        OnUiThread(am, [&] {
            snap(before);
            RECT rc{};
            m_pDlg->GetWindowRect(&rc);
            // The two amounts differ, so a control that follows the wrong axis cannot pass.
            m_pDlg->MoveWindow(rc.left, rc.top, rc.right - rc.left + 40, rc.bottom - rc.top + 30);
        });
        // A separate step from the move, so that layout work queued by the resize can run before
        // the positions are read.
        OnUiThread(am, [&] { snap(after); });
        // dx and dy shift the top left corner, dw and dh change the size. With 40, 30, 0, 0 a
        // button at {300, 200, 360, 220} must end at {340, 230, 400, 250}.
        auto moved = [](const RECT& a, const RECT& b, int dx, int dy, int dw, int dh) {
            return b.left == a.left + dx && b.top == a.top + dy &&
                   b.right - b.left == a.right - a.left + dw &&
                   b.bottom - b.top == a.bottom - a.top + dh;
        };
        EXPECT_TRUE(moved(before.ok, after.ok, 40, 30, 0, 0));
        EXPECT_TRUE(moved(before.cancel, after.cancel, 40, 30, 0, 0));
        EXPECT_TRUE(moved(before.help, after.help, 40, 30, 0, 0));
        EXPECT_TRUE(moved(before.band, after.band, 0, 30, 40, 0));
        // The tree takes all of the extra width, so the caption and the page to its right shift by
        // 40 and do not widen.
        EXPECT_TRUE(moved(before.caption, after.caption, 40, 0, 0, 0));
        EXPECT_TRUE(moved(before.tree, after.tree, 0, 0, 40, 30));
        // The page area keeps its width, moves right and takes the new height.
        EXPECT_TRUE(moved(before.page, after.page, 40, 0, 0, 30));
        EXPECT_TRUE(am.Click(IDCANCEL));
    });
}

TEST_F(CfgDlgTest, StoredRectangleIsUsedOnlyWhenItHasAnArea) {
    struct {
        const char* what;
        bool bStore;
        LONG v[4]; // left, top, right, bottom
        bool bPlaced;
    } cases[] = {
        {"none stored", false, {}, false},
        {"usable", true, {100, 80, 900, 680}, true},
        {"no width", true, {300, 80, 300, 680}, false},
        {"upside down", true, {100, 680, 900, 80}, false},
    };
    for (const auto& c : cases) {
        // The dialog of the previous case stored its own rectangle when it closed, which would
        // otherwise be the starting point of this case.
        basDeleteValue(HKEY_CURRENT_USER, kRectValue);
        if (c.bStore) {
            BYTE bytes[16];
            // Packs the four sides as little-endian 32-bit values: byte i belongs to side i / 4
            // and holds its bits from 8 * (i % 4) upwards. A right side of 900 (0x384) puts 0x84
            // in byte 8, 0x03 in byte 9 and zeros in bytes 10 and 11.
            for (int i = 0; i < 16; ++i)
                bytes[i] = static_cast<BYTE>(static_cast<DWORD>(c.v[i / 4]) >> (8 * (i % 4)));
            ASSERT_EQ(basStoreBinaryValue(HKEY_CURRENT_USER, kRectValue, bytes, 16), 0u);
        }
        QRect area;
        RunDialog([&](CAutomation& am) {
            // Screen geometry is read on the UI thread. RunDialog joins the driver before it
            // returns, so area is filled by the time it is compared.
            OnUiThread(am, [&] { area = QGuiApplication::primaryScreen()->availableGeometry(); });
            EXPECT_TRUE(am.Click(IDCANCEL));
        });
        // What the dialog stored when it closed is where it stood.
        BYTE got[16] = {};
        ASSERT_EQ(basGetBinaryValue(HKEY_CURRENT_USER, kRectValue, got, 16), 0u) << c.what;
        LONG r[4];
        // Reverses the packing. The top byte is widened to DWORD before its shift, so a negative
        // coordinate, possible with several screens, is rebuilt without overflowing a signed int.
        for (int i = 0; i < 4; ++i)
            r[i] = static_cast<LONG>(got[4 * i] | got[4 * i + 1] << 8 | got[4 * i + 2] << 16 |
                                     static_cast<DWORD>(got[4 * i + 3]) << 24);
        if (c.bPlaced) {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(r[i], c.v[i]) << c.what << " side " << i;
        } else {
            EXPECT_GT(r[2], r[0]) << c.what;
            // One pixel of tolerance covers rounding and QRect's inclusive right edge. On a 1920
            // wide area a window from 560 to 1360 has its middle at 960, while QRect::center()
            // gives 959.
            EXPECT_LE(std::abs((r[0] + r[2]) / 2 - area.center().x()), 1) << c.what << ": centred";
            EXPECT_LE(std::abs((r[1] + r[3]) / 2 - area.center().y()), 1) << c.what << ": centred";
        }
    }
}

TEST_F(CfgDlgTest, OkWithTheLockHeldChangesNothingAndStillCloses) {
    m_product.WriteProfile("[PELD]\nCheckCDRom=1\nCheckFloppies=1\n");
    LoadSettings(0x1);
    // A copy, not a reference, so it keeps the loaded values whatever OK does to the record.
    const CFP_SETTINGS loaded = m_pData->m_settings;
    CLockHolder holder;
    const INT_PTR result = RunDialog([&](CAutomation& am) {
        EXPECT_TRUE(am.ExpectChecked(IDC_GENERAL_CDROM));
        EXPECT_TRUE(am.Click(IDC_GENERAL_CDROM));
        EXPECT_TRUE(am.Click(IDC_GENERAL_TESTMEMORY));
        EXPECT_TRUE(am.ExpectChecked(IDC_GENERAL_CDROM, false));
        // Taken only after the dialog has filled its boxes and the clicks are made, so OK is the
        // first step to meet the held lock. Taken earlier, the boxes would come up empty, as the
        // next test shows.
        ASSERT_TRUE(holder.Lock());
        EXPECT_TRUE(am.Click(IDOK));
    });
    holder.Unlock();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(m_pData->m_settings.dwFlags1, loaded.dwFlags1);
}

TEST_F(CfgDlgTest, GeneralShowsNothingWhenTheLockIsHeldAtInit) {
    // Sets every option behind the seven boxes to 1, so that an unticked box can only come from
    // the lock and not from the stored value.
    m_product.WriteProfile("[UserInterface]\nSplashTestMemory=1\n[PELD]\nCheckFloppies=1\n"
                           "CheckCDRom=1\nCheckRemovables=1\n[Quick]\nEnableSkins=1\n"
                           "InfectionExitApp=1\nShowResults=1\n");
    LoadSettings(0x1);
    CLockHolder holder;
    // Locked after LoadSettings but before the dialog opens, so the settings load normally and it
    // is the page's initialisation that finds the lock held.
    ASSERT_TRUE(holder.Lock());
    RunDialog([&](CAutomation& am) {
        for (int id : {IDC_GENERAL_TESTMEMORY, IDC_GENERAL_FLOPPIES, IDC_GENERAL_CDROM,
                       IDC_GENERAL_REMOVABLES, IDC_GENERAL_SKINS, IDC_GENERAL_INFECTIONEXIT,
                       IDC_GENERAL_SHOWRESULTS})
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
        EXPECT_TRUE(am.Click(IDC_GENERAL_CDROM));
        EXPECT_TRUE(am.Click(IDC_GENERAL_SHOWRESULTS));
        EXPECT_TRUE(am.Click(IDOK));
    });
    EXPECT_EQ(result, IDOK);
    // The CD-ROM box starts ticked and the results box unticked, so one click each clears the
    // first bit and sets the second. Every other bit must stay as loaded.
    EXPECT_EQ(m_pData->m_settings.dwFlags1,
              (before & ~CFP_F1_CHECK_CDROM) | CFP_F1_QUICK_SHOW_RESULTS);
}

} // namespace

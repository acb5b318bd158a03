/*
 * Runs the settings dialog: a tree of pages beside a caption and an area where one page is seen at
 * a time. OnInitDialog builds the pages from g_cfgPages, places the window and selects the first
 * page, and that selection is what shows it. A tree item holds its page's pointer and owns it, so
 * deleting the item deletes the page. m_pCurPage is the page in view or null, and m_rcPage is its
 * place, measured again whenever the window is resized with a page in view. OK asks the pages in
 * the tree to update before the base class handles it.
 */
#include "CfgDlg.h"

#include "CfgPage.h"
#include "PageRegistry.h"
#include "PageTable.h"

#include <CfgData.h>
#include <SettingKeys.h>
#include <base/kivBase.h>
#include <cfgp/CfgResource.h>
#include <framework/Exceptions.h>
#include <framework/Resources.h>
#include <ui/kivUInt.h>
#include <win32/WinError.h>
#include <win32/WinStyles.h>

#include <cstring>
#include <string>

BEGIN_MESSAGE_MAP(CCfgDlg, CTarvoDlg)
ON_NOTIFY(TVN_SELCHANGED, IDC_CONFIG_TREE, &CCfgDlg::OnSelChanged)
ON_NOTIFY(TVN_DELETEITEM, IDC_CONFIG_TREE, &CCfgDlg::OnDeleteItem)
ON_BN_CLICKED(IDC_CONFIG_HELP, &CCfgDlg::OnHelp)
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CCfgDlg::CCfgDlg(UINT nInitialPage, CCfgData* pCfgData, CWnd* pParentWnd)
    : CTarvoDlg(IDD_CONFIG, pParentWnd, nullptr), m_pCfgData(pCfgData),
      m_nInitialPage(nInitialPage), m_rcPage{0, 0, 0, 0}, m_hLastLevel0(nullptr),
      m_hLastLevel1(nullptr), m_cxLast(0), m_cyLast(0), m_hIcon(nullptr), m_pCurPage(nullptr) {
    m_pModuleState = AfxGetStaticModuleState();
}

// Only pages that got no tree item are left to destroy here; the others go with their items, in
// OnDeleteItem.
CCfgDlg::~CCfgDlg() {
    for (CCfgPage* pPage : m_pagesWithoutItem)
        DestroyPage(pPage);
    if (m_hIcon != nullptr)
        DestroyIcon(m_hIcon);
}

void CCfgDlg::DoDataExchange(CDataExchange* pDX) {
    CTarvoDlg::DoDataExchange(pDX);
    // CreatePages, CalcPageRect and the selection code work on these two members, so they can run
    // only after this has bound them.
    DDX_Control(pDX, IDC_CONFIG_TREE, m_tree);
    DDX_Control(pDX, IDC_CONFIG_CAPTION, m_caption);
}

BOOL CCfgDlg::OnInitDialog() {
    CTarvoDlg::OnInitDialog();

    std::string title;
    AfxLoadString(IDS_CONFIG_TITLE, title);
    SetWindowText(title.c_str());

    m_imageList.Create(usiGetImageList(0));
    m_tree.SetImageList(&m_imageList, TVSIL_NORMAL);

    CreatePages();
    // Restoring may resize the window, which moves the caption and stretches the tree, so the page
    // area is measured after it.
    RestoreWindowRect();
    CalcPageRect();

    HICON hIcon = LoadIconFromModule(usiGetLang(), IDI_APP);
    if (hIcon != nullptr) {
        m_hIcon = hIcon;
        SetIcon(m_hIcon, TRUE);
        SetIcon(m_hIcon, FALSE);
    }

    HTREEITEM hFirst = m_tree.GetRootItem();
    if (hFirst != nullptr) {
        // Selecting the item sends TVN_SELCHANGED, which shows the page, so m_rcPage must be ready
        // by now. If the caller's page was not created, the first visible item is taken instead.
        HTREEITEM hItem = FindPageItem(hFirst);
        if (hItem == nullptr)
            hItem = m_tree.GetFirstVisibleItem();
        m_tree.SetFocus();
        m_tree.SelectItem(hItem);
    }

    if (CWnd* pRemoved = GetDlgItem(IDC_CONFIG_PLACEHOLDER))
        pRemoved->DestroyWindow();

    if (IsSkinned()) {
        UnSkin(IDC_CONFIG_CAPTION);
        UnSkin(IDC_CONFIG_TREE);
        ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
        m_caption.ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    }
    // FALSE tells the dialog manager to leave the focus where it was set above, on the tree.
    return FALSE;
}

// A row is used when its mask shares at least one bit with the caller's flags: mask 6 with flags 2
// gives 2 and makes the page, mask 4 gives 0 and skips it. Table order matters, since CreatePage
// hangs a page under the latest item of the level above. A page that fails is left out and the
// rest still follow.
void CCfgDlg::CreatePages() {
    const DWORD dwCallerFlags = m_pCfgData->m_pParams->dwFlags;
    for (const CFP_PAGE& row : g_cfgPages)
        if (row.dwCallerMask & dwCallerFlags)
            CreatePage(row.nTemplateID, row.nLabelID, row.nLevel);
}

// Returns null with the last error set on failure. On success the page belongs to its tree item,
// or to m_pagesWithoutItem if none could be inserted.
CCfgPage* CCfgDlg::CreatePage(UINT nTemplateID, UINT nLabelID, UINT nLevel) {
    PFN_NEW_PAGE pfnNew = FindPageClass(nTemplateID);
    if (pfnNew == nullptr) {
        SetLastError(CFP_E_FAILED);
        return nullptr;
    }
    CCfgPage* pPage = nullptr;
    try {
        pPage = pfnNew(m_pCfgData, this);
    } catch (const CMemoryException&) {
    } catch (const std::bad_alloc&) {
    }
    if (pPage == nullptr) {
        SetLastError(CFP_E_OUTOFMEMORY);
        return nullptr;
    }

    // The page's OnInitDialog runs inside Create; whatever it raises stays
    // here, since it would otherwise unwind through the window system.
    DWORD dwFailure = 0;
    try {
        if (!pPage->Create(nTemplateID, this))
            dwFailure = CFP_E_FAILED;
    } catch (const CMemoryException&) {
        dwFailure = CFP_E_OUTOFMEMORY;
    } catch (const std::bad_alloc&) {
        dwFailure = CFP_E_OUTOFMEMORY;
    } catch (...) {
        dwFailure = CFP_E_FAILED;
    }
    if (dwFailure != 0) {
        // Destroying comes first because it may itself change the last error.
        DestroyPage(pPage);
        SetLastError(dwFailure);
        return nullptr;
    }

    if (IsSkinned()) {
        usiApplySkin(pPage->GetSafeHwnd(), 0);
        pPage->OnSkinApplied();
    }
    pPage->ShowWindow(SW_HIDE);
    // During OnInitDialog m_rcPage is still empty; ShowSelectedPage gives the page its real place.
    pPage->MoveWindow(&m_rcPage, TRUE);
    // The Tab key goes from the tree into the page shown, then to the buttons.
    pPage->SetWindowPos(&m_tree, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    std::string label;
    AfxLoadString(nLabelID, label);

    TVINSERTSTRUCT tvis{};
    tvis.hInsertAfter = TVI_LAST;
    tvis.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    tvis.item.pszText = label.data();
    tvis.item.iImage = pPage->m_nImage;
    tvis.item.iSelectedImage = pPage->m_nImage;
    tvis.item.lParam = reinterpret_cast<LPARAM>(pPage);
    HTREEITEM hItem = nullptr;
    // Levels 0, 1, 2, 1 in a row put the fourth page under the first, as a sibling of the second.
    // A level 2 row therefore needs its own level 1 row before it.
    switch (nLevel) {
    case 0:
        tvis.hParent = TVI_ROOT;
        tvis.item.mask |= TVIF_STATE;
        tvis.item.state = TVIS_EXPANDED;
        tvis.item.stateMask = TVIS_EXPANDED;
        hItem = m_tree.InsertItem(&tvis);
        m_hLastLevel0 = hItem;
        break;
    case 1:
        if (m_hLastLevel0 != nullptr) {
            tvis.hParent = m_hLastLevel0;
            hItem = m_tree.InsertItem(&tvis);
            m_hLastLevel1 = hItem;
        }
        break;
    case 2:
        if (m_hLastLevel1 != nullptr) {
            tvis.hParent = m_hLastLevel1;
            hItem = m_tree.InsertItem(&tvis);
        }
        break;
    default:
        break;
    }
    // Such a page is never shown or updated, since both go through the tree; it is kept only so
    // that the destructor can free it.
    if (hItem == nullptr)
        m_pagesWithoutItem.push_back(pPage);
    return pPage;
}

void CCfgDlg::DestroyPage(CCfgPage* pPage) {
    if (pPage == nullptr)
        return;
    pPage->DestroyWindow();
    delete pPage;
}

void CCfgDlg::RestoreWindowRect() {
    BYTE stored[16] = {};
    bool bRestored = false;
    if (basGetBinaryValue(HKEY_CURRENT_USER, CfgKeys::UserWindowRect.pszName, stored,
                          sizeof stored) == 0) {
        // The value is left, top, right, bottom, each 32 bits with the low byte first: 2C 01 00 00
        // is 300, FF FF FF FF is -1. The casts to DWORD keep the shift by 24 from overflowing a
        // signed int.
        LONG v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = static_cast<LONG>(static_cast<DWORD>(stored[4 * i]) |
                                     static_cast<DWORD>(stored[4 * i + 1]) << 8 |
                                     static_cast<DWORD>(stored[4 * i + 2]) << 16 |
                                     static_cast<DWORD>(stored[4 * i + 3]) << 24);
        // A rectangle without area would leave no window to see; it counts as
        // unreadable.
        if (v[2] > v[0] && v[3] > v[1]) {
            MoveWindow(v[0], v[1], v[2] - v[0], v[3] - v[1], TRUE);
            bRestored = true;
        }
    }
    if (!bRestored)
        CenterWindow();
}

void CCfgDlg::StoreWindowRect() {
    RECT rc{};
    GetWindowRect(&rc);
    const LONG v[4] = {rc.left, rc.top, rc.right, rc.bottom};
    BYTE stored[16];
    for (int i = 0; i < 4; ++i) {
        // Coordinates can be negative on a monitor left of or above the main one; as a DWORD, -8
        // is stored as F8 FF FF FF and read back as -8.
        const DWORD u = static_cast<DWORD>(v[i]);
        stored[4 * i] = static_cast<BYTE>(u);
        stored[4 * i + 1] = static_cast<BYTE>(u >> 8);
        stored[4 * i + 2] = static_cast<BYTE>(u >> 16);
        stored[4 * i + 3] = static_cast<BYTE>(u >> 24);
    }
    basStoreBinaryValue(HKEY_CURRENT_USER, CfgKeys::UserWindowRect.pszName, stored, sizeof stored);
}

// The page fills the caption's width, from just below it to the bottom of the tree. With a caption
// from x 200 to 600 ending at y 30 and a tree ending at 400, the page is 200, 31, 600, 400 in
// client coordinates.
void CCfgDlg::CalcPageRect() {
    RECT rcCaption{}, rcTree{};
    m_caption.GetWindowRect(&rcCaption);
    ScreenToClient(&rcCaption);
    m_tree.GetWindowRect(&rcTree);
    ScreenToClient(&rcTree);
    m_rcPage.left = rcCaption.left;
    m_rcPage.right = rcCaption.right;
    m_rcPage.top = rcCaption.bottom + 1;
    m_rcPage.bottom = rcTree.bottom;
}

// Searches depth first, with children before their parent, so a child wins if both have the
// template asked for.
HTREEITEM CCfgDlg::FindPageItem(HTREEITEM hItem) const {
    for (; hItem != nullptr; hItem = m_tree.GetNextSiblingItem(hItem)) {
        if (m_tree.ItemHasChildren(hItem))
            if (HTREEITEM hFound = FindPageItem(m_tree.GetChildItem(hItem)))
                return hFound;
        const auto* pPage = reinterpret_cast<const CCfgPage*>(m_tree.GetItemData(hItem));
        if (pPage != nullptr && pPage->m_nTemplateID == m_nInitialPage)
            return hItem;
    }
    return nullptr;
}

void CCfgDlg::OnSelChanged(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    ShowSelectedPage();
}

void CCfgDlg::ShowSelectedPage() {
    if (m_pCurPage != nullptr) {
        m_pCurPage->ShowWindow(SW_HIDE);
        // Cleared before the lookup, so that the early returns below leave no page current.
        m_pCurPage = nullptr;
    }
    HTREEITEM hItem = m_tree.GetSelectedItem();
    if (hItem == nullptr)
        return;
    m_pCurPage = reinterpret_cast<CCfgPage*>(m_tree.GetItemData(hItem));
    if (m_pCurPage == nullptr)
        return;

    char szText[260] = {};
    TVITEM item{};
    item.mask = TVIF_TEXT | TVIF_IMAGE;
    item.hItem = hItem;
    item.pszText = szText;
    item.cchTextMax = sizeof szText;
    m_tree.GetItem(&item);
    HICON hIcon = nullptr;
    // The index from the tree's image list is used in this second list too, so both must hold
    // their images in the same order.
    if (CImageList* pCaptionIcons = usiGetImageList(1))
        hIcon = pCaptionIcons->ExtractIcon(item.iImage);

    m_pCurPage->BeforeShow();
    m_pCurPage->MoveWindow(&m_rcPage, TRUE);
    m_pCurPage->ShowWindow(SW_SHOW);

    m_caption.SetWindowText(szText);
    m_caption.SetCaptionIcon(hIcon);
    m_caption.Invalidate(TRUE);
    RECT rcCaption{};
    m_caption.GetWindowRect(&rcCaption);
    ScreenToClient(&rcCaption);
    InvalidateRect(&rcCaption, TRUE);
    UpdateWindow();
}

void CCfgDlg::OnDeleteItem(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    auto* pNMTreeView = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    auto* pPage = reinterpret_cast<CCfgPage*>(pNMTreeView->itemOld.lParam);
    // OnSize, OnHelp and ShowSelectedPage use m_pCurPage, so it must not outlive the page.
    if (pPage == m_pCurPage)
        m_pCurPage = nullptr;
    DestroyPage(pPage);
}

void CCfgDlg::OnHelp() {
    if (m_pCurPage != nullptr)
        usiHelp(m_pCurPage->m_nHelpID, GetSafeHwnd());
}

// Reaches every page in the tree, including those never shown, children before their parent.
void CCfgDlg::UpdatePages(HTREEITEM hItem) {
    for (; hItem != nullptr; hItem = m_tree.GetNextSiblingItem(hItem)) {
        if (m_tree.ItemHasChildren(hItem))
            UpdatePages(m_tree.GetChildItem(hItem));
        if (auto* pPage = reinterpret_cast<CCfgPage*>(m_tree.GetItemData(hItem)))
            pPage->Update();
    }
}

void CCfgDlg::OnOK() {
    UpdatePages(m_tree.GetRootItem());
    CTarvoDlg::OnOK();
}

void CCfgDlg::LayoutControls(int cx, int cy) {
    if (m_cxLast != 0 && m_cyLast != 0) {
        // Going from 600x400 to 650x380 gives dx 50 and dy -20: the buttons move right by 50 and
        // up by 20, while the tree becomes 50 wider and 20 lower in height.
        const int dx = cx - m_cxLast;
        const int dy = cy - m_cyLast;
        MoveResizeDlgItem(IDOK, dx, dy, 0, 0, TRUE);
        MoveResizeDlgItem(IDCANCEL, dx, dy, 0, 0, TRUE);
        MoveResizeDlgItem(IDC_CONFIG_HELP, dx, dy, 0, 0, TRUE);
        MoveResizeDlgItem(IDC_CONFIG_LINE, 0, dy, dx, 0, TRUE);
        MoveResizeDlgItem(IDC_CONFIG_CAPTION, dx, 0, 0, 0, FALSE);
        MoveResizeDlgItem(IDC_CONFIG_TREE, 0, 0, dx, dy, FALSE);
    }
    m_cxLast = cx;
    m_cyLast = cy;
}

void CCfgDlg::OnSize(UINT nType, int cx, int cy) {
    // The controls move first because CalcPageRect measures the page area from the caption and the
    // tree.
    LayoutControls(cx, cy);
    CTarvoDlg::OnSize(nType, cx, cy);
    if (m_pCurPage != nullptr) {
        CalcPageRect();
        m_pCurPage->MoveWindow(&m_rcPage, TRUE);
    }
}

void CCfgDlg::OnDestroy() {
    // Stored while the window still exists and has its rectangle, whichever way the dialog was
    // closed.
    StoreWindowRect();
    CTarvoDlg::OnDestroy();
}

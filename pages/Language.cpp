#include "Language.h"

#include "SetupInterface.h"

#include <CfgData.h>
#include <CfgDlg.h>
#include <CfgLock.h>
#include <base/kivBase.h>
#include <cfgp/CfgResource.h>
#include <framework/Resources.h>
#include <setiface/setiface.h>
#include <ui/kivUInt.h>
#include <win32/FileInfo.h>
#include <win32/Module.h>
#include <win32/ResourceModule.h>
#include <win32/Thread.h>

#include <string>

namespace {

// The languages probed, in the order of the list (Windows language IDs).
const WORD kLanguages[] = {1028, 1029, 1030, 1031, 1033, 1034, 1035, 1036, 1038,
                           1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1049,
                           1050, 1051, 1053, 1055, 1060, 2052, 2074};

// The mark: a check mark of the UI library's image list.
const int kMarkImage = 53;
const int kNoImage = -1;
// LVS_EX_FULLROWSELECT.
const DWORD kListStyles = 0x20;
// The code of a failure the worker cannot name.
const DWORD kWorkerFailed = 42003;

// A language module loaded for its strings, released on every way out.
class CLanguageModule {
public:
    explicit CLanguageModule(LPCSTR pszPath)
        : m_hModule(LoadLibraryExA(pszPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {}
    ~CLanguageModule() {
        if (m_hModule != nullptr)
            FreeLibrary(m_hModule);
    }
    CLanguageModule(const CLanguageModule&) = delete;
    CLanguageModule& operator=(const CLanguageModule&) = delete;
    HMODULE Handle() const { return m_hModule; }
    std::string String(UINT nID) const {
        char sz[MAX_PATH] = "";
        LoadStringA(m_hModule, nID, sz, sizeof(sz));
        return sz;
    }

private:
    HMODULE m_hModule;
};

} // namespace

CLanguage::CLanguage(CCfgData* pCfgData, CWnd* pParentWnd)
    : CCfgPage(pCfgData, g_pcLanguage, pParentWnd), m_hWorker(nullptr), m_nMarkedItem(-1),
      m_nStoredItem(-1) {}

CLanguage::~CLanguage() = default;

void CLanguage::DoDataExchange(CDataExchange* pDX) {
    CCfgPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LANGUAGE_LIST, m_listLanguages);
    DDX_Control(pDX, IDC_LANGUAGE_PACKAGES, m_linkPackages);
}

BOOL CLanguage::OnInitDialog() {
    auto* pDlg = dynamic_cast<CCfgDlg*>(GetParent());
    CCfgTab::OnInitDialog();
    if (pDlg != nullptr)
        m_listLanguages.SetImageList(&pDlg->m_imageList, LVSIL_SMALL);

    RECT rc{};
    m_listLanguages.GetClientRect(&rc);
    const int nHalf = (rc.right - rc.left) / 2;
    m_listLanguages.InsertColumn(0, AfxLoadStringOrEmpty(IDS_LANGUAGE_COLUMN_NAME).c_str(),
                                 LVCFMT_LEFT, nHalf);
    m_listLanguages.InsertColumn(1, AfxLoadStringOrEmpty(IDS_LANGUAGE_COLUMN_HELP).c_str(),
                                 LVCFMT_LEFT, nHalf);
    m_listLanguages.ApplySkinColors();
    if (m_headerLanguages.SubclassHeader(m_listLanguages))
        m_headerLanguages.EnablePopupMenus(false);
    usiExtendedStyles(m_listLanguages.GetSafeHwnd(), kListStyles);
    m_linkPackages.SetClickAction(this, kMsgChangePackages);
    return FALSE;
}

void CLanguage::OnFirstShow() {
    // Finding the installed languages loads each one's module. Until the
    // list is filled nothing is marked, so Update stores nothing, as it does
    // when the mark has not moved.
    FillLanguages();
}

DWORD CLanguage::Update() {
    if (m_nMarkedItem == m_nStoredItem || m_nMarkedItem == -1)
        return 0;
    CCfgLock lock(*m_pCfgData);
    if (!lock.Acquired())
        return CFP_E_FAILED;
    m_pCfgData->m_pSettings->wEngine =
        static_cast<WORD>(m_listLanguages.GetItemData(m_nMarkedItem));
    return 0;
}

void CLanguage::OnSkinApplied() {
    CCfgPage::OnSkinApplied();
    UnSkin(IDC_LANGUAGE_PACKAGES);
}

void CLanguage::FillLanguages() {
    m_listLanguages.DeleteAllItems();
    m_nMarkedItem = -1;
    m_nStoredItem = -1;
    for (WORD wLanguage : kLanguages)
        AddLanguage(wLanguage);
}

void CLanguage::AddLanguage(WORD wLanguage) {
    char szFolder[MAX_PATH];
    basCreateLanguagePath(wLanguage, szFolder, sizeof(szFolder));
    char szPath[MAX_PATH];
    basCreatePath(szFolder, "Lang.dll", szPath, sizeof(szPath));
    CLanguageModule module(szPath);
    if (module.Handle() == nullptr)
        return;
    const std::string name = module.String(IDS_LANGUAGE_NAME);

    // The lock only for the one look at the record, never while a module loads.
    bool bMarked = false;
    {
        CCfgLock lock(*m_pCfgData);
        if (lock.Acquired())
            bMarked = m_pCfgData->m_pSettings->wEngine == wLanguage;
    }
    const int nItem =
        m_listLanguages.InsertItem(LVIF_TEXT | LVIF_IMAGE, m_listLanguages.GetItemCount(),
                                   name.c_str(), 0, 0, bMarked ? kMarkImage : kNoImage, 0);
    if (nItem < 0)
        return;
    m_listLanguages.SetItemData(nItem, wLanguage);
    if (bMarked) {
        m_nStoredItem = nItem;
        m_nMarkedItem = nItem;
    }
    char szHelp[MAX_PATH];
    basCreatePath(szFolder, "Help\\Help.chm", szHelp, sizeof(szHelp));
    const bool bHelp = GetFileAttributesA(szHelp) != INVALID_FILE_ATTRIBUTES;
    m_listLanguages.SetItemText(nItem, 1,
                                module.String(bHelp ? IDS_HELP_INSTALLED : IDS_HELP_NONE).c_str());
}

void CLanguage::MarkSelectedItem() {
    int nFound = -1;
    const int nCount = m_listLanguages.GetItemCount();
    for (int i = 0; i < nCount && nFound < 0; ++i)
        if (m_listLanguages.GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED) != 0)
            nFound = i;
    if (nFound == m_nMarkedItem)
        return;
    if (m_nMarkedItem >= 0)
        m_listLanguages.SetItem(m_nMarkedItem, 0, LVIF_IMAGE, nullptr, kNoImage, 0, 0, 0);
    m_nMarkedItem = nFound;
    if (nFound >= 0)
        m_listLanguages.SetItem(nFound, 0, LVIF_IMAGE, nullptr, kMarkImage, 0, 0, 0);
}

void CLanguage::OnLanguageClick(NMHDR*, LRESULT* pResult) {
    MarkSelectedItem();
    *pResult = 0;
}

void CLanguage::OnLanguageDblClk(NMHDR*, LRESULT* pResult) {
    MarkSelectedItem();
    *pResult = 0;
}

void CLanguage::OnLanguageKeyDown(NMHDR* pNMHDR, LRESULT* pResult) {
    if (reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey == VK_SPACE)
        MarkSelectedItem();
    *pResult = 0;
}

LRESULT CLanguage::OnChangePackages(WPARAM, LPARAM) {
    m_hWorker = CreateThread(nullptr, 0, &ChangePackagesWorker, GetSafeHwnd(), 0, nullptr);
    if (m_hWorker != nullptr) {
        // No control of the dialog or of any page takes input until the
        // worker has reported back.
        if (CWnd* pDlg = GetParent())
            pDlg->EnableWindow(FALSE);
    } else {
        PostMessage(kMsgPackagesChanged, GetLastError(), 0);
    }
    return 0;
}

LRESULT CLanguage::OnPackagesChanged(WPARAM wParam, LPARAM) {
    if (CWnd* pDlg = GetParent())
        pDlg->EnableWindow(TRUE);
    // The worker has posted its last word; it ends at once.
    if (m_hWorker != nullptr) {
        basStopThread(m_hWorker);
        m_hWorker = nullptr;
    }
    const DWORD dwCode = static_cast<DWORD>(wParam);
    if (dwCode == 0)
        FillLanguages();
    else
        usiErrorMessage(1, dwCode, IDS_ERR_PACKAGES, "", GetSafeHwnd(), -1);
    return 0;
}

void CLanguage::OnDestroy() {
    // A worker still running is stopped, and waited for, before the page goes:
    // it runs the page's code and reports to the page's window.
    if (m_hWorker != nullptr) {
        basStopThread(m_hWorker);
        m_hWorker = nullptr;
    }
    CCfgTab::OnDestroy();
}

// On the worker thread: it knows the page by its window handle alone, and a
// handle that is gone takes no message.
DWORD CLanguage::ChangePackagesWorker(LPVOID pParam) {
    const HWND hPage = static_cast<HWND>(pParam);
    const DWORD dwCode = CallSetupProcedure<PFN_SETIFACE_CHANGE_PACKAGES>(
        "Setup\\setiface.dll", "setifaceChangePackages", kWorkerFailed,
        [](PFN_SETIFACE_CHANGE_PACKAGES pfn) {
            DWORD dwChanges = 0;
            pfn(nullptr, 0, 0, &dwChanges);
        });
    ::PostMessage(hPage, kMsgPackagesChanged, dwCode, 0);
    return dwCode;
}

BEGIN_MESSAGE_MAP(CLanguage, CCfgPage)
ON_WM_DESTROY()
ON_NOTIFY(NM_DBLCLK, IDC_LANGUAGE_LIST, &CLanguage::OnLanguageDblClk)
ON_NOTIFY(NM_CLICK, IDC_LANGUAGE_LIST, &CLanguage::OnLanguageClick)
ON_NOTIFY(LVN_KEYDOWN, IDC_LANGUAGE_LIST, &CLanguage::OnLanguageKeyDown)
ON_MESSAGE(CLanguage::kMsgChangePackages, &CLanguage::OnChangePackages)
ON_MESSAGE(CLanguage::kMsgPackagesChanged, &CLanguage::OnPackagesChanged)
END_MESSAGE_MAP()

/*
 * Fills a list control with the entries of szExclude, lets the user change them in place and
 * writes them back as one text. The control's items are the working copy: the buttons, keys and
 * label edits change only them, and the settings record is written in Update alone. Stored,
 * browsed and typed entries all become items whose text is in column 0, which is the only thing
 * Update reads back. Adding, removing, ending an edit and item changes each finish with
 * UpdateRemoveButton, so the button follows the selection.
 */
#include "Exclude.h"

#include "ExcludeEntries.h"

#include <CfgData.h>
#include <CfgDlg.h>
#include <CfgLock.h>
#include <base/kivBase.h>
#include <cfgp/CfgResource.h>
#include <framework/Edit.h>
#include <framework/Resources.h>
#include <framework/WaitCursor.h>
#include <task/kivTask.h>
#include <ui/kivUInt.h>
#include <win32/FileInfo.h>
#include <win32/MbcsText.h>

#include <cstring>
#include <string>

namespace {

// LVS_EX_FULLROWSELECT.
const DWORD kListStyles = 0x20;

} // namespace

BEGIN_MESSAGE_MAP(CExclude, CCfgPage)
ON_BN_CLICKED(IDC_EXCLUDE_ADD, &CExclude::OnAddArea)
ON_BN_CLICKED(IDC_EXCLUDE_REMOVE, &CExclude::OnRemoveAreas)
ON_BN_CLICKED(IDC_EXCLUDE_BROWSE, &CExclude::OnBrowseAreas)
ON_NOTIFY(LVN_KEYDOWN, IDC_EXCLUDE_LIST, &CExclude::OnAreaKeyDown)
ON_NOTIFY(LVN_BEGINLABELEDIT, IDC_EXCLUDE_LIST, &CExclude::OnAreaBeginEdit)
ON_NOTIFY(LVN_ENDLABELEDIT, IDC_EXCLUDE_LIST, &CExclude::OnAreaEndEdit)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_EXCLUDE_LIST, &CExclude::OnAreaChanged)
END_MESSAGE_MAP()

CExclude::CExclude(CCfgData* pCfgData, CWnd* pParentWnd)
    : CCfgPage(pCfgData, g_pcExclude, pParentWnd) {}

CExclude::~CExclude() = default;

void CExclude::DoDataExchange(CDataExchange* pDX) {
    CCfgPage::DoDataExchange(pDX);
    // Until this has bound the member to the dialog's control, the calls on m_listAreas have no
    // window to work on.
    DDX_Control(pDX, IDC_EXCLUDE_LIST, m_listAreas);
}

BOOL CExclude::OnInitDialog() {
    auto* pDlg = dynamic_cast<CCfgDlg*>(GetParent());
    CCfgTab::OnInitDialog();
    // With a parent that is not a CCfgDlg the cast gives null, and the list simply goes without
    // images.
    if (pDlg != nullptr)
        m_listAreas.SetImageList(&pDlg->m_imageList, LVSIL_SMALL);
    usiExtendedStyles(m_listAreas.GetSafeHwnd(), kListStyles);
    RECT rc{};
    m_listAreas.GetClientRect(&rc);
    m_listAreas.InsertColumn(0, "", LVCFMT_LEFT, rc.right - rc.left);
    for (const std::string& entry : SplitExcludeEntries(m_pCfgData->m_pSettings->szExclude))
        AddArea(entry.c_str());
    UpdateRemoveButton();
    return FALSE;
}

DWORD CExclude::Update() {
    std::vector<std::string> entries;
    const int nCount = m_listAreas.GetItemCount();
    for (int i = 0; i < nCount; ++i)
        entries.push_back(m_listAreas.GetItemText(i, 0));
    // The text is built before the lock is taken, so the lock covers only the copy into the
    // record.
    const std::string text = JoinExcludeEntries(entries);
    CCfgLock lock(*m_pCfgData);
    if (!lock.Acquired())
        return CFP_E_FAILED;
    // Cut between characters, never inside one.
    mbcs::CopyCut(text, m_pCfgData->m_pSettings->szExclude, CFP_LIST_SIZE);
    return 0;
}

void CExclude::AddArea(LPCSTR pszText) {
    m_listAreas.InsertItem(m_listAreas.GetItemCount(), pszText);
}

void CExclude::UpdateRemoveButton() {
    if (CWnd* pRemove = GetDlgItem(IDC_EXCLUDE_REMOVE))
        pRemove->EnableWindow(m_listAreas.GetNextItem(-1, LVNI_SELECTED) >= 0);
}

void CExclude::OnAddArea() {
    std::string text;
    AfxLoadString(IDS_EXCLUDE_NEWAREA, text);
    // Index -1 addresses every item, so this clears the whole selection.
    m_listAreas.SetItemState(-1, 0, LVIS_SELECTED);
    // A list view opens a label editor only while it has the focus, so this has to come before
    // EditLabel.
    m_listAreas.SetFocus();
    const int nItem = m_listAreas.InsertItem(LVIF_TEXT | LVIF_IMAGE, m_listAreas.GetItemCount(),
                                             text.c_str(), 0, 0, 0, 0);
    if (nItem >= 0) {
        m_listAreas.SetItemData(nItem, 0);
        m_listAreas.EditLabel(nItem);
    }
    UpdateRemoveButton();
}

void CExclude::OnRemoveAreas() {
    int nLastDeleted = -1;
    // The search restarts from -1 each time because a deletion moves the later items up by one.
    // With items 0 to 4 and 1 and 3 selected, item 1 goes first, the old 3 is then found at 2 and
    // goes too. Three items remain and nLastDeleted is 2, so the old item 4, now at 2, gets the
    // selection. Had the last item been deleted, the new last one would get it.
    for (;;) {
        const int nItem = m_listAreas.GetNextItem(-1, LVNI_SELECTED);
        if (nItem < 0 || !m_listAreas.DeleteItem(nItem))
            break;
        nLastDeleted = nItem;
    }
    if (nLastDeleted >= 0) {
        const int nCount = m_listAreas.GetItemCount();
        if (nCount > 0) {
            const int nSelect = nLastDeleted < nCount ? nLastDeleted : nCount - 1;
            m_listAreas.SetItemState(nSelect, LVIS_SELECTED, LVIS_SELECTED);
        }
    }
    UpdateRemoveButton();
}

void CExclude::OnBrowseAreas() {
    CWaitCursor wait;
    TSK_AREA* pAreas = nullptr;
    DWORD dwResult = tskBrowseForScanAreas(GetSafeHwnd(), &pAreas);
    if (dwResult == 0) {
        dwResult = AddBrowsedAreas(pAreas);
        // The browser's areas are released here whether or not all of them could be added.
        tskFreeAreas(&pAreas);
    }
    if (dwResult != 0 && dwResult != CFP_E_CANCELLED)
        usiErrorMessage(1, dwResult, IDS_ERR_EXCLUDE_BROWSE, "", GetSafeHwnd(), -1);
}

DWORD CExclude::AddBrowsedAreas(const TSK_AREA* pAreas) {
    LPSTR pszBuffer = nullptr;
    DWORD dwSize = 0;
    DWORD dwResult = 0;
    for (const TSK_AREA* pArea = pAreas; pArea != nullptr; pArea = pArea->pNext) {
        // The text, "/" and "*" and the terminator.
        const std::size_t nLength = std::strlen(pArea->szArea);
        // One buffer serves all areas and is freed once after the loop, also after a failure.
        // Areas added before the failure stay in the list.
        dwResult = basAdjustBuffer(&pszBuffer, &dwSize, static_cast<DWORD>(nLength + 3));
        if (dwResult != 0)
            break;
        std::memcpy(pszBuffer, pArea->szArea, nLength + 1);
        // The attributes are asked for the bare path, before a pattern is appended. A file, or a
        // text whose attributes cannot be read, is added unchanged.
        const DWORD dwAttributes = GetFileAttributesA(pszBuffer);
        if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
            AppendFolderPattern(pszBuffer);
        AddArea(pszBuffer);
    }
    basFreeBuffer(&pszBuffer, &dwSize);
    return dwResult;
}

void CExclude::OnAreaKeyDown(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* pKey = reinterpret_cast<const NMLVKEYDOWN*>(pNMHDR);
    if (pKey->wVKey == VK_INSERT) {
        // A non-negative key state means that Ctrl is up; Ctrl+Insert adds nothing.
        if (GetKeyState(VK_CONTROL) >= 0)
            OnAddArea();
    } else if (pKey->wVKey == VK_DELETE) {
        OnRemoveAreas();
    }
    *pResult = 0;
}

void CExclude::OnAreaBeginEdit(NMHDR*, LRESULT* pResult) {
    if (CEdit* pEdit = m_listAreas.GetEditControl())
        basAutoComplete(pEdit->GetSafeHwnd(), BAS_AUTOCOMPLETE_FILES);
    *pResult = 0;
}

void CExclude::OnAreaEndEdit(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* pInfo = reinterpret_cast<const NMLVDISPINFO*>(pNMHDR);
    // A cancelled edit delivers a null text, and the item keeps the one it had. The result 0 tells
    // the list view not to take over the new label, so the handler has to set it itself.
    if (pInfo->item.pszText != nullptr && pInfo->item.iItem != -1)
        m_listAreas.SetItemText(pInfo->item.iItem, 0, pInfo->item.pszText);
    UpdateRemoveButton();
    *pResult = 0;
}

void CExclude::OnAreaChanged(NMHDR*, LRESULT* pResult) {
    UpdateRemoveButton();
    *pResult = 0;
}

/*
 * Shows the two language lists and turns the Install and Remove buttons into calls of
 * CLanguagePackages. Fill is the one way the lists are brought up to date: it reads both sets
 * anew, rebuilds both lists and then sets the buttons from the selection. OnInstall and OnRemove
 * follow the same path: take the selected ID and its name, make the change under a wait cursor,
 * report a failure or count the change, and call Fill so that the language is selected in the list
 * it now belongs to. An ID of 0 stands for no selection throughout.
 */
#include "CPackagesDialog.h"

#include "SetifaceText.h"

#include <setiface/SetifaceIds.h>

#include <framework/MessageBox.h>
#include <framework/WaitCursor.h>
#include <ui/kivUInt.h>

namespace {

// LVS_EX_FULLROWSELECT
const DWORD kListStyles = 0x20;
// The ID column's share of the list's width.
const int kIdColumnPercent = 25;
// Posted to the dialog itself to size the columns.
const UINT kSizeColumns = WM_APP + 0x50;

} // namespace

BEGIN_MESSAGE_MAP(CPackagesDialog, CTarvoDlg)
ON_BN_CLICKED(IDC_SETIFACE_INSTALL, &CPackagesDialog::OnInstall)
ON_BN_CLICKED(IDC_SETIFACE_REMOVE, &CPackagesDialog::OnRemove)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_SETIFACE_INSTALLED, &CPackagesDialog::OnSelectionChanged)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_SETIFACE_AVAILABLE, &CPackagesDialog::OnSelectionChanged)
ON_MESSAGE(kSizeColumns, &CPackagesDialog::OnSizeColumns)
END_MESSAGE_MAP()

CPackagesDialog::CPackagesDialog(CWnd* pParentWnd, WORD wShown)
    : CTarvoDlg(IDD_SETIFACE_PACKAGES, pParentWnd), m_wShown(wShown) {}

void CPackagesDialog::DoDataExchange(CDataExchange* pDX) {
    CTarvoDlg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SETIFACE_INSTALLED, m_listInstalled);
    DDX_Control(pDX, IDC_SETIFACE_AVAILABLE, m_listAvailable);
}

BOOL CPackagesDialog::OnInitDialog() {
    // The base call has to come first: it runs DoDataExchange, which attaches the list members to
    // their controls. The columns must exist before Fill sets the text of column 1.
    CTarvoDlg::OnInitDialog();
    const std::string language = SetifaceText(IDS_SETIFACE_COLUMN_LANGUAGE);
    const std::string id = SetifaceText(IDS_SETIFACE_COLUMN_ID);
    for (CListCtrl* pList : {&m_listInstalled, &m_listAvailable}) {
        usiExtendedStyles(pList->GetSafeHwnd(), kListStyles);
        pList->InsertColumn(0, language.c_str(), LVCFMT_LEFT);
        pList->InsertColumn(1, id.c_str(), LVCFMT_LEFT);
    }
    Fill(0, 0);
    // The lists have their final size once the dialog is shown.
    PostMessage(kSizeColumns);
    return TRUE;
}

LRESULT CPackagesDialog::OnSizeColumns(WPARAM, LPARAM) {
    for (CListCtrl* pList : {&m_listInstalled, &m_listAvailable}) {
        RECT rc{};
        pList->GetClientRect(&rc);
        const int nWidth = rc.right - rc.left;
        const int nIdWidth = nWidth * kIdColumnPercent / 100;
        // The name column takes what the ID column leaves, so rounding loses no pixel: a client
        // width of 401 gives 401 * 25 / 100 = 100 for the ID and 301 for the name.
        pList->SetColumnWidth(0, nWidth - nIdWidth);
        pList->SetColumnWidth(1, nIdWidth);
    }
    return 0;
}

void CPackagesDialog::Fill(WORD wSelectInstalled, WORD wSelectAvailable) {
    // Both vectors are replaced before either list is filled, because NameOf searches the two of
    // them for each row.
    m_installed = CLanguagePackages::Installed();
    m_available = CLanguagePackages::Available();
    FillList(m_listInstalled, m_installed, wSelectInstalled);
    FillList(m_listAvailable, m_available, wSelectAvailable);
    // Rebuilding the lists changes the selection, so the buttons are set again last.
    EnableButtons();
}

void CPackagesDialog::FillList(CListCtrl& list, const std::vector<SLanguage>& languages,
                               WORD wSelect) {
    list.DeleteAllItems();
    for (const SLanguage& language : languages) {
        const int nItem = list.InsertItem(list.GetItemCount(), NameOf(language.wId).c_str());
        if (nItem < 0)
            continue;
        list.SetItemText(nItem, 1, std::to_string(language.wId).c_str());
        // SelectedLanguage reads the ID back from the row's data, not from the text shown.
        list.SetItemData(nItem, language.wId);
        if (language.wId == wSelect)
            list.SetItemState(nItem, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

// The first entry with this ID and a name that is not empty wins. A language without a name, or an
// ID in neither vector, gets a text made from its number.
std::string CPackagesDialog::NameOf(WORD wId) const {
    for (const auto* pList : {&m_installed, &m_available}) {
        for (const SLanguage& language : *pList) {
            if (language.wId == wId && !language.name.empty())
                return language.name;
        }
    }
    return SetifaceText(IDS_SETIFACE_UNNAMED, {std::to_string(wId)});
}

WORD CPackagesDialog::SelectedLanguage(const CListCtrl& list) const {
    const int nItem = list.GetNextItem(-1, LVNI_SELECTED);
    return nItem < 0 ? 0 : static_cast<WORD>(list.GetItemData(nItem));
}

void CPackagesDialog::EnableButtons() {
    if (CWnd* pRemove = GetDlgItem(IDC_SETIFACE_REMOVE))
        pRemove->EnableWindow(SelectedLanguage(m_listInstalled) != 0);
    if (CWnd* pInstall = GetDlgItem(IDC_SETIFACE_INSTALL))
        pInstall->EnableWindow(SelectedLanguage(m_listAvailable) != 0);
}

void CPackagesDialog::OnSelectionChanged(NMHDR*, LRESULT* pResult) {
    EnableButtons();
    *pResult = 0;
}

void CPackagesDialog::ShowStatus(const std::string& text) {
    SetDlgItemText(IDC_SETIFACE_STATUS, text.c_str());
}

void CPackagesDialog::OnInstall() {
    const WORD wId = SelectedLanguage(m_listAvailable);
    if (wId == 0)
        return;
    const std::string name = NameOf(wId);
    DWORD dwCode = 0;
    {
        // The inner block ends the wait cursor before a message box can appear.
        CWaitCursor wait;
        dwCode = CLanguagePackages::Install(wId);
    }
    if (dwCode != 0) {
        // Clears what an earlier change reported, so that it does not stand beside this error.
        ShowStatus("");
        usiErrorMessage(USI_KIND_ERROR, dwCode, IDS_SETIFACE_INSTALL_FAILED, name.c_str(), m_hWnd,
                        -1);
        // The folders are read again even after a failure, as they may have changed; the package
        // is selected for another try if it is still offered.
        Fill(0, wId);
        return;
    }
    ++m_dwChanges;
    Fill(wId, 0);
    ShowStatus(SetifaceText(IDS_SETIFACE_INSTALLED, {name}));
}

void CPackagesDialog::OnRemove() {
    const WORD wId = SelectedLanguage(m_listInstalled);
    if (wId == 0)
        return;
    // Taken now, because a language removed without a package is in neither vector after the next
    // Fill, and NameOf would then give only the numbered text.
    const std::string name = NameOf(wId);
    // The two refusals are explained before any work is done. NotInstalled goes on to Remove,
    // whose ERROR_FILE_NOT_FOUND is shown as an error, and the Fill after it drops the stale row.
    switch (CLanguagePackages::CanRemove(wId, m_wShown)) {
    case CLanguagePackages::ERemoval::English:
        usiMessage(USI_KIND_WARNING, SetifaceText(IDS_SETIFACE_KEEP_ENGLISH).c_str(), m_hWnd, -1);
        return;
    case CLanguagePackages::ERemoval::Shown:
        usiMessage(USI_KIND_WARNING, SetifaceText(IDS_SETIFACE_KEEP_SHOWN, {name}).c_str(), m_hWnd,
                   -1);
        return;
    case CLanguagePackages::ERemoval::NotInstalled:
    case CLanguagePackages::ERemoval::Allowed:
        break;
    }
    if (!CLanguagePackages::HasPackage(wId)) {
        const std::string question = SetifaceText(IDS_SETIFACE_NO_PACKAGE, {name});
        std::string caption;
        GetWindowText(caption);
        // No is the default button, and any answer but Yes leaves the language in place.
        if (MessageBoxA(m_hWnd, question.c_str(), caption.c_str(),
                        MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return;
    }
    DWORD dwCode = 0;
    {
        CWaitCursor wait;
        dwCode = CLanguagePackages::Remove(wId, m_wShown);
    }
    if (dwCode != 0) {
        ShowStatus("");
        usiErrorMessage(USI_KIND_ERROR, dwCode, IDS_SETIFACE_REMOVE_FAILED, name.c_str(), m_hWnd,
                        -1);
        Fill(wId, 0);
        return;
    }
    ++m_dwChanges;
    // If a package exists, the language turns up in the right-hand list and is selected there, so
    // Install can bring it straight back; otherwise nothing is selected.
    Fill(0, wId);
    ShowStatus(SetifaceText(IDS_SETIFACE_REMOVED, {name}));
}

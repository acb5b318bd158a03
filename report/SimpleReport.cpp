/*
 * Fills the page's controls from the report fields of the shared settings record and writes them
 * back when Update runs; until then clicks and browsing change only the controls. Whether a report
 * is written has no flag of its own: the report counts as on when a format bit is set in dwFlags3.
 * The report box governs the other controls, and the name's edit and browse button also depend on
 * the choice between default and own name. OnInitDialog therefore sets the boxes first and runs
 * the click handler last.
 */
#include "SimpleReport.h"

#include <CfgData.h>
#include <base/kivBase.h>
#include <cfgp/CfgResource.h>
#include <framework/Exceptions.h>
#include <framework/FileDialog.h>
#include <framework/Resources.h>
#include <ui/kivUInt.h>
#include <win32/Mbcs.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Ties a check box to its bit in dwFlags3. OnInitDialog and Update walk the same table, so loading
// and storing cannot disagree; a new box also needs an entry in kReportControls to follow the
// report box.
struct CRecordBox {
    int nID;
    DWORD dwBit;
};

// The record boxes, in the order the page fills and reads them.
const CRecordBox kRecordBoxes[] = {
    {IDC_REPORT_START, CFP_F3_RECORD_START},
    {IDC_REPORT_STOP, CFP_F3_RECORD_STOP},
    {IDC_REPORT_OK, CFP_F3_RECORD_OK},
    {IDC_REPORT_HARDERRORS, CFP_F3_RECORD_HARD_ERRORS},
    {IDC_REPORT_SOFTERRORS, CFP_F3_RECORD_SOFT_ERRORS},
    {IDC_REPORT_SKIPPED, CFP_F3_RECORD_SKIPPED},
    {IDC_REPORT_INFECTED, CFP_F3_RECORD_INFECTED},
};

// The controls that follow the report box, in the order they are switched.
const int kReportControls[] = {
    IDC_REPORT_DEFAULTNAME, IDC_REPORT_OWNNAME, IDC_REPORT_START,      IDC_REPORT_STOP,
    IDC_REPORT_INFECTED,    IDC_REPORT_SKIPPED, IDC_REPORT_HARDERRORS, IDC_REPORT_SOFTERRORS,
    IDC_REPORT_OK,          IDC_REPORT_TXT,     IDC_REPORT_XML,        IDC_REPORT_OVERWRITE,
};

// Serves both to read the format and to clear it. With neither bit set the report is off.
const DWORD kFormatBits = CFP_F3_REPORT_TXT | CFP_F3_REPORT_XML;
// The stored name of the default report file.
const char kDefaultName[] = "*";
const char kDefaultExtension[] = "rpt";

} // namespace

IMPLEMENT_DYNAMIC(CSimpleReport, CCfgTab)

BEGIN_MESSAGE_MAP(CSimpleReport, CCfgPage)
ON_BN_CLICKED(IDC_REPORT_ON, &CSimpleReport::OnReportClicked)
ON_BN_CLICKED(IDC_REPORT_DEFAULTNAME, &CSimpleReport::OnDefaultName)
ON_BN_CLICKED(IDC_REPORT_OWNNAME, &CSimpleReport::OnOwnName)
ON_BN_CLICKED(IDC_REPORT_BROWSE, &CSimpleReport::OnBrowseReport)
END_MESSAGE_MAP()

CSimpleReport::CSimpleReport(CCfgData* pCfgData, CWnd* pParentWnd)
    : CCfgPage(pCfgData, g_pcSimpleReport, pParentWnd) {}

CSimpleReport::~CSimpleReport() = default;

BOOL CSimpleReport::OnInitDialog() {
    CCfgTab::OnInitDialog();
    const CFP_SETTINGS& settings = *m_pCfgData->m_pSettings;

    // The record holds only "*" for the default file, so the edit shows the folder from the base
    // library instead, or stays empty when that returns null. This text is for display; Update
    // stores "*" again while the default button is checked.
    if (lstrcmpiA(settings.szReportName, kDefaultName) == 0) {
        const LPCSTR pszFolder = fsGetTarvoReportPath();
        SetDlgItemText(IDC_REPORT_NAME, pszFolder != nullptr ? pszFolder : "");
        CheckRadioButton(IDC_REPORT_DEFAULTNAME, IDC_REPORT_OWNNAME, IDC_REPORT_DEFAULTNAME);
    } else {
        SetDlgItemText(IDC_REPORT_NAME, settings.szReportName);
        CheckRadioButton(IDC_REPORT_DEFAULTNAME, IDC_REPORT_OWNNAME, IDC_REPORT_OWNNAME);
        EnableNameControls(true);
    }

    switch (settings.dwFlags3 & kFormatBits) {
    // The report is off, but TXT is still preselected. Otherwise switching the report on would
    // leave both formats unchecked, and Update would take that as XML.
    case 0:
        CheckDlgButton(IDC_REPORT_TXT, BST_CHECKED);
        break;
    case CFP_F3_REPORT_TXT:
        CheckDlgButton(IDC_REPORT_ON, BST_CHECKED);
        CheckDlgButton(IDC_REPORT_TXT, BST_CHECKED);
        break;
    case CFP_F3_REPORT_XML:
        CheckDlgButton(IDC_REPORT_ON, BST_CHECKED);
        CheckDlgButton(IDC_REPORT_XML, BST_CHECKED);
        break;
    default: // both: no format the page can show
        break;
    }

    for (const CRecordBox& box : kRecordBoxes)
        if (settings.dwFlags3 & box.dwBit)
            CheckDlgButton(box.nID, BST_CHECKED);
    if (settings.dwFlags3 & CFP_F3_OVERWRITE_REPORT)
        CheckDlgItem(IDC_REPORT_OVERWRITE, BST_CHECKED);

    // Checking boxes from code raises no click, so the handler is called directly. It must come
    // after the boxes are set, since it reads them, and it disables the name controls enabled
    // above when the report is off.
    OnReportClicked();
    return TRUE;
}

void CSimpleReport::OnFirstShow() {
    // The completion of the name reacts to typing only; it is attached once
    // the page can be typed into.
    if (CWnd* pName = GetDlgItem(IDC_REPORT_NAME))
        basAutoComplete(pName->GetSafeHwnd(), BAS_AUTOCOMPLETE_FILES);
}

// Edits dwFlags3 in place through a reference, so bits that belong to other settings survive.
DWORD CSimpleReport::Update() {
    CFP_SETTINGS& settings = *m_pCfgData->m_pSettings;
    DWORD& dwFlags3 = settings.dwFlags3;
    // Clearing the format comes before the test of the report box, because a missing format is how
    // "off" is stored. The early return then leaves the name, the record bits and the overwrite
    // bit as loaded.
    dwFlags3 &= ~kFormatBits;
    if (IsDlgButtonChecked(IDC_REPORT_ON) != BST_CHECKED)
        return 0;
    dwFlags3 |=
        IsDlgButtonChecked(IDC_REPORT_TXT) == BST_CHECKED ? CFP_F3_REPORT_TXT : CFP_F3_REPORT_XML;
    // An own name is cut to fit the record's buffer of CFP_TEXT_SIZE. A typed "*" is stored as it
    // stands and loads as the default name next time.
    if (IsDlgButtonChecked(IDC_REPORT_DEFAULTNAME) == BST_CHECKED)
        std::strcpy(settings.szReportName, kDefaultName);
    else
        GetDlgItemText(IDC_REPORT_NAME, settings.szReportName, CFP_TEXT_SIZE);

    // Unchecked boxes have to clear their bits explicitly, since dwFlags3 still holds the loaded
    // values.
    for (const CRecordBox& box : kRecordBoxes) {
        if (IsDlgButtonChecked(box.nID) == BST_CHECKED)
            dwFlags3 |= box.dwBit;
        else
            dwFlags3 &= ~box.dwBit;
    }
    if (IsDlgButtonChecked(IDC_REPORT_OVERWRITE) == BST_CHECKED)
        dwFlags3 |= CFP_F3_OVERWRITE_REPORT;
    else
        dwFlags3 &= ~CFP_F3_OVERWRITE_REPORT;
    return 0;
}

void CSimpleReport::OnReportClicked() {
    const bool bOn = IsDlgButtonChecked(IDC_REPORT_ON) == BST_CHECKED;
    for (int nID : kReportControls)
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bOn);
    // The name controls need two conditions: with the report on and the default name chosen, the
    // radio buttons are enabled but the edit and the browse button stay disabled.
    const bool bName = bOn && IsDlgButtonChecked(IDC_REPORT_DEFAULTNAME) != BST_CHECKED;
    for (int nID : {IDC_REPORT_NAME, IDC_REPORT_BROWSE})
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bName);
    RedrawOnDialog(this);
}

// Leaves the edit's text alone, so a path typed earlier is still there if the user switches back
// to the own name.
void CSimpleReport::OnDefaultName() {
    EnableNameControls(false);
}

void CSimpleReport::OnOwnName() {
    EnableNameControls(true);
}

void CSimpleReport::EnableNameControls(bool bOn) {
    for (int nID : {IDC_REPORT_NAME, IDC_REPORT_BROWSE})
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bOn);
    if (CWnd* pArea = GetDlgItem(IDC_REPORT_NAMEAREA))
        RedrawOnDialog(pArea);
}

// Invalidates the parent's surface, not the control's own. The rectangle goes from screen to
// parent client coordinates, and UpdateWindow repaints at once instead of waiting for the next
// paint message. Without a parent nothing is done.
void CSimpleReport::RedrawOnDialog(CWnd* pWnd) {
    CWnd* pDialog = GetParent();
    if (pDialog == nullptr)
        return;
    RECT rc{};
    pWnd->GetWindowRect(&rc);
    pDialog->ScreenToClient(&rc);
    pDialog->InvalidateRect(&rc, TRUE);
    pDialog->UpdateWindow();
}

void CSimpleReport::OnBrowseReport() {
    const DWORD dwResult = BrowseReport();
    // Cancelling is a normal outcome and stays silent; other failures are reported with the page
    // as owner.
    if (dwResult != 0 && dwResult != CFP_E_CANCELLED)
        usiErrorMessage(1, dwResult, IDS_ERR_REPORT_BROWSE, "", GetSafeHwnd(), -1);
}

DWORD CSimpleReport::BrowseReport() {
    std::string filter;
    AfxLoadString(IDS_REPORT_FILTER, filter);
    std::unique_ptr<CFileDialog> pDialog;
    try {
        pDialog = std::make_unique<CFileDialog>(
            TRUE, kDefaultExtension, m_pCfgData->m_pSettings->szReportName, OFN_OVERWRITEPROMPT,
            filter.c_str(), this, OPENFILENAME_SIZE_VERSION_400);
        // The chosen path goes only into the edit, so the record keeps its old name until Update.
        // Running out of memory becomes a return code here, while other exceptions pass on to the
        // caller.
        const INT_PTR nResult = pDialog->DoModal();
        if (nResult == IDOK) {
            SetDlgItemText(IDC_REPORT_NAME, pDialog->GetPathName().c_str());
            return 0;
        }
        return nResult == IDCANCEL ? CFP_E_CANCELLED : CFP_E_FAILED;
    } catch (const CMemoryException&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

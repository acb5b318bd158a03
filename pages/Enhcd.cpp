/*
 * Loads two display switches and the auto-delete setting into the page and stores them again, both
 * under the settings lock. Auto-delete is held twice, as a flag and as a number, and Update
 * changes the two together. The number field is enabled only while its check box is checked, at
 * first by OnInitDialog and after that by the click handler.
 */
#include "Enhcd.h"

#include "PageNumber.h"

#include <CfgData.h>
#include <CfgLock.h>
#include <cfgp/CfgResource.h>

namespace {

// The number is read and written through a 50-byte buffer.
const int kNumberChars = 49;

} // namespace

IMPLEMENT_DYNAMIC(CEnhcd, CCfgPage)

CEnhcd::CEnhcd(CCfgData* pCfgData, CWnd* pParentWnd) : CCfgPage(pCfgData, g_pcEnhcd, pParentWnd) {}

BOOL CEnhcd::OnInitDialog() {
    CCfgTab::OnInitDialog();
    CCfgLock lock(*m_pCfgData);
    if (!lock.Acquired())
        return TRUE;
    const CFP_SETTINGS& s = *m_pCfgData->m_pSettings;
    if (s.dwFlags1 & CFP_F1_SCROLL_RESULTS)
        CheckDlgButton(IDC_ENHANCED_SCROLL, BST_CHECKED);
    if (s.dwFlags2 & CFP_F2_SHOW_SPECIAL_TASKS)
        CheckDlgButton(IDC_ENHANCED_SPECIALTASKS, BST_CHECKED);
    if (s.dwFlags1 & CFP_F1_AUTO_DELETE) {
        // The number is shown only with the flag set: the -1 stored for auto-delete being off
        // would read 4294967295 as a DWORD.
        SetDlgItemText(IDC_ENHANCED_AUTODELETEDAYS,
                       UnsignedText(static_cast<DWORD>(s.nAutoDelete)).c_str());
        CheckDlgButton(IDC_ENHANCED_AUTODELETE, BST_CHECKED);
    } else if (CWnd* pDays = GetDlgItem(IDC_ENHANCED_AUTODELETEDAYS)) {
        pDays->EnableWindow(FALSE);
    }
    return TRUE;
}

DWORD CEnhcd::Update() {
    CCfgLock lock(*m_pCfgData);
    if (!lock.Acquired())
        return CFP_E_FAILED;
    CFP_SETTINGS& s = *m_pCfgData->m_pSettings;
    if (IsDlgButtonChecked(IDC_ENHANCED_SCROLL) == BST_CHECKED)
        s.dwFlags1 |= CFP_F1_SCROLL_RESULTS;
    else
        s.dwFlags1 &= ~CFP_F1_SCROLL_RESULTS;
    if (IsDlgButtonChecked(IDC_ENHANCED_SPECIALTASKS) == BST_CHECKED)
        s.dwFlags2 |= CFP_F2_SHOW_SPECIAL_TASKS;
    else
        s.dwFlags2 &= ~CFP_F2_SHOW_SPECIAL_TASKS;
    // The field is read only when the box is checked; otherwise its text is dropped and -1
    // replaces the old number.
    if (IsDlgButtonChecked(IDC_ENHANCED_AUTODELETE) == BST_CHECKED) {
        s.nAutoDelete =
            static_cast<INT>(ReadLeadingNumber(*this, IDC_ENHANCED_AUTODELETEDAYS, kNumberChars));
        s.dwFlags1 |= CFP_F1_AUTO_DELETE;
    } else {
        s.nAutoDelete = -1;
        s.dwFlags1 &= ~CFP_F1_AUTO_DELETE;
    }
    return 0;
}

// Changes only whether the field can be edited; the settings stay as they are until Update.
void CEnhcd::OnAutoDeleteClicked() {
    if (CWnd* pDays = GetDlgItem(IDC_ENHANCED_AUTODELETEDAYS))
        pDays->EnableWindow(IsDlgButtonChecked(IDC_ENHANCED_AUTODELETE) == BST_CHECKED);
}

BEGIN_MESSAGE_MAP(CEnhcd, CCfgPage)
ON_BN_CLICKED(IDC_ENHANCED_AUTODELETE, &CEnhcd::OnAutoDeleteClicked)
END_MESSAGE_MAP()

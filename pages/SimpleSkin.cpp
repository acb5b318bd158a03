/*
 * Shows and stores one bit of dwFlags3, the use of layered windows, through a single check box.
 * Loading and storing both work under the settings lock.
 */
#include "SimpleSkin.h"

#include <CfgData.h>
#include <CfgLock.h>
#include <base/kivBase.h>
#include <cfgp/CfgResource.h>

namespace {

// basIsOS: a desktop that cannot show layered windows.
const DWORD kNoLayeredWindows = 121;

} // namespace

CSimpleSkin::CSimpleSkin(CCfgData* pCfgData, CWnd* pParentWnd)
    : CCfgPage(pCfgData, g_pcSimpleSkin, pParentWnd) {}

BOOL CSimpleSkin::OnInitDialog() {
    CCfgTab::OnInitDialog();
    CCfgLock lock(*m_pCfgData);
    if (!lock.Acquired())
        return TRUE;
    // The system check comes first: where layered windows cannot be shown, the box is disabled and
    // the stored flag is not looked at.
    if (basIsOS(kNoLayeredWindows)) {
        if (CWnd* pBox = GetDlgItem(IDC_SIMPLESKIN_LAYERED))
            pBox->EnableWindow(FALSE);
    } else if (m_pCfgData->m_pSettings->dwFlags3 & CFP_F3_SKIN_USE_LAYERED_WINDOWS) {
        CheckDlgButton(IDC_SIMPLESKIN_LAYERED, BST_CHECKED);
    }
    return TRUE;
}

DWORD CSimpleSkin::Update() {
    CCfgLock lock(*m_pCfgData);
    if (!lock.Acquired())
        return CFP_E_FAILED;
    // A reference into the record; the other bits of the word are left alone.
    DWORD& dwFlags3 = m_pCfgData->m_pSettings->dwFlags3;
    if (IsDlgButtonChecked(IDC_SIMPLESKIN_LAYERED) == BST_CHECKED)
        dwFlags3 |= CFP_F3_SKIN_USE_LAYERED_WINDOWS;
    else
        dwFlags3 &= ~CFP_F3_SKIN_USE_LAYERED_WINDOWS;
    return 0;
}

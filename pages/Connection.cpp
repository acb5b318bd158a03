/*
 * Ties each check box to one bit of dwFlags1 through kBoxes, which OnInitDialog and Update both
 * walk, so that loading and storing use the same pairs.
 */
#include "Connection.h"

#include <CfgData.h>
#include <cfgp/CfgResource.h>

namespace {

struct CConnectionBox {
    int nID;
    DWORD dwFlag;
};

const CConnectionBox kBoxes[] = {
    {IDC_CONNECTION_RAS, CFP_F1_USE_RAS},
    {IDC_CONNECTION_ALWAYS, CFP_F1_ASSUME_ALWAYS_CONNECTED},
};

} // namespace

IMPLEMENT_DYNAMIC(CConnection, CCfgPage)

CConnection::CConnection(CCfgData* pCfgData, CWnd* pParentWnd)
    : CCfgPage(pCfgData, g_pcConnection, pParentWnd) {}

BOOL CConnection::OnInitDialog() {
    CCfgTab::OnInitDialog();
    const DWORD dwFlags1 = m_pCfgData->m_pSettings->dwFlags1;
    for (const CConnectionBox& box : kBoxes)
        if (dwFlags1 & box.dwFlag)
            CheckDlgButton(box.nID, BST_CHECKED);
    return TRUE;
}

// Sets or clears just the bits listed in kBoxes; the other bits of dwFlags1 share the word and
// must keep their values.
DWORD CConnection::Update() {
    DWORD& dwFlags1 = m_pCfgData->m_pSettings->dwFlags1;
    for (const CConnectionBox& box : kBoxes) {
        if (IsDlgButtonChecked(box.nID) == BST_CHECKED)
            dwFlags1 |= box.dwFlag;
        else
            dwFlags1 &= ~box.dwFlag;
    }
    return 0;
}

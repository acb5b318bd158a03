#include "General.h"

#include <CfgData.h>
#include <CfgLock.h>

namespace {

struct CGeneralBox {
    int nID;
    DWORD dwFlag;
};

// Control and dwFlags1 bit, in the order the page fills them.
const CGeneralBox kBoxes[] = {
    {1043, CFP_F1_SPLASH_TEST_MEMORY}, {1046, CFP_F1_CHECK_FLOPPIES},
    {1047, CFP_F1_CHECK_CDROM},        {1048, CFP_F1_CHECK_REMOVABLES},
    {1049, CFP_F1_QUICK_ENABLE_SKINS}, {1089, CFP_F1_QUICK_INFECTION_EXIT_APP},
    {1090, CFP_F1_QUICK_SHOW_RESULTS},
};

} // namespace

CGeneral::CGeneral(CCfgData* pCfgData, CWnd* pParentWnd)
    : CCfgPage(pCfgData, g_pcGeneral, pParentWnd) {}

BOOL CGeneral::OnInitDialog() {
    CCfgTab::OnInitDialog();
    CCfgLock lock(*m_pCfgData);
    if (!lock.Acquired())
        return TRUE;
    const DWORD dwFlags1 = m_pCfgData->m_pSettings->dwFlags1;
    for (const CGeneralBox& box : kBoxes)
        if (dwFlags1 & box.dwFlag)
            CheckDlgButton(box.nID, BST_CHECKED);
    return TRUE;
}

DWORD CGeneral::Update() {
    CCfgLock lock(*m_pCfgData);
    if (!lock.Acquired())
        return CFP_E_FAILED;
    DWORD& dwFlags1 = m_pCfgData->m_pSettings->dwFlags1;
    for (const CGeneralBox& box : kBoxes) {
        if (IsDlgButtonChecked(box.nID) == BST_CHECKED)
            dwFlags1 |= box.dwFlag;
        else
            dwFlags1 &= ~box.dwFlag;
    }
    return 0;
}

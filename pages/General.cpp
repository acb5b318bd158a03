/*
 * Shows seven bits of dwFlags1 as check boxes and writes them back. Both directions walk the table
 * kBoxes, so a row added there is both loaded and stored without further code. Each direction
 * holds the settings lock while it works on the flag word.
 */
#include "General.h"

#include <CfgData.h>
#include <CfgLock.h>
#include <cfgp/CfgResource.h>

namespace {

// Pairs a check box with the flag it stands for.
struct CGeneralBox {
    int nID;
    DWORD dwFlag;
};

// Control and dwFlags1 bit, in the order the page fills them.
const CGeneralBox kBoxes[] = {
    {IDC_GENERAL_TESTMEMORY, CFP_F1_SPLASH_TEST_MEMORY},
    {IDC_GENERAL_FLOPPIES, CFP_F1_CHECK_FLOPPIES},
    {IDC_GENERAL_CDROM, CFP_F1_CHECK_CDROM},
    {IDC_GENERAL_REMOVABLES, CFP_F1_CHECK_REMOVABLES},
    {IDC_GENERAL_SKINS, CFP_F1_QUICK_ENABLE_SKINS},
    {IDC_GENERAL_INFECTIONEXIT, CFP_F1_QUICK_INFECTION_EXIT_APP},
    {IDC_GENERAL_SHOWRESULTS, CFP_F1_QUICK_SHOW_RESULTS},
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
    // A reference, so each change goes straight into the record. Only the bits named in the table
    // are set or cleared; the others in the word keep their values.
    DWORD& dwFlags1 = m_pCfgData->m_pSettings->dwFlags1;
    for (const CGeneralBox& box : kBoxes) {
        if (IsDlgButtonChecked(box.nID) == BST_CHECKED)
            dwFlags1 |= box.dwFlag;
        else
            dwFlags1 &= ~box.dwFlag;
    }
    return 0;
}

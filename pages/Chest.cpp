/*
 * Shows the stored maximum send size in an edit field and puts the number parsed from that field
 * back into the settings on Update.
 */
#include "Chest.h"

#include "PageNumber.h"

#include <CfgData.h>
#include <CfgNumber.h>
#include <cfgp/CfgResource.h>

IMPLEMENT_DYNAMIC(CChest, CCfgPage)

CChest::CChest(CCfgData* pCfgData, CWnd* pParentWnd) : CCfgPage(pCfgData, g_pcChest, pParentWnd) {}

BOOL CChest::OnInitDialog() {
    CCfgTab::OnInitDialog();
    SetDlgItemText(IDC_CHEST_SENDSIZE,
                   UnsignedText(m_pCfgData->m_pSettings->dwMaximumSendSize).c_str());
    if (CWnd* pEdit = GetDlgItem(IDC_CHEST_SENDSIZE))
        pEdit->SetFocus();
    if (CWnd* pUnused = GetDlgItem(IDC_CHEST_HIDDEN))
        pUnused->ShowWindow(SW_HIDE);
    // FALSE keeps the focus set above; TRUE would let the dialog manager give it to the default
    // control.
    return FALSE;
}

DWORD CChest::Update() {
    std::string text;
    GetDlgItemText(IDC_CHEST_SENDSIZE, text);
    m_pCfgData->m_pSettings->dwMaximumSendSize = CfgLeadingNumber(text.c_str());
    return 0;
}

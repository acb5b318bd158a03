#include "Chest.h"

#include "PageNumber.h"

#include <CfgData.h>
#include <CfgNumber.h>

namespace {

const int kSendSize = 1169;
// Shown by the template on other pages of the product; never on this one.
const int kUnused = 1043;

} // namespace

IMPLEMENT_DYNAMIC(CChest, CCfgPage)

CChest::CChest(CCfgData* pCfgData, CWnd* pParentWnd) : CCfgPage(pCfgData, g_pcChest, pParentWnd) {}

BOOL CChest::OnInitDialog() {
    CCfgTab::OnInitDialog();
    SetDlgItemText(kSendSize, UnsignedText(m_pCfgData->m_pSettings->dwMaximumSendSize).c_str());
    if (CWnd* pEdit = GetDlgItem(kSendSize))
        pEdit->SetFocus();
    if (CWnd* pUnused = GetDlgItem(kUnused))
        pUnused->ShowWindow(SW_HIDE);
    return FALSE;
}

DWORD CChest::Update() {
    std::string text;
    GetDlgItemText(kSendSize, text);
    m_pCfgData->m_pSettings->dwMaximumSendSize = CfgLeadingNumber(text.c_str());
    return 0;
}

#include "TabProxy.h"

#include <CfgData.h>
#include <PageNumber.h>

namespace {

const int kAuto = 1128;
const int kManual = 1129;
const int kHttp = 1132;
const int kSocks4 = 1133;
const int kAddress = 1130;
const int kPort = 1131;
// The port is read from at most nine characters.
const int kPortChars = 9;

} // namespace

IMPLEMENT_DYNAMIC(CTabProxy, CCfgPage)

CTabProxy::CTabProxy(CCfgData* pCfgData, CWnd* pParentWnd)
    : CCfgPage(pCfgData, g_pcTabProxy, pParentWnd) {}

CTabProxy::~CTabProxy() = default;

BOOL CTabProxy::OnInitDialog() {
    CCfgTab::OnInitDialog();
    const CFP_SETTINGS& s = *m_pCfgData->m_pSettings;
    const bool bAutodetect = (s.dwFlags1 & CFP_F1_PROXY_AUTODETECT) != 0;
    EnableManualControls(bAutodetect);
    CheckRadioButton(kAuto, kManual, bAutodetect ? kAuto : kManual);
    CheckRadioButton(kHttp, kSocks4, (s.dwFlags1 & CFP_F1_PROXY_HTTP) ? kHttp : kSocks4);
    SetDlgItemText(kAddress, s.szProxyAddress);
    SetDlgItemText(kPort, UnsignedText(s.dwProxyPort).c_str());
    return FALSE;
}

DWORD CTabProxy::Update() {
    CFP_SETTINGS& s = *m_pCfgData->m_pSettings;
    if (IsDlgButtonChecked(kAuto) == BST_CHECKED) {
        s.dwFlags1 |= CFP_F1_PROXY_AUTODETECT;
        return 0;
    }
    s.dwFlags1 &= ~CFP_F1_PROXY_AUTODETECT;
    if (IsDlgButtonChecked(kHttp) == BST_CHECKED)
        s.dwFlags1 |= CFP_F1_PROXY_HTTP;
    else
        s.dwFlags1 &= ~CFP_F1_PROXY_HTTP;
    s.szProxyAddress[0] = '\0';
    GetDlgItemText(kAddress, s.szProxyAddress, CFP_TEXT_SIZE);
    s.dwProxyPort = ReadLeadingNumber(*this, kPort, kPortChars);
    return 0;
}

void CTabProxy::OnAutoProxy() {
    EnableManualControls(true);
}

void CTabProxy::OnManualProxy() {
    EnableManualControls(false);
}

void CTabProxy::EnableManualControls(bool bAutodetect) {
    for (int nID : {kHttp, kSocks4, kAddress, kPort})
        if (CWnd* pWnd = GetDlgItem(nID))
            pWnd->EnableWindow(!bAutodetect);
    CWnd* pDialog = GetParent();
    if (pDialog == nullptr)
        return;
    RECT rc{};
    GetWindowRect(&rc);
    pDialog->ScreenToClient(&rc);
    pDialog->InvalidateRect(&rc, TRUE);
    pDialog->UpdateWindow();
}

BEGIN_MESSAGE_MAP(CTabProxy, CCfgPage)
ON_COMMAND(kAuto, &CTabProxy::OnAutoProxy)
ON_COMMAND(kManual, &CTabProxy::OnManualProxy)
END_MESSAGE_MAP()

/*
 * Shows the proxy fields of the settings record and writes them back. OnInitDialog fills the
 * controls and Update copies them to the record. A click on the automatic or manual button only
 * switches the other controls on or off, so the record stays as it was until Update runs.
 */
#include "TabProxy.h"

#include <CfgData.h>
#include <PageNumber.h>
#include <cfgp/CfgResource.h>

namespace {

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
    CheckRadioButton(IDC_PROXY_AUTO, IDC_PROXY_MANUAL,
                     bAutodetect ? IDC_PROXY_AUTO : IDC_PROXY_MANUAL);
    // There is no bit for SOCKS4: a clear HTTP bit means it.
    CheckRadioButton(IDC_PROXY_HTTP, IDC_PROXY_SOCKS4,
                     (s.dwFlags1 & CFP_F1_PROXY_HTTP) ? IDC_PROXY_HTTP : IDC_PROXY_SOCKS4);
    SetDlgItemText(IDC_PROXY_ADDRESS, s.szProxyAddress);
    SetDlgItemText(IDC_PROXY_PORT, UnsignedText(s.dwProxyPort).c_str());
    return FALSE;
}

DWORD CTabProxy::Update() {
    CFP_SETTINGS& s = *m_pCfgData->m_pSettings;
    // The automatic choice returns early and leaves type, address and port in the record, so they
    // are shown again when the page is next filled from it.
    if (IsDlgButtonChecked(IDC_PROXY_AUTO) == BST_CHECKED) {
        s.dwFlags1 |= CFP_F1_PROXY_AUTODETECT;
        return 0;
    }
    s.dwFlags1 &= ~CFP_F1_PROXY_AUTODETECT;
    if (IsDlgButtonChecked(IDC_PROXY_HTTP) == BST_CHECKED)
        s.dwFlags1 |= CFP_F1_PROXY_HTTP;
    else
        s.dwFlags1 &= ~CFP_F1_PROXY_HTTP;
    s.szProxyAddress[0] = '\0';
    GetDlgItemText(IDC_PROXY_ADDRESS, s.szProxyAddress, CFP_TEXT_SIZE);
    s.dwProxyPort = ReadLeadingNumber(*this, IDC_PROXY_PORT, kPortChars);
    return 0;
}

void CTabProxy::OnAutoProxy() {
    EnableManualControls(true);
}

void CTabProxy::OnManualProxy() {
    EnableManualControls(false);
}

void CTabProxy::EnableManualControls(bool bAutodetect) {
    for (int nID : {IDC_PROXY_HTTP, IDC_PROXY_SOCKS4, IDC_PROXY_ADDRESS, IDC_PROXY_PORT})
        if (CWnd* pWnd = GetDlgItem(nID))
            pWnd->EnableWindow(!bAutodetect);
    CWnd* pDialog = GetParent();
    if (pDialog == nullptr)
        return;
    // The rectangle comes in screen coordinates and must be turned into the parent's, because it
    // is the parent that is repainted.
    RECT rc{};
    GetWindowRect(&rc);
    pDialog->ScreenToClient(&rc);
    pDialog->InvalidateRect(&rc, TRUE);
    pDialog->UpdateWindow();
}

BEGIN_MESSAGE_MAP(CTabProxy, CCfgPage)
ON_COMMAND(IDC_PROXY_AUTO, &CTabProxy::OnAutoProxy)
ON_COMMAND(IDC_PROXY_MANUAL, &CTabProxy::OnManualProxy)
END_MESSAGE_MAP()

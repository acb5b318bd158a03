#include "SMTP.h"

#include <CfgData.h>
#include <PageNumber.h>

#include <cstring>

namespace {

const int kServer = 1155;
const int kPort = 1131;
const int kFrom = 1157;
const int kLogin = 1184;
const int kUserName = 1049;
const int kPassword = 1156;
// The port is read from at most nine characters.
const int kPortChars = 9;

// The control's text, cut to fit the record's field (at most 259 bytes).
void ReadText(const CWnd& page, int nID, char (&field)[CFP_TEXT_SIZE]) {
    field[0] = '\0';
    page.GetDlgItemText(nID, field, CFP_TEXT_SIZE);
}

} // namespace

IMPLEMENT_DYNAMIC(CSMTP, CCfgPage)

CSMTP::CSMTP(CCfgData* pCfgData, CWnd* pParentWnd) : CCfgPage(pCfgData, g_pcSMTP, pParentWnd) {}

BOOL CSMTP::OnInitDialog() {
    CCfgTab::OnInitDialog();
    const CFP_SETTINGS& s = *m_pCfgData->m_pSettings;
    SetDlgItemText(kServer, s.szSMTPServer);
    if (CWnd* pServer = GetDlgItem(kServer))
        pServer->SetFocus();
    SetDlgItemText(kPort, UnsignedText(s.dwSMTPPort).c_str());
    SetDlgItemText(kFrom, s.szSMTPFrom);
    if (s.szSMTPUserName[0] != '\0') {
        CheckDlgButton(kLogin, BST_CHECKED);
        SetDlgItemText(kUserName, s.szSMTPUserName);
        SetDlgItemText(kPassword, s.szSMTPUserPassword);
    } else {
        OnAuthClicked();
    }
    return FALSE;
}

DWORD CSMTP::Update() {
    CFP_SETTINGS& s = *m_pCfgData->m_pSettings;
    ReadText(*this, kServer, s.szSMTPServer);
    s.dwSMTPPort = ReadLeadingNumber(*this, kPort, kPortChars);
    ReadText(*this, kFrom, s.szSMTPFrom);
    if (IsDlgButtonChecked(kLogin) == BST_CHECKED) {
        ReadText(*this, kUserName, s.szSMTPUserName);
        ReadText(*this, kPassword, s.szSMTPUserPassword);
    } else {
        s.szSMTPUserName[0] = '\0';
        // Nothing of a login left behind that is no longer in use.
        std::memset(s.szSMTPUserPassword, 0, sizeof s.szSMTPUserPassword);
    }
    return 0;
}

void CSMTP::OnAuthClicked() {
    const BOOL bLogin = IsDlgButtonChecked(kLogin) == BST_CHECKED;
    for (int nID : {kUserName, kPassword})
        if (CWnd* pEdit = GetDlgItem(nID))
            pEdit->EnableWindow(bLogin);
}

BEGIN_MESSAGE_MAP(CSMTP, CCfgPage)
ON_BN_CLICKED(kLogin, &CSMTP::OnAuthClicked)
END_MESSAGE_MAP()

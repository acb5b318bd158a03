/*
 * Copies the mail server settings from the record to the controls when the page opens, and back in
 * Update. The stored user name doubles as the login switch: a non-empty one ticks the box on
 * opening, and Update empties it when the box is not ticked.
 */
#include "SMTP.h"

#include <CfgData.h>
#include <PageNumber.h>
#include <cfgp/CfgResource.h>

#include <cstring>

namespace {

// The port is read from at most nine characters.
const int kPortChars = 9;

// The control's text, cut to fit the record's field (at most 259 bytes).
void ReadText(const CWnd& page, int nID, char (&field)[CFP_TEXT_SIZE]) {
    // Leaves a valid empty string if the call below writes nothing.
    field[0] = '\0';
    page.GetDlgItemText(nID, field, CFP_TEXT_SIZE);
}

} // namespace

IMPLEMENT_DYNAMIC(CSMTP, CCfgPage)

CSMTP::CSMTP(CCfgData* pCfgData, CWnd* pParentWnd) : CCfgPage(pCfgData, g_pcSMTP, pParentWnd) {}

BOOL CSMTP::OnInitDialog() {
    CCfgTab::OnInitDialog();
    const CFP_SETTINGS& s = *m_pCfgData->m_pSettings;
    SetDlgItemText(IDC_SMTP_SERVER, s.szSMTPServer);
    if (CWnd* pServer = GetDlgItem(IDC_SMTP_SERVER))
        pServer->SetFocus();
    SetDlgItemText(IDC_SMTP_PORT, UnsignedText(s.dwSMTPPort).c_str());
    SetDlgItemText(IDC_SMTP_FROM, s.szSMTPFrom);
    if (s.szSMTPUserName[0] != '\0') {
        CheckDlgButton(IDC_SMTP_LOGIN, BST_CHECKED);
        SetDlgItemText(IDC_SMTP_USERNAME, s.szSMTPUserName);
        SetDlgItemText(IDC_SMTP_PASSWORD, s.szSMTPUserPassword);
    } else {
        // Called directly, without a click, to disable the login edits while the box is unticked.
        OnAuthClicked();
    }
    // FALSE keeps the focus set on the server edit above.
    return FALSE;
}

DWORD CSMTP::Update() {
    CFP_SETTINGS& s = *m_pCfgData->m_pSettings;
    ReadText(*this, IDC_SMTP_SERVER, s.szSMTPServer);
    // Nine decimal digits give at most 999999999, which fits a DWORD.
    s.dwSMTPPort = ReadLeadingNumber(*this, IDC_SMTP_PORT, kPortChars);
    ReadText(*this, IDC_SMTP_FROM, s.szSMTPFrom);
    if (IsDlgButtonChecked(IDC_SMTP_LOGIN) == BST_CHECKED) {
        // If this is left blank, the page opens with the box unticked next time.
        ReadText(*this, IDC_SMTP_USERNAME, s.szSMTPUserName);
        ReadText(*this, IDC_SMTP_PASSWORD, s.szSMTPUserPassword);
    } else {
        s.szSMTPUserName[0] = '\0';
        // Nothing of a login left behind that is no longer in use.
        std::memset(s.szSMTPUserPassword, 0, sizeof s.szSMTPUserPassword);
    }
    return 0;
}

// Disabling an edit keeps its text, so unticking and ticking the box again brings the typed login
// back.
void CSMTP::OnAuthClicked() {
    const BOOL bLogin = IsDlgButtonChecked(IDC_SMTP_LOGIN) == BST_CHECKED;
    for (int nID : {IDC_SMTP_USERNAME, IDC_SMTP_PASSWORD})
        if (CWnd* pEdit = GetDlgItem(nID))
            pEdit->EnableWindow(bLogin);
}

BEGIN_MESSAGE_MAP(CSMTP, CCfgPage)
ON_BN_CLICKED(IDC_SMTP_LOGIN, &CSMTP::OnAuthClicked)
END_MESSAGE_MAP()

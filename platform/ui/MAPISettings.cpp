/*
 * Edits a mail profile name and its password in a modal dialog, starting from the caller's two
 * strings. OnOK reads both fields and lets RefusalOf check them before either string is written,
 * so a refusal leaves both as they were. The local copy of the password is wiped on both ways out
 * of OnOK.
 */
#include <ui/MAPISettings.h>

#include "UiDialogContext.h"
#include "UiStrings.h"

#include <ui/UiResource.h>
#include <ui/kivUInt.h>
#include <win32/Mbcs.h>

#include <cstring>

namespace {

// "MAPIPROFILE:" and "&" around the profile name in the recipient list.
const std::size_t kLoginFrame = sizeof "MAPIPROFILE:&" - 1;
// The most text the recipient list holds, without its terminator.
const std::size_t kListTextMax = 32767;

bool HasControlCharacter(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

// clear() alone would leave the old bytes in the buffer, and an ordinary memset before it could be
// optimised away; explicit_bzero is not.
void Wipe(std::string& text) {
    explicit_bzero(text.data(), text.size());
    text.clear();
}

} // namespace

IMPLEMENT_DYNAMIC(CMAPISettings, CTarvoDlg)

CMAPISettings::CMAPISettings(std::string* pProfile, std::string* pPassword, CWnd* pParentWnd)
    : CTarvoDlg(IDD_UI_MAPISETTINGS, pParentWnd), m_pProfile(pProfile), m_pPassword(pPassword) {
    m_pModuleState = UiDialogContext();
}

CMAPISettings::~CMAPISettings() = default;

// Returns 0 when both values can be stored, else the string ID of the message to show.
UINT CMAPISettings::RefusalOf(const std::string& profile, const std::string& password) {
    for (const char* p = profile.c_str(); *p != '\0'; p = CharNextA(p))
        if (*p == '&' || *p == ';')
            return IDS_UI_MAPI_BAD_PROFILE;
    if (HasControlCharacter(profile) || HasControlCharacter(password))
        return IDS_UI_MAPI_CONTROL;
    // The frame is 13 bytes, so profile and password may have 32754 bytes between them.
    if (kLoginFrame + profile.size() + password.size() > kListTextMax)
        return IDS_UI_MAPI_TOO_LONG;
    return 0;
}

BOOL CMAPISettings::OnInitDialog() {
    CTarvoDlg::OnInitDialog();
    SetDlgItemText(IDC_UI_MAPISETTINGS_PROFILE, m_pProfile != nullptr ? m_pProfile->c_str() : "");
    SetDlgItemText(IDC_UI_MAPISETTINGS_PASSWORD,
                   m_pPassword != nullptr ? m_pPassword->c_str() : "");
    if (CWnd* pEdit = GetDlgItem(IDC_UI_MAPISETTINGS_PROFILE)) {
        GotoDlgCtrl(pEdit);
        return FALSE;
    }
    return TRUE;
}

void CMAPISettings::OnOK() {
    std::string profile, password;
    GetDlgItemText(IDC_UI_MAPISETTINGS_PROFILE, profile);
    GetDlgItemText(IDC_UI_MAPISETTINGS_PASSWORD, password);
    if (const UINT nRefusal = RefusalOf(profile, password)) {
        // The message box is modal and may stay open for long, so the password is wiped before it
        // rather than after.
        Wipe(password);
        usiMessage(USI_KIND_ERROR, CUiStrings::Own(nRefusal).c_str(), GetSafeHwnd(), -1);
        if (CWnd* pEdit = GetDlgItem(IDC_UI_MAPISETTINGS_PROFILE))
            GotoDlgCtrl(pEdit);
        return;
    }
    if (m_pProfile != nullptr)
        *m_pProfile = profile;
    if (m_pPassword != nullptr) {
        // The old password is wiped first, since the assignment may move to a new buffer or leave
        // the tail of a longer value behind.
        Wipe(*m_pPassword);
        *m_pPassword = password;
    }
    Wipe(password);
    CTarvoDlg::OnOK();
}

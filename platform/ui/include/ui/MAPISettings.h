// CMAPISettings: the UI library's dialog for the MAPI login of alerts.
//
// A modal CTarvoDlg from template IDD_UI_MAPISETTINGS of the language module,
// over two texts of the caller: the MAPI profile name and its password (in
// plain form). The dialog shows both as initial values, the password masked.
// OK writes both back and ends with 1; Cancel ends with 2 and leaves them as
// they were.
//
// The recipient list keeps the login as "MAPIPROFILE:profile&password", so a
// profile name holding "&" or ";" cannot be stored and is refused with a
// message that says why; so is a line break or another control character in
// either text, and a login too long for the list's 32767 bytes. The dialog
// stays open then. The password may hold any other character: it is stored
// coded.
//
// Differences on purpose: the texts are std::string objects; the templates and
// strings come from the language module that usiGetLang gives.
#pragma once

#include <ui/TarvoDlg.h>

#include <string>

class CMAPISettings : public CTarvoDlg {
    DECLARE_DYNAMIC(CMAPISettings)
public:
    // Both texts must outlive the dialog.
    CMAPISettings(std::string* pProfile, std::string* pPassword, CWnd* pParentWnd);
    ~CMAPISettings() override;

    // Why a login cannot go into the list: 0 when it can, else the string ID
    // of the refusal (IDS_UI_MAPI_BAD_PROFILE, IDS_UI_MAPI_CONTROL,
    // IDS_UI_MAPI_TOO_LONG).
    static UINT RefusalOf(const std::string& profile, const std::string& password);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::string* m_pProfile;
    std::string* m_pPassword;
};

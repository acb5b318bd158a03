// CEnterNetAlert: the UI library's dialog for one alert recipient.
//
// A modal CTarvoDlg from template IDD_UI_ENTERNETALERT of the language module.
// The caller hands over a text and the keyword of the recipient's alert type
// (one of the recipient list's keywords, "WINPOPUP", "MAPI", "SMTP", "PRNT",
// "ICQ", "Messenger", in any letter case). The dialog shows the text as its
// initial value and a prompt that says what that type needs: a mail address
// for SMTP and MAPI, a printer queue for PRNT, a computer's host name for
// WINPOPUP. OK with a text the recipient list can carry writes the text back
// and ends with 1; Cancel ends with 2 and leaves the text alone.
//
// The dialog does not check the recipient itself (an address, a queue name):
// the task library does that when an alert is sent. It refuses only what the
// list's text cannot hold, with a message that says why, and stays open: a
// ";" (it separates the entries of the list), a line break or another control
// character (the list is one line of the profile), and a text too long for
// the list's 32767 bytes together with its keyword.
//
// Differences on purpose: the target system's dialog takes a text object of
// its framework; this one takes a std::string. Its templates and strings come
// from the language module that usiGetLang gives, whatever module is current
// for the caller.
#pragma once

#include <ui/TarvoDlg.h>

#include <string>

class CEnterNetAlert : public CTarvoDlg {
    DECLARE_DYNAMIC(CEnterNetAlert)
public:
    // pText: the initial value, and the recipient entered after OK; it must
    // outlive the dialog. pszKeyword: the alert type; an unknown one (or null)
    // gets a prompt that names no type.
    CEnterNetAlert(std::string* pText, LPCSTR pszKeyword, CWnd* pParentWnd);
    ~CEnterNetAlert() override;

    // Why a recipient text cannot go into the list: 0 when it can, else the
    // string ID of the refusal (IDS_UI_ALERT_SEMICOLON, IDS_UI_ALERT_CONTROL,
    // IDS_UI_ALERT_TOO_LONG).
    static UINT RefusalOf(const std::string& text, LPCSTR pszKeyword);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::string* m_pText;
    std::string m_strKeyword;
};

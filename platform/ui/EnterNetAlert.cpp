/*
 * Asks for the recipient of one alert type in a modal dialog and hands the answer to the caller's
 * string when OK accepts it. OnInitDialog turns the keyword into a prompt and fills the edit field
 * from that string. OnOK reads the field and passes it to RefusalOf, which either clears it or
 * names the message to show, in which case the dialog stays open.
 */
#include <ui/EnterNetAlert.h>

#include "UiDialogContext.h"
#include "UiStrings.h"

#include <ui/UiResource.h>
#include <ui/kivUInt.h>
#include <win32/Mbcs.h>

#include <iterator>

namespace {

// The keywords of the recipient list, in the order of the prompt strings.
const char* const kKeywords[] = {"WINPOPUP", "MAPI", "SMTP", "PRNT", "ICQ", "Messenger"};

// The most text the recipient list holds, without its terminator.
const std::size_t kListTextMax = 32767;

// The index found here also selects the prompt, so the keywords and both sets of prompt strings
// must keep one order. Case is ignored: "smtp" gives 2. An empty or unknown keyword gives -1.
int TypeOfKeyword(const std::string& keyword) {
    for (std::size_t i = 0; i < std::size(kKeywords); ++i)
        if (lstrcmpiA(keyword.c_str(), kKeywords[i]) == 0)
            return static_cast<int>(i);
    return -1;
}

std::string PromptOf(int nType) {
    static const char* const kEnglish[] = {
        "The LAN message goes to a computer: enter its host name (for example PC07).",
        "The alert goes as a mail through the desktop's mail system: enter the mail address "
        "of the recipient.",
        "The alert goes as a mail through the server of the SMTP page: enter the mail address "
        "of the recipient.",
        "The alert is printed: enter the name of the printer queue (for example office).",
        "Enter the ICQ number of the recipient. ICQ alerts can no longer be sent: the network "
        "no longer exists.",
        "Enter the Messenger address of the recipient. Messenger alerts can no longer be sent: "
        "the network no longer exists.",
    };
    // A negative type would index before the array, so an unknown keyword gets the prompt of index
    // 2, the SMTP one.
    if (nType < 0)
        return CUiStrings::Load(IDS_UI_ALERT_PROMPT_FIRST + 2, kEnglish[2]);
    return CUiStrings::Load(IDS_UI_ALERT_PROMPT_FIRST + static_cast<UINT>(nType), kEnglish[nType]);
}

bool HasControlCharacter(const std::string& text) {
    // The bytes are taken as unsigned because, where char is signed, those from 0x80 up would be
    // negative, fall below 0x20 and refuse accented letters.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

} // namespace

IMPLEMENT_DYNAMIC(CEnterNetAlert, CTarvoDlg)

CEnterNetAlert::CEnterNetAlert(std::string* pText, LPCSTR pszKeyword, CWnd* pParentWnd)
    : CTarvoDlg(IDD_UI_ENTERNETALERT, pParentWnd), m_pText(pText),
      m_strKeyword(pszKeyword != nullptr ? pszKeyword : "") {
    m_pModuleState = UiDialogContext();
}

CEnterNetAlert::~CEnterNetAlert() = default;

// Returns 0 for text that can be stored, empty text included, else the string ID of the message
// for the first rule broken.
UINT CEnterNetAlert::RefusalOf(const std::string& text, LPCSTR pszKeyword) {
    // The text is walked as the list reader walks it, so that the trail byte
    // of a double-byte character is never taken for ";".
    for (const char* p = text.c_str(); *p != '\0'; p = CharNextA(p))
        if (*p == ';')
            return IDS_UI_ALERT_SEMICOLON;
    if (HasControlCharacter(text))
        return IDS_UI_ALERT_CONTROL;
    const std::size_t nKeyword = pszKeyword != nullptr ? std::string(pszKeyword).size() : 0;
    // With "SMTP" the sum is the text plus 4 plus 1, so 32762 bytes just fit and 32763 are
    // refused.
    if (text.size() + nKeyword + 1 > kListTextMax)
        return IDS_UI_ALERT_TOO_LONG;
    return 0;
}

BOOL CEnterNetAlert::OnInitDialog() {
    CTarvoDlg::OnInitDialog();
    SetDlgItemText(IDC_UI_ENTERNETALERT_PROMPT, PromptOf(TypeOfKeyword(m_strKeyword)).c_str());
    SetDlgItemText(IDC_UI_ENTERNETALERT_TEXT, m_pText != nullptr ? m_pText->c_str() : "");
    if (CWnd* pEdit = GetDlgItem(IDC_UI_ENTERNETALERT_TEXT)) {
        GotoDlgCtrl(pEdit);
        // FALSE tells the dialog code that the focus has been set here; TRUE would let it choose
        // the first control.
        return FALSE;
    }
    return TRUE;
}

void CEnterNetAlert::OnOK() {
    std::string text;
    GetDlgItemText(IDC_UI_ENTERNETALERT_TEXT, text);
    if (const UINT nRefusal = RefusalOf(text, m_strKeyword.c_str())) {
        usiMessage(USI_KIND_ERROR, CUiStrings::Own(nRefusal).c_str(), GetSafeHwnd(), -1);
        if (CWnd* pEdit = GetDlgItem(IDC_UI_ENTERNETALERT_TEXT))
            GotoDlgCtrl(pEdit);
        // Leaving before the base OnOK keeps the dialog open and the caller's string unchanged.
        return;
    }
    if (m_pText != nullptr)
        *m_pText = text;
    CTarvoDlg::OnOK();
}

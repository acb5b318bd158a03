// usiErrorMessage and usiMessage: modal message boxes of the framework, so
// that automation finds and answers them as any other box.
#include "UiStrings.h"

#include <framework/MessageBox.h>
#include <framework/Messages.h>
#include <ui/kivUInt.h>
#include <win32/WinError.h>

#include <string>

namespace {

// A kind that is neither error nor warning gets the information icon.
UINT IconOfKind(UINT nKind) {
    switch (nKind) {
    case USI_KIND_ERROR:
        return MB_ICONERROR;
    case USI_KIND_WARNING:
        return MB_ICONWARNING;
    default:
        return MB_ICONINFORMATION;
    }
}

} // namespace

// Builds up to three paragraphs: the message of nStringID, the line with the error code, and
// pszExtra. An empty message or extra text is left out together with its blank line, so the box
// never begins or ends with one because of them. The last argument is ignored.
int usiErrorMessage(UINT nKind, DWORD dwCode, UINT nStringID, LPCSTR pszExtra, HWND hParent, int) {
    std::string text = CUiStrings::Load(nStringID, "");
    const std::string code = std::to_string(dwCode);
    const char* pszMeaning = Win32ErrorText(dwCode);
    // A code without a known meaning uses the format that takes the number alone.
    const std::string line =
        pszMeaning != nullptr
            ? CUiStrings::Format(CUiStrings::Own(IDS_UI_ERRORCODE), code, pszMeaning)
            : CUiStrings::Format(CUiStrings::Own(IDS_UI_ERRORCODEONLY), code);
    if (!text.empty())
        text += "\n\n";
    text += line;
    if (pszExtra != nullptr && *pszExtra != '\0') {
        text += "\n\n";
        text += pszExtra;
    }
    const std::string caption = CUiStrings::Own(IDS_UI_ERROR);
    return MessageBoxA(hParent, text.c_str(), caption.c_str(), MB_OK | IconOfKind(nKind));
}

// Null text shows an empty box. A warning differs from other messages by its icon, as the error
// caption is kept for USI_KIND_ERROR.
int usiMessage(UINT nKind, LPCSTR pszText, HWND hParent, int) {
    const std::string caption =
        CUiStrings::Own(nKind == USI_KIND_ERROR ? IDS_UI_ERROR : IDS_UI_MESSAGE);
    return MessageBoxA(hParent, pszText != nullptr ? pszText : "", caption.c_str(),
                       MB_OK | IconOfKind(nKind));
}

/*
 * Supplies the library's texts. Own pairs each known ID with an English default and passes both to
 * Load, which prefers the string of the module that usiGetLang returns. Format then fills the
 * placeholders of a text obtained this way. No state is kept, so each call looks its string up
 * again.
 */
#include "UiStrings.h"

#include <ui/kivUInt.h>
#include <win32/ResourceModule.h>

#include <vector>

std::string CUiStrings::Load(UINT nID, const char* pszFallback) {
    HINSTANCE hLang = usiGetLang();
    if (hLang != nullptr) {
        std::vector<char> buffer(4096);
        const int n = LoadStringA(hLang, nID, buffer.data(), static_cast<int>(buffer.size()));
        // A count of 0 covers both a missing string and an empty one, so a blank entry in the
        // module also gives the fallback. A text longer than 4095 bytes arrives cut to fit the
        // buffer.
        if (n > 0)
            return std::string(buffer.data(), static_cast<std::size_t>(n));
    }
    // A null fallback becomes an empty text, because a std::string must not be built from a null
    // pointer.
    return pszFallback != nullptr ? pszFallback : "";
}

std::string CUiStrings::Own(UINT nID) {
    switch (nID) {
    case IDS_UI_ERROR:
        return Load(nID, "Error");
    case IDS_UI_MESSAGE:
        return Load(nID, "Message");
    case IDS_UI_ERRORCODE:
        return Load(nID, "Error code %1: %2");
    case IDS_UI_HELP:
        return Load(nID, "Help");
    case IDS_UI_NOTOPIC:
        return Load(nID, "The help topic %1 is not available.");
    case IDS_UI_CLOSE:
        return Load(nID, "Close");
    case IDS_UI_NOHELPFILE:
        return Load(nID, "The help file %1 cannot be read.");
    case IDS_UI_ERRORCODEONLY:
        return Load(nID, "Error code %1");
    case IDS_UI_ALERT_SEMICOLON:
        return Load(nID, "A recipient cannot contain \";\": the list of recipients separates its "
                         "entries with it.");
    case IDS_UI_ALERT_CONTROL:
        return Load(nID, "A recipient cannot contain a line break or another control character.");
    case IDS_UI_ALERT_TOO_LONG:
        return Load(nID, "The recipient is too long for the list of recipients.");
    case IDS_UI_MAPI_BAD_PROFILE:
        return Load(nID, "A profile name cannot contain \"&\" or \";\": the list of recipients "
                         "uses them to separate the login from its neighbours.");
    case IDS_UI_MAPI_CONTROL:
        return Load(nID, "The profile name and the password cannot contain a line break or "
                         "another control character.");
    case IDS_UI_MAPI_TOO_LONG:
        return Load(nID, "The profile name and the password are too long for the list of "
                         "recipients.");
    default:
        return Load(nID, "");
    }
}

// Works in one pass over the pattern, so a "%1" inside an argument is copied as it stands. With
// "Error code %1: %2", "5" and "Denied" the result is "Error code 5: Denied". There is no escape:
// "%%1" gives "%" followed by arg1.
std::string CUiStrings::Format(const std::string& pattern, const std::string& arg1,
                               const std::string& arg2) {
    std::string out;
    out.reserve(pattern.size() + arg1.size() + arg2.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The bounds test comes first, so a "%" at the very end is kept as plain text.
        if (pattern[i] == '%' && i + 1 < pattern.size() &&
            (pattern[i + 1] == '1' || pattern[i + 1] == '2')) {
            out += pattern[i + 1] == '1' ? arg1 : arg2;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

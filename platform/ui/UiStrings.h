// CUiStrings: the UI library's own texts (strings 30000 to 30099 of the
// language module), with the English text when the module lacks one, and the
// "%1" / "%2" insertion the texts use.
#pragma once

#include <ui/UiResource.h>
#include <win32/WinTypes.h>

#include <string>

class CUiStrings {
public:
    // String nID of the language module; the fallback when it has none.
    static std::string Load(UINT nID, const char* pszFallback);
    // The library's own string with its English default.
    static std::string Own(UINT nID);
    // Replaces "%1" and "%2" by the arguments.
    static std::string Format(const std::string& pattern, const std::string& arg1,
                              const std::string& arg2 = std::string());
};

// The product's home page and addresses of its pages.
#include "UrlReference.h"

#include <base/kivBase.h>
#include <win32/WinError.h>

#include <cstring>
#include <string>

using namespace kivbase;

namespace {

// A cut address would lead somewhere else, so an address that does not fit
// gives an empty text and ERROR_INSUFFICIENT_BUFFER.
DWORD CopyWhole(const std::string& text, LPSTR buffer, DWORD capacity) {
    if (text.size() >= capacity) {
        buffer[0] = '\0';
        return ERROR_INSUFFICIENT_BUFFER;
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return 0;
}

} // namespace

extern "C" DWORD basGetHomePage(LPSTR buffer, DWORD capacity) {
    if (buffer == nullptr || capacity == 0)
        return ERROR_INVALID_PARAMETER;
    std::string text(4096, '\0');
    const DWORD n =
        basGetProfileStringA(BAS_HOME_PAGE_SECTION, BAS_HOME_PAGE_KEY, BAS_HOME_PAGE_DEFAULT,
                             text.data(), static_cast<DWORD>(text.size()));
    text.resize(n);
    return CopyWhole(text, buffer, capacity);
}

extern "C" DWORD basCreateURL(LPCSTR homePage, LPCSTR page, LPSTR buffer, DWORD capacity) {
    if (buffer == nullptr || capacity == 0)
        return ERROR_INVALID_PARAMETER;
    buffer[0] = '\0';
    if (homePage == nullptr || page == nullptr)
        return ERROR_INVALID_PARAMETER;
    const std::optional<std::string> url = ResolveUrlReference(homePage, page);
    if (!url)
        return ERROR_INVALID_PARAMETER;
    return CopyWhole(*url, buffer, capacity);
}

#include "PageNumber.h"

#include <framework/Wnd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <vector>

DWORD ParseLeadingNumber(const char* text) {
    if (text == nullptr)
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != '\0' && std::isspace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    std::uint64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + static_cast<std::uint64_t>(*p - '0');
        if (value > 0xFFFFFFFFull)
            value = 0xFFFFFFFFull;
    }
    const DWORD magnitude = static_cast<DWORD>(value);
    return negative ? static_cast<DWORD>(0u - magnitude) : magnitude;
}

DWORD ReadLeadingNumber(const CWnd& page, int nID, int nMaxChars) {
    std::vector<char> buffer(static_cast<std::size_t>(nMaxChars) + 1, '\0');
    page.GetDlgItemText(nID, buffer.data(), nMaxChars + 1);
    return ParseLeadingNumber(buffer.data());
}

std::string UnsignedText(DWORD value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    return text;
}

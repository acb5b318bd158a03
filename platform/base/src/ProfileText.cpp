/*
 * Trims profile texts, unquotes values and reads their leading number; the trimming functions
 * return views into the caller's text, which must outlive them.
 */
#include "ProfileText.h"

#include <win32/NumberText.h>

namespace kivbase {

namespace {
// The blanks of IsProfileBlank, for the number reader.
constexpr std::string_view kProfileBlanks = " \t\v\f\r";
} // namespace

bool IsProfileBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view TrimProfileBlanks(std::string_view text) {
    size_t b = 0;
    size_t e = text.size();
    while (b < e && IsProfileBlank(text[b]))
        ++b;
    while (e > b && IsProfileBlank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

std::string_view TrimTrailingProfileBlanks(std::string_view text) {
    size_t e = text.size();
    while (e > 0 && IsProfileBlank(text[e - 1]))
        --e;
    return text.substr(0, e);
}

std::string_view ProfileValueOf(std::string_view raw) {
    std::string_view v = TrimProfileBlanks(raw);
    // The size check keeps a lone quote from pairing with itself. Blanks inside the quotes
    // survive, since trimming came first, and just one pair goes: ''a'' becomes 'a'.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

std::int32_t ParseProfileNumber(std::string_view text) {
    return static_cast<std::int32_t>(numtext::LeadingNumber(text, kProfileBlanks));
}

} // namespace kivbase

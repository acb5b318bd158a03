#include "ProfileText.h"

namespace kivbase {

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
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

std::int32_t ParseProfileNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsProfileBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint32_t n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        n = n * 10u + static_cast<std::uint32_t>(text[i] - '0');
    if (negative)
        n = 0u - n;
    return static_cast<std::int32_t>(n);
}

} // namespace kivbase

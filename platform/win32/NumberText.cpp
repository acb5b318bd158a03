/*
 * Reads a number from the start of a text in one pass: blanks, an optional sign, an optional hex
 * prefix, then digits up to the first character that is none. The rule decides which of these
 * parts are accepted, and the result records where reading stopped.
 */
#include <win32/NumberText.h>

namespace numtext {

namespace {

int DigitValue(char c, unsigned base) {
    int v = -1;
    if (c >= '0' && c <= '9') {
        v = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        v = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        v = c - 'A' + 10;
    }
    return v >= 0 && static_cast<unsigned>(v) < base ? v : -1;
}

} // namespace

SNumberText ReadNumber(std::string_view text, const SNumberRule& rule) {
    SNumberText n;
    std::size_t i = 0;
    while (i < text.size() && rule.blanks.find(text[i]) != std::string_view::npos) {
        ++i;
    }
    if (i < text.size() && ((text[i] == '+' && rule.bPlus) || (text[i] == '-' && rule.bMinus))) {
        n.bNegative = text[i] == '-';
        ++i;
    }
    unsigned base = 10;
    // The prefix counts only with a hex digit after it; "0xg" reads as decimal 0 and stops at the
    // x.
    if (rule.bHex && i + 2 < text.size() && text[i] == '0' &&
        (text[i + 1] == 'x' || text[i + 1] == 'X') && DigitValue(text[i + 2], 16) >= 0) {
        base = 16;
        i += 2;
    }
    std::uint64_t value = 0;
    for (int d = 0; i < text.size() && (d = DigitValue(text[i], base)) >= 0; ++i) {
        n.bDigits = true;
        n.magnitude = n.magnitude * base + static_cast<std::uint32_t>(d);
        // The check value stops growing once it passes 32 bits, so it cannot wrap in 64 bits and
        // hide an overflow, however many digits follow.
        if (!n.bOverflow) {
            value = value * base + static_cast<std::uint64_t>(d);
            n.bOverflow = value > 0xFFFFFFFFull;
        }
    }
    n.end = i;
    return n;
}

std::uint32_t LeadingNumber(std::string_view text, std::string_view blanks) {
    SNumberRule rule;
    rule.blanks = blanks;
    return ReadNumber(text, rule).Wrapped();
}

} // namespace numtext

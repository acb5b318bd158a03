// The one reader of numbers written as text.
//
// The product reads a number as its leading decimal digits: blanks first, one
// sign, then digits up to the first other character; a text without digits
// is 0, and the value is taken modulo 2^32, so "-5" and "4294967291" are the
// same 32-bit number. The profile, the settings, the pages, the dialog
// framework's GetDlgItemInt and the host's command line and scripts all read
// their numbers here; each caller says which blanks and signs it allows and
// what it does with a text that is more than a number or too big for 32 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace numtext {

// How a number may be written.
struct SNumberRule {
    std::string_view blanks = " \t"; // skipped before the sign
    bool bPlus = true;               // a leading '+'
    bool bMinus = true;              // a leading '-'
    bool bHex = false; // "0x" or "0X" and a hex digit, after the sign, start hex digits
};

// What the start of a text holds.
struct SNumberText {
    std::uint32_t magnitude = 0; // the digits, modulo 2^32
    bool bNegative = false;      // a '-' came before the digits
    bool bDigits = false;        // at least one digit was read
    bool bOverflow = false;      // the digits are worth more than 2^32 - 1
    std::size_t end = 0;         // the length of the text read (blanks, sign, prefix, digits)

    // The number with its sign, modulo 2^32.
    std::uint32_t Wrapped() const { return bNegative ? 0u - magnitude : magnitude; }
    // The number is the whole text and fits 32 bits (sign aside).
    bool IsWhole(std::string_view text) const {
        return bDigits && !bOverflow && end == text.size();
    }
};

// Reads the number at the start of text; stops at the first character that
// cannot continue it.
SNumberText ReadNumber(std::string_view text, const SNumberRule& rule = {});

// The leading-number rule: blanks (by default space and tab), one sign,
// decimal digits, modulo 2^32; 0 without digits.
std::uint32_t LeadingNumber(std::string_view text, std::string_view blanks = " \t");

} // namespace numtext

/*
 * Splits UTF-8 text into characters and folds their case through fixed ranges, independent of any
 * locale. Decode relies on SequenceLength for validation and then assembles the code point, which
 * a caller can pass to Lower. A caller walks a string by adding the returned length until it is 0.
 */
#include "CCaseFold.h"

namespace {
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
} // namespace

std::size_t CCaseFold::SequenceLength(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = p[0];
    if (lead == 0) {
        return 0;
    }
    if (lead < 0x80) {
        return 1;
    }
    std::size_t n = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        // Stray continuation bytes, 0xC0, 0xC1 and anything from 0xF5 up cannot start a character.
        return 1;
    }
    // The terminator fails this range test and the continuation test below, so a sequence cut
    // short by the end of the string is never read past it.
    if (p[1] < low || p[1] > high) {
        return 1;
    }
    for (std::size_t i = 2; i < n; ++i) {
        if (!IsContinuation(p[i])) {
            return 1;
        }
    }
    return n;
}

std::uint32_t CCaseFold::Decode(const char* text, std::size_t& length) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    length = SequenceLength(text);
    switch (length) {
    case 0:
        return 0;
    case 1:
        // An invalid 0xFF becomes 0x1100FF, beyond 0x10FFFF, so Lower returns it unchanged.
        return p[0] < 0x80 ? p[0] : 0x110000u + p[0];
    case 2:
        // Bytes C3 89 give (3 << 6) | 9 = 0xC9, which Lower turns into 0xE9.
        return (std::uint32_t(p[0] & 0x1F) << 6) | (p[1] & 0x3F);
    case 3:
        return (std::uint32_t(p[0] & 0x0F) << 12) | (std::uint32_t(p[1] & 0x3F) << 6) |
               (p[2] & 0x3F);
    default:
        return (std::uint32_t(p[0] & 0x07) << 18) | (std::uint32_t(p[1] & 0x3F) << 12) |
               (std::uint32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    }
}

std::uint32_t CCaseFold::Lower(std::uint32_t c) {
    if (c < 0x80) {
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    }
    // Latin-1 Supplement: À to Þ except the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return c + 32;
    }
    // Latin Extended-A: mostly pairs of upper (even) and lower (odd) case;
    // Ĺ to Ň and Ź to Ž have the upper case odd.
    if (c == 0x130) {
        return 'i';
    }
    if (c == 0x178) {
        return 0xFF;
    }
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
        // Setting the low bit turns 0x100 into 0x101 and leaves 0x101 alone.
        return c | 1;
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
        // Here 0x139 becomes 0x13A, while the even 0x13A is already lower case.
        return (c & 1) ? c + 1 : c;
    }
    // Greek.
    if (c == 0x386) {
        return 0x3AC;
    }
    if (c >= 0x388 && c <= 0x38A) {
        return c + 37;
    }
    if (c == 0x38C) {
        return 0x3CC;
    }
    if (c == 0x38E || c == 0x38F) {
        return c + 63;
    }
    // 0x3A2 is left out because it is unassigned; adding 32 would turn it into final sigma.
    if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB)) {
        return c + 32;
    }
    // Capital sigma folds to 0x3C3 above, so this makes all three sigmas compare equal.
    if (c == 0x3C2) {
        return 0x3C3; // final sigma
    }
    // Cyrillic.
    if (c >= 0x400 && c <= 0x40F) {
        return c + 80;
    }
    if (c >= 0x410 && c <= 0x42F) {
        return c + 32;
    }
    if (c == 0x4C0) {
        return 0x4CF;
    }
    // The gap from 0x482 to 0x489 holds a sign and combining marks, which have no case.
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) {
        return c | 1;
    }
    if (c >= 0x4C1 && c <= 0x4CE) {
        return (c & 1) ? c + 1 : c;
    }
    return c;
}

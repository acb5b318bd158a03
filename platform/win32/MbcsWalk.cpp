/*
 * Walks UTF-8 text one character at a time to measure, decode, check and cut it. The length scan
 * is the base of the rest: it gives 0 only at the end of the text and counts a byte that starts no
 * well-formed sequence as a character of one byte, so a walk over damaged text still moves forward
 * and ends.
 */
#include <win32/MbcsText.h>

#include <cstring>

namespace mbcs {

namespace {

unsigned char ByteAt(std::string_view text, std::size_t pos) {
    return pos < text.size() ? static_cast<unsigned char>(text[pos]) : 0;
}

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

} // namespace

std::size_t CharLength(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) {
        return 0;
    }
    const unsigned char lead = ByteAt(text, pos);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t n = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 are left out because they could only start overlong forms of ASCII.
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
        return 1;
    }
    // Past the end ByteAt gives 0, which is no continuation byte.
    const unsigned char second = ByteAt(text, pos + 1);
    if (second < low || second > high) {
        return 1;
    }
    // A sequence cut off by the end of the text falls apart into single bytes: for E2 82 the third
    // byte reads as 0, so E2 gets length 1, and then 82 does too.
    for (std::size_t i = 2; i < n; ++i) {
        if (!IsContinuation(ByteAt(text, pos + i))) {
            return 1;
        }
    }
    return n;
}

char32_t DecodeChar(std::string_view text, std::size_t pos, std::size_t& length) {
    length = CharLength(text, pos);
    const auto b = [&](std::size_t i) { return static_cast<char32_t>(ByteAt(text, pos + i)); };
    switch (length) {
    case 0:
        // Only length tells the end of the text from a NUL character, which also decodes to 0 but
        // has length 1.
        return 0;
    case 1:
        // A malformed byte maps above U+10FFFF, so 0xFF gives 0x1100FF and cannot be mistaken for
        // a real character.
        return b(0) < 0x80 ? b(0) : 0x110000u + b(0);
    case 2:
        return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
        return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default:
        return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    }
}

bool IsValid(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t n = CharLength(text, pos);
        if (n == 1 && ByteAt(text, pos) >= 0x80) {
            return false;
        }
        pos += n;
    }
    return true;
}

std::size_t CutLength(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text.size(); // every character fits
    }
    std::size_t used = 0;
    // Stops before the character that would cross the limit: "a" followed by a two-byte character,
    // cut to 2 bytes, gives 1.
    for (std::size_t n = CharLength(text, 0); n != 0 && used + n <= maxBytes;
         n = CharLength(text, used)) {
        used += n;
    }
    return used;
}

std::size_t CopyCut(std::string_view text, char* buffer, std::size_t capacity) {
    if (buffer == nullptr || capacity == 0) {
        return 0;
    }
    // One byte is kept back for the terminator.
    const std::size_t n = CutLength(text, capacity - 1);
    if (n > 0) {
        std::memmove(buffer, text.data(), n); // an empty view may have no data
    }
    buffer[n] = '\0';
    return n;
}

} // namespace mbcs

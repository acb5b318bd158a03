/*
 * Folds names to lower case one character at a time. ASCII takes a short path without decoding;
 * other characters are decoded from UTF-8, lowered through a private locale and encoded again.
 * Bytes that do not decode pass through unchanged, so every input has a folded form.
 */
#include "NameFold.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace kivbase {
namespace {

// A UTF-8 locale of its own, so that folding does not depend on the locale
// the front end happens to set.
locale_t FoldLocale() {
    // Created once, on the first non-ASCII character, and kept. If creation fails it stays null,
    // and such characters are then left unfolded.
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

// Decodes one UTF-8 sequence at text[i]; 0 when it is not a valid one.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& cp) {
    auto b = static_cast<unsigned char>(text[i]);
    size_t len = 0;
    // 0xC0 and 0xC1 are left out, as they could only start overlong forms of ASCII.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    if (i + len > text.size())
        return 0;
    for (size_t k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Refuses overlong forms, surrogates and values beyond Unicode: E0 80 80 would decode to 0,
    // which is below 0x800.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

void AppendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

void AppendFoldedName(std::string_view name, std::string& out) {
    out.reserve(out.size() + name.size());
    for (size_t i = 0; i < name.size();) {
        auto b = static_cast<unsigned char>(name[i]);
        if (b < 0x80) {
            out +=
                (b >= 'A' && b <= 'Z') ? static_cast<char>(b + ('a' - 'A')) : static_cast<char>(b);
            ++i;
            continue;
        }
        char32_t cp = 0;
        size_t len = DecodeUtf8(name, i, cp);
        if (len == 0) {
            // Only one byte is skipped, so a valid character right after a broken one is still
            // recognised.
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        locale_t loc = FoldLocale();
        // One character maps to one character: C3 84 decodes to 0xC4, is lowered to 0xE4 and comes
        // out as C3 A4.
        char32_t folded =
            loc ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), loc)) : cp;
        AppendUtf8(folded, out);
        i += len;
    }
}

std::string FoldName(std::string_view name) {
    std::string out;
    AppendFoldedName(name, out);
    return out;
}

} // namespace kivbase

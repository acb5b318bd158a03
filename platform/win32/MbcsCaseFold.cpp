/*
 * Folds UTF-8 text to lower case so that names can be compared without case. FoldChar maps one
 * code point by fixed ranges, independent of the locale. AppendFolded and Folded build a folded
 * copy, while CompareNoCase folds both texts as it walks them and builds none.
 */
#include <win32/MbcsText.h>

namespace mbcs {

namespace {

// U+00E9 becomes C3 A9: 0xC0 | 3, then 0x80 | 0x29. The caller keeps out values from 0x110000 up.
void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

// One code point always gives one code point, so ß stays as it is, like everything outside the
// ranges below.
char32_t FoldChar(char32_t c) {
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
    // The lower case ÿ lies in Latin-1, outside the pairs.
    if (c == 0x178) {
        return 0xFF;
    }
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
        // 0x100 becomes 0x101, and 0x101 stays.
        return c | 1;
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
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
    // 0x3A2 is left out, as no letter is assigned to it.
    if ((c >= 0x391 && c <= 0x3A1) || (c >= 0x3A3 && c <= 0x3AB)) {
        return c + 32;
    }
    // Σ folds to 0x3C3 as well, so all three sigmas compare equal.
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
    if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F)) {
        return c | 1;
    }
    if (c >= 0x4C1 && c <= 0x4CE) {
        return (c & 1) ? c + 1 : c;
    }
    return c;
}

void AppendFolded(std::string_view text, std::string& out) {
    // No fold here lengthens a character, so the size of the input is room enough.
    out.reserve(out.size() + text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) { // most names are ASCII: no decoding
            out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
            ++pos;
            continue;
        }
        std::size_t n = 0;
        const char32_t c = DecodeChar(text, pos, n);
        if (c >= 0x110000u) {
            out += text[pos]; // an invalid byte stands for itself
        } else {
            AppendUtf8(FoldChar(c), out);
        }
        pos += n;
    }
}

std::string Folded(std::string_view text) {
    std::string out;
    AppendFolded(text, out);
    return out;
}

// Orders by folded code point. "ab" against "ABC" agrees twice, then the first text ends and the
// result is -1.
int CompareNoCase(std::string_view a, std::string_view b) {
    std::size_t pa = 0;
    std::size_t pb = 0;
    for (;;) {
        std::size_t na = 0;
        std::size_t nb = 0;
        const char32_t ca = FoldChar(DecodeChar(a, pa, na));
        const char32_t cb = FoldChar(DecodeChar(b, pb, nb));
        // A length of zero marks the end of a text; it is tested before ca and cb are compared.
        if (na == 0 || nb == 0) {
            return na == nb ? 0 : (na == 0 ? -1 : 1); // the shorter text first
        }
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        pa += na;
        pb += nb;
    }
}

} // namespace mbcs

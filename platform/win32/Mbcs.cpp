#include <win32/Mbcs.h>
#include <win32/MbcsText.h>

#include <cstring>
#include <string_view>

namespace {

// A character is at most 4 bytes: so much of a C string is enough to step
// over the character at its start, without measuring the whole text.
std::string_view Head(LPCSTR text, std::size_t bytes = 4) {
    return std::string_view(text, strnlen(text, bytes));
}

} // namespace

LPSTR CharNextA(LPCSTR text) {
    if (text == nullptr) {
        return nullptr;
    }
    return const_cast<LPSTR>(text + mbcs::CharLength(Head(text)));
}

LPSTR CharPrevA(LPCSTR start, LPCSTR current) {
    if (start == nullptr || current == nullptr || current <= start) {
        return const_cast<LPSTR>(start);
    }
    // A valid sequence ending at current is one character; otherwise the
    // byte before current stands alone. Lead bytes never occur inside a
    // sequence, so this agrees with walking forward from start.
    const std::string_view before(start, static_cast<std::size_t>(current - start));
    for (std::size_t n = 4; n >= 2; --n) {
        if (before.size() >= n && mbcs::CharLength(before, before.size() - n) == n) {
            return const_cast<LPSTR>(current - n);
        }
    }
    return const_cast<LPSTR>(current - 1);
}

int lstrcmpiA(LPCSTR a, LPCSTR b) {
    if (a == nullptr || b == nullptr) {
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    }
    return mbcs::CompareNoCase(a, b);
}

int lstrcmpA(LPCSTR a, LPCSTR b) {
    if (a == nullptr || b == nullptr) {
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    }
    const int r = std::strcmp(a, b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int lstrlenA(LPCSTR text) {
    return text == nullptr ? 0 : static_cast<int>(std::strlen(text));
}

LPSTR lstrcpynA(LPSTR dest, LPCSTR src, int capacity) {
    if (dest == nullptr || capacity <= 0) {
        return dest;
    }
    const std::size_t room = static_cast<std::size_t>(capacity) - 1;
    // Enough of src to see whether the last character that starts in the room
    // ends in it too.
    mbcs::CopyCut(src != nullptr ? Head(src, room + 4) : std::string_view(), dest,
                  static_cast<std::size_t>(capacity));
    return dest;
}

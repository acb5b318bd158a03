#include <win32/Mbcs.h>

#include "CCaseFold.h"

#include <cstring>

LPSTR CharNextA(LPCSTR text) {
    if (text == nullptr) {
        return nullptr;
    }
    return const_cast<LPSTR>(text + CCaseFold::SequenceLength(text));
}

LPSTR CharPrevA(LPCSTR start, LPCSTR current) {
    if (start == nullptr || current == nullptr || current <= start) {
        return const_cast<LPSTR>(start);
    }
    // A valid sequence ending at current is one character; otherwise the
    // byte before current stands alone. Lead bytes never occur inside a
    // sequence, so this agrees with walking forward from start.
    for (std::ptrdiff_t n = 4; n >= 2; --n) {
        if (current - start >= n &&
            CCaseFold::SequenceLength(current - n) == static_cast<std::size_t>(n)) {
            return const_cast<LPSTR>(current - n);
        }
    }
    return const_cast<LPSTR>(current - 1);
}

int lstrcmpiA(LPCSTR a, LPCSTR b) {
    if (a == nullptr || b == nullptr) {
        return a == b ? 0 : (a == nullptr ? -1 : 1);
    }
    for (;;) {
        std::size_t na = 0;
        std::size_t nb = 0;
        const std::uint32_t ca = CCaseFold::Lower(CCaseFold::Decode(a, na));
        const std::uint32_t cb = CCaseFold::Lower(CCaseFold::Decode(b, nb));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
        if (ca == 0) {
            return 0;
        }
        a += na;
        b += nb;
    }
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
    std::size_t used = 0;
    if (src != nullptr) {
        const std::size_t room = static_cast<std::size_t>(capacity) - 1;
        for (std::size_t n = CCaseFold::SequenceLength(src); n != 0 && used + n <= room;
             n = CCaseFold::SequenceLength(src + used)) {
            used += n;
        }
        std::memmove(dest, src, used);
    }
    dest[used] = '\0';
    return dest;
}

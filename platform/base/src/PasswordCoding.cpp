// basCodeStringPassword: a keyed involution on the bytes of a text.
//
// Each position has its own pairing of byte values, drawn from the key and the
// position, and a byte is replaced by its partner; applied twice, every byte
// comes back. The pairings stay inside groups, so that what a password may
// hold never turns into what the recipient list and the profile cannot carry:
//  - printable ASCII other than ";" and "&" pair among themselves;
//  - blanks, line breaks, ";" and "&" pair with bytes that never occur in
//    UTF-8 (0xC0, 0xC1, 0xF5 to 0xFF), so they vanish from the coded form;
//  - the other bytes of UTF-8 sequences pair among themselves, together with
//    the never-occurring bytes left over;
//  - the remaining control characters pair among themselves (one stays).
// NUL is never touched: it ends the text.
#include "CKeyStream.h"
#include "PasswordKey.h"

#include <base/kivBase.h>
#include <win32/WinError.h>

#include <array>
#include <cstring>
#include <new>
#include <string>
#include <vector>

using namespace kivbase;

namespace {

struct SByteGroups {
    std::vector<std::uint8_t> printable; // 92, paired
    std::vector<std::uint8_t> unsafe;    // 8, each paired with a never-occurring byte
    std::vector<std::uint8_t> invalid;   // 13 bytes that never occur in UTF-8
    std::vector<std::uint8_t> utf8;      // 115 lead and continuation bytes
    std::vector<std::uint8_t> control;   // 27
};

const SByteGroups& Groups() {
    static const SByteGroups groups = [] {
        SByteGroups g;
        g.unsafe = {'\t', '\n', '\v', '\f', '\r', ' ', ';', '&'};
        for (int b = 1; b < 256; ++b) {
            const auto c = static_cast<std::uint8_t>(b);
            if (std::memchr(g.unsafe.data(), c, g.unsafe.size()) != nullptr)
                continue;
            if (c > 0x20 && c < 0x7F)
                g.printable.push_back(c);
            else if (c == 0xC0 || c == 0xC1 || c >= 0xF5)
                g.invalid.push_back(c);
            else if (c >= 0x80)
                g.utf8.push_back(c);
            else
                g.control.push_back(c);
        }
        return g;
    }();
    return groups;
}

void Shuffle(std::vector<std::uint8_t>& values, CKeyStream& stream) {
    for (std::size_t i = values.size(); i > 1; --i)
        std::swap(values[i - 1], values[stream.Below(static_cast<std::uint32_t>(i))]);
}

void Pair(std::array<std::uint8_t, 256>& map, std::uint8_t a, std::uint8_t b) {
    map[a] = b;
    map[b] = a;
}

// Neighbours of a shuffled group become partners; an odd one out stays itself.
void PairShuffled(std::array<std::uint8_t, 256>& map, std::vector<std::uint8_t> values,
                  CKeyStream& stream) {
    Shuffle(values, stream);
    for (std::size_t i = 0; i + 1 < values.size(); i += 2)
        Pair(map, values[i], values[i + 1]);
}

// The pairing of one position of the text.
std::array<std::uint8_t, 256> PositionMap(const PasswordKey& key, std::size_t position) {
    const SByteGroups& g = Groups();
    CKeyStream stream(key, position);
    std::array<std::uint8_t, 256> map;
    for (int b = 0; b < 256; ++b)
        map[b] = static_cast<std::uint8_t>(b);
    PairShuffled(map, g.printable, stream);
    std::vector<std::uint8_t> invalid = g.invalid;
    Shuffle(invalid, stream);
    for (std::size_t i = 0; i < g.unsafe.size(); ++i)
        Pair(map, g.unsafe[i], invalid[i]);
    std::vector<std::uint8_t> rest = g.utf8;
    rest.insert(rest.end(), invalid.begin() + static_cast<std::ptrdiff_t>(g.unsafe.size()),
                invalid.end());
    PairShuffled(map, rest, stream);
    PairShuffled(map, g.control, stream);
    return map;
}

} // namespace

extern "C" DWORD basCodeStringPassword(LPSTR text) {
    if (text == nullptr)
        return ERROR_INVALID_PARAMETER;
    const std::size_t length = std::strlen(text);
    if (length == 0)
        return 0;
    PasswordKey key;
    const DWORD code = LoadPasswordKey(key);
    if (code != 0)
        return code;
    // Coded into a copy, so that a failure part way leaves the text as it was.
    std::string coded(text, length);
    try {
        for (std::size_t i = 0; i < length; ++i) {
            const std::array<std::uint8_t, 256> map = PositionMap(key, i);
            coded[i] = static_cast<char>(map[static_cast<std::uint8_t>(coded[i])]);
        }
    } catch (const std::bad_alloc&) {
        explicit_bzero(key.data(), key.size());
        explicit_bzero(coded.data(), coded.size());
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    std::memcpy(text, coded.data(), length);
    explicit_bzero(key.data(), key.size());
    explicit_bzero(coded.data(), coded.size());
    return 0;
}

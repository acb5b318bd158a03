// Decoding UTF-8 one character at a time and folding letter case, for the
// multi-byte helpers. Invalid bytes stand for themselves, as one character
// each, and never equal a valid character.
#pragma once

#include <cstddef>
#include <cstdint>

class CCaseFold {
public:
    // The length of the character at text (1 to 4); 1 for a byte that does
    // not start a valid sequence; 0 at the terminator.
    static std::size_t SequenceLength(const char* text);
    // The character at text and its length. Invalid bytes decode to values
    // above the Unicode range.
    static std::uint32_t Decode(const char* text, std::size_t& length);
    // The lower-case form of a character of Basic Latin, Latin-1 Supplement,
    // Latin Extended-A, Greek or Cyrillic; other characters unchanged.
    static std::uint32_t Lower(std::uint32_t c);
};

// The one multi-byte text helper: walking a text in the process's code page
// (UTF-8 in practice) character by character, cutting it without splitting a
// character, and folding and comparing letter case as lstrcmpiA does. The
// Win32 functions of Mbcs.h, the profile's names, the controls' text buffers
// and the resource compiler all go through it, so that a text has one set of
// characters and two names are "the same" by one rule everywhere.
//
// A byte that does not start a valid sequence (a Latin-1 byte, a cut or
// overlong sequence, a surrogate, anything above U+10FFFF, a lone
// continuation byte) is one character of its own, equal only to itself.
//
// Letter case folds in Basic Latin, Latin-1 Supplement, Latin Extended-A,
// Greek (final sigma folds to sigma) and Cyrillic, the letters of the code
// pages the product ships languages for; letters of other scripts and
// compatibility forms (the Kelvin sign, fullwidth letters) keep their case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mbcs {

// The number of bytes of the character that starts at text[pos]: 1 to 4, 1
// for a byte that does not start a valid sequence, 0 at the end of text.
std::size_t CharLength(std::string_view text, std::size_t pos = 0);
// The character that starts at text[pos] and its length in bytes. A byte b
// that does not start a valid sequence decodes to 0x110000 + b, above every
// character; the end of text decodes to 0 with length 0.
char32_t DecodeChar(std::string_view text, std::size_t pos, std::size_t& length);
// True when every byte of text belongs to a valid sequence.
bool IsValid(std::string_view text);

// The length of the longest start of text that has at most maxBytes bytes and
// does not end inside a character.
std::size_t CutLength(std::string_view text, std::size_t maxBytes);
// Copies the longest start of text that fits capacity - 1 bytes without
// splitting a character and terminates it; the number of bytes copied.
// Nothing is written when capacity is 0. text may overlap buffer.
std::size_t CopyCut(std::string_view text, char* buffer, std::size_t capacity);

// The lower-case form of one character (see the head of this file); every
// other value unchanged.
char32_t FoldChar(char32_t c);
// Appends the folded form of text to out: two texts compare equal without
// letter case exactly when their folded forms are equal byte for byte, so the
// folded form can key a hash map. Invalid bytes are kept as they are.
void AppendFolded(std::string_view text, std::string& out);
std::string Folded(std::string_view text);
// Compares character by character without letter case: <0, 0 or >0, ordered
// by folded character.
int CompareNoCase(std::string_view a, std::string_view b);

} // namespace mbcs

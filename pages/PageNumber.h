// Numbers typed into the pages' edit boxes.
//
// The pages store numbers as their leading decimal digits, as the product
// always has: leading blanks and one sign are allowed, anything after the
// digits is ignored, and a text without digits gives 0. Nothing is range
// checked. The value is taken modulo 2^32, so that a negative number and its
// unsigned form (-5 and 4294967291) are the same setting and a value shown
// unsigned is stored unchanged by an OK without changes; digits beyond
// 4294967295 stay at 4294967295.
#pragma once

#include <win32/WinTypes.h>

#include <string>

class CWnd;

// The leading decimal number of text.
DWORD ParseLeadingNumber(const char* text);
// The same of at most nMaxChars bytes of a control's text (the pages read
// their edit boxes into fixed buffers).
DWORD ReadLeadingNumber(const CWnd& page, int nID, int nMaxChars);
// The number as unsigned decimal text ("%u").
std::string UnsignedText(DWORD value);

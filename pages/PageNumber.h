// Numbers typed into the pages' edit boxes.
//
// The pages store numbers as their leading decimal digits, as the product
// always has, and read them exactly as the settings read a number of the
// profile (CfgLeadingNumber): leading blanks and one sign are allowed,
// anything after the digits is ignored, a text without digits gives 0, and
// the value is taken modulo 2^32. Nothing is range checked. So a negative
// number and its unsigned form (-5 and 4294967291) are the same setting, a
// value shown unsigned is stored unchanged by an OK without changes, and a
// text gives the same setting whether it was typed into a page or into the
// profile.
#pragma once

#include <win32/WinTypes.h>

#include <string>

class CWnd;

// The leading decimal number of at most nMaxChars bytes of a control's text
// (the pages read their edit boxes into fixed buffers).
DWORD ReadLeadingNumber(const CWnd& page, int nID, int nMaxChars);
// The number as unsigned decimal text ("%u").
std::string UnsignedText(DWORD value);

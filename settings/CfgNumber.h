// Numbers kept as text: the leading decimal number of a text, as the product
// reads it everywhere (leading blanks and one sign allowed, digits up to the
// first other character, no digits gives 0, wrapping at 2^32). The rule itself
// is numtext::LeadingNumber of the OS layer; blanks here are space and tab.
#pragma once

#include <win32/WinTypes.h>

#include <string_view>

DWORD CfgLeadingNumber(LPCSTR text);
// A profile key's text read as a number, as basGetProfileInt reads it: the
// same rule with the profile's blanks (space, tab, vertical tab, form feed,
// carriage return).
INT CfgProfileNumber(std::string_view text);

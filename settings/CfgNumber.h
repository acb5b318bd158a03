// Numbers kept as text: the leading decimal number of a text, as the product
// reads it everywhere (leading blanks and one sign allowed, digits up to the
// first other character, no digits gives 0, wrapping at 2^32).
#pragma once

#include <win32/WinTypes.h>

DWORD CfgLeadingNumber(LPCSTR text);

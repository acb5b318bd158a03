// The texts that libraries above this one added with Win32AddErrorTexts.
#pragma once

#include <win32/WinTypes.h>

// The added text of a code, or null.
LPCSTR Win32AddedErrorText(DWORD code);

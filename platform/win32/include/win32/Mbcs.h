// Walking and comparing texts in the process's multi-byte code page (UTF-8 in
// practice): the Win32 functions, over the one multi-byte helper of
// MbcsText.h, which C++ code of the platform uses directly.
#pragma once

#include <win32/WinTypes.h>

// The next character after the one at text; text itself at the terminator.
// A byte that does not start a valid sequence counts as one character.
LPSTR CharNextA(LPCSTR text);
// The character before current, never before start.
LPSTR CharPrevA(LPCSTR start, LPCSTR current);

// Compares without letter case, character by character (not byte by byte),
// folding the case of non-ASCII letters too. <0, 0 or >0.
int lstrcmpiA(LPCSTR a, LPCSTR b);
int lstrcmpA(LPCSTR a, LPCSTR b);
int lstrlenA(LPCSTR text);
// Copies at most capacity-1 bytes and always terminates; never cuts a
// multi-byte character in half.
LPSTR lstrcpynA(LPSTR dest, LPCSTR src, int capacity);

// File attributes.
#pragma once

#include <win32/WinError.h>

#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define FILE_ATTRIBUTE_READONLY 0x1u
#define FILE_ATTRIBUTE_DIRECTORY 0x10u
#define FILE_ATTRIBUTE_NORMAL 0x80u

// INVALID_FILE_ATTRIBUTES with the last error set when the path does not exist.
// Accepts "\" as a separator.
DWORD GetFileAttributesA(LPCSTR path);

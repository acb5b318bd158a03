// Listing a folder: FindFirstFileA, FindNextFileA, FindClose.
//
// As on the target system, FindFirstFileA takes a folder and a name pattern
// ("/home/user/*", "\" taken as "/"), returns a search handle with the first
// entry, and FindNextFileA gives the others until it fails with
// ERROR_NO_MORE_FILES; the entries "." and ".." come too, as in every folder
// but a root one. "*" matches any run of characters and "?" one character,
// without letter case, as the target system compares names.
//
// Differences on purpose: entries come in the file system's order; only the
// attributes and the name are filled in (sizes and times are 0, which spares
// a look-up per entry in a large folder): FILE_ATTRIBUTE_DIRECTORY for a
// folder or a link to one, FILE_ATTRIBUTE_HIDDEN for a name that starts with
// ".", as Linux desktops hide them, FILE_ATTRIBUTE_REPARSE_POINT for a
// symbolic link, else FILE_ATTRIBUTE_NORMAL. Names longer than MAX_PATH - 1
// bytes cannot occur (Linux allows 255).
#pragma once

#include <win32/FileInfo.h>

#define FILE_ATTRIBUTE_HIDDEN 0x2u
#define FILE_ATTRIBUTE_REPARSE_POINT 0x400u
#define ERROR_NO_MORE_FILES 18u

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAA = WIN32_FIND_DATAA*;

// INVALID_HANDLE_VALUE with the last error set: ERROR_PATH_NOT_FOUND when the
// folder does not exist, ERROR_ACCESS_DENIED when it cannot be read,
// ERROR_FILE_NOT_FOUND when no entry matches.
HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData);
BOOL FindClose(HANDLE hFindFile);

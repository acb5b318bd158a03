// The thread's last-error value and the error codes the product passes around.
#pragma once

#include <win32/WinTypes.h>

#define ERROR_SUCCESS 0u
#define NO_ERROR 0u
#define ERROR_FILE_NOT_FOUND 2u
#define ERROR_PATH_NOT_FOUND 3u
#define ERROR_ACCESS_DENIED 5u
#define ERROR_INVALID_HANDLE 6u
#define ERROR_NOT_ENOUGH_MEMORY 8u
#define ERROR_BAD_FORMAT 11u
#define ERROR_INVALID_DATA 13u
#define ERROR_OUTOFMEMORY 14u
#define ERROR_WRITE_PROTECT 19u
#define ERROR_NOT_SUPPORTED 50u
#define ERROR_FILE_EXISTS 80u
#define ERROR_INVALID_PARAMETER 87u
#define ERROR_INSUFFICIENT_BUFFER 122u
#define ERROR_INVALID_NAME 123u
#define ERROR_MOD_NOT_FOUND 126u
#define ERROR_PROC_NOT_FOUND 127u
#define ERROR_ALREADY_EXISTS 183u
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812u
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813u
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814u
#define ERROR_NO_MORE_ITEMS 259u
#define ERROR_TOO_MANY_POSTS 298u
#define ERROR_NOT_OWNER 288u
#define ERROR_SEM_TIMEOUT 121u
#define ERROR_TIMEOUT 1460u
#define ERROR_CANCELLED 1223u
#define ERROR_DISK_FULL 112u
#define ERROR_LOCK_VIOLATION 33u
#define ERROR_SHARING_VIOLATION 32u
#define ERROR_GEN_FAILURE 31u
#define ERROR_BUSY 170u

DWORD GetLastError();
void SetLastError(DWORD code);

// Maps an errno value to the nearest code above (ENOENT to ERROR_FILE_NOT_FOUND,
// EACCES and EPERM to ERROR_ACCESS_DENIED, ENOMEM to ERROR_NOT_ENOUGH_MEMORY,
// ENOSPC to ERROR_DISK_FULL, EROFS to ERROR_WRITE_PROTECT, ...).
DWORD Win32ErrorFromErrno(int err);

// A short English text for a code, or null when the code is not known here.
LPCSTR Win32ErrorText(DWORD code);

// Libraries above this one add the texts of the codes they define themselves
// (each in a range it documents), so that Win32ErrorText finds them as well.
// The texts must stay valid for the life of the process; a code that already
// has a text keeps it.
struct SWin32ErrorText {
    DWORD code;
    LPCSTR text;
};
void Win32AddErrorTexts(const SWin32ErrorText* texts, std::size_t count);

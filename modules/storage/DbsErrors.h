// Codes of the storage library for what SQLite and the file system report.
#pragma once

#include <win32/WinTypes.h>

struct sqlite3;

// The code for a failed SQLite call on db (null before a connection exists):
// ERROR_BUSY when the database stayed locked past the time-out,
// ERROR_WRITE_PROTECT when it is read-only, ERROR_BAD_FORMAT when the file is
// no storage, ERROR_INVALID_DATA when it is damaged, the errno's code for a
// failed system call, ERROR_GEN_FAILURE for anything else.
DWORD DbsCodeFromSqlite(int result, sqlite3* db);

/*
 * Translates a SQLite result into a Win32 code by its primary code, and asks the connection for
 * more only where that is too coarse. It must be called right after the failure, before another
 * call on the same connection changes the stored error.
 */
#include "DbsErrors.h"

#include <win32/WinError.h>

#include <sqlite3.h>

DWORD DbsCodeFromSqlite(int result, sqlite3* db) {
    const int nExtended = db != nullptr ? sqlite3_extended_errcode(db) : result;
    const int nSystemErrno = db != nullptr ? sqlite3_system_errno(db) : 0;
    // The low byte is the primary code: SQLITE_IOERR_READ is 266, and 266 & 0xFF is 10,
    // SQLITE_IOERR.
    switch (result & 0xFF) {
    case SQLITE_OK:
        return ERROR_SUCCESS;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ERROR_BUSY;
    case SQLITE_READONLY:
        return ERROR_WRITE_PROTECT;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return ERROR_ACCESS_DENIED;
    case SQLITE_NOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_FULL:
        return ERROR_DISK_FULL;
    case SQLITE_NOTADB:
        return ERROR_BAD_FORMAT;
    case SQLITE_CORRUPT:
        return ERROR_INVALID_DATA;
    case SQLITE_CONSTRAINT:
        // The only reference is that of a property to its object.
        return (nExtended == SQLITE_CONSTRAINT_FOREIGNKEY) ? ERROR_NO_MORE_ITEMS
                                                           : ERROR_INVALID_PARAMETER;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        // The errno tells a missing folder from a refused access, for example; without one only a
        // general code is left.
        if (nSystemErrno != 0) {
            return Win32ErrorFromErrno(nSystemErrno);
        }
        return (result & 0xFF) == SQLITE_CANTOPEN ? ERROR_FILE_NOT_FOUND : ERROR_GEN_FAILURE;
    default:
        return ERROR_GEN_FAILURE;
    }
}

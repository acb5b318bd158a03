// The product's storage library: numbered storages of named, typed objects
// whose properties are texts. Other modules reach it by loading the module
// and looking its procedures up by name, so everything here has C linkage.
//
// On this system a storage is one SQLite database, "Storage<number>.db" in the
// program folder ($TARVO_HOME when set, else the folder this module was
// loaded from). Several processes may open the same storage at once: the
// database runs in write-ahead-log mode and a call waits up to a few seconds
// for another process's write before it fails with ERROR_BUSY. Every write is
// one transaction, so a reader sees a property either old or new. New
// database files are created readable by the user alone.
//
// Differences from the target system, on purpose:
//  - creating an object that already exists (another process created it in
//    the meantime) opens that object and succeeds, so that two processes
//    saving at once both keep their writes;
//  - object and property names are compared without letter case (ASCII);
//  - dbsEnumObjectProperties and dbsDeleteObject are additions for the
//    administration tool, dbsBeginTransaction and dbsEndTransaction for
//    writing several properties as one change.
//
// Codes are 32-bit, 0 for success. Handles stay valid until the storage is
// released; objects belong to their storage and are not released one by one.
#pragma once

#include <win32/WinTypes.h>

// Called for each property in name order; return FALSE to stop.
using PFN_DBS_PROPERTY_CALLBACK = BOOL (*)(LPCSTR name, LPCSTR value, LPVOID context);

extern "C" {

// Opens (creating it when absent) storage number; null with the last error
// set when it cannot be opened: ERROR_PATH_NOT_FOUND (no program folder),
// ERROR_ACCESS_DENIED, ERROR_BAD_FORMAT or ERROR_INVALID_DATA (not a database
// or a damaged one), ERROR_BUSY (locked longer than the time-out).
HANDLE dbsGetStorage(DWORD number);
// Finds the object of that name and type; ERROR_NO_MORE_ITEMS (259) when there
// is none, *object then null.
DWORD dbsObjectByName(HANDLE storage, HANDLE* object, LPCSTR name, DWORD type);
// Copies the property's text, or defaultText (null: empty) when the object has
// no such property, into buffer: at most capacity-1 bytes, never half a
// character, always terminated.
DWORD dbsGetObjectPropertyA(HANDLE storage, HANDLE object, LPCSTR property, LPSTR buffer,
                            DWORD capacity, LPCSTR defaultText);
// Creates an object of that type and name with its text and flags.
DWORD dbsCreateObject(HANDLE storage, HANDLE* object, DWORD type, LPCSTR name, LPCSTR text,
                      DWORD flags);
// Writes one property, atomically. ERROR_INVALID_PARAMETER for an empty name;
// ERROR_ACCESS_DENIED when this process may not write the database file, or
// its mode lets nobody write it (root too); ERROR_WRITE_PROTECT on read-only
// media; ERROR_NO_MORE_ITEMS when the object was deleted meanwhile.
DWORD dbsSetObjectPropertyA(HANDLE storage, HANDLE object, LPCSTR property, LPCSTR text);
// Closes the storage; its handle and its objects' handles are then invalid.
DWORD dbsReleaseStorage(HANDLE storage);

// Calls callback for every property of the object, in name order.
DWORD dbsEnumObjectProperties(HANDLE storage, HANDLE object, PFN_DBS_PROPERTY_CALLBACK callback,
                              LPVOID context);
// Deletes the object with all its properties, atomically; its handle is then
// invalid.
DWORD dbsDeleteObject(HANDLE storage, HANDLE object);

// A transaction of the storage: the writes through this handle (of every
// thread) between dbsBeginTransaction and the dbsEndTransaction that closes
// it become visible to other connections together, or not at all when the
// process dies first. The outermost begin takes the database's write lock,
// waiting for another process's write as a write does (ERROR_BUSY after the
// time-out), and holds it to the end: other processes' writes wait meanwhile,
// their reads do not, and a property read inside the transaction cannot
// change before the commit (the way to write a value only when nobody else
// changed it).
//  - Transactions nest: an inner end with commit keeps its writes in the
//    transaction around it, without commit undoes just them. Only the
//    outermost end commits (commit TRUE) or rolls everything back (FALSE).
//  - A write that fails inside leaves the writes before it in the
//    transaction; when the database gave the whole transaction up (a full
//    disk, an I/O error), every later write and the end return that failure,
//    and nothing of the transaction is written.
//  - dbsReleaseStorage with a transaction open rolls it back.
// dbsEndTransaction gives ERROR_INVALID_HANDLE when no transaction is open.
DWORD dbsBeginTransaction(HANDLE storage);
DWORD dbsEndTransaction(HANDLE storage, BOOL commit);
}

// The same procedures as pointer types, for look-up through the base library.
using PFN_DBS_ENUM_OBJECT_PROPERTIES = DWORD (*)(HANDLE storage, HANDLE object,
                                                 PFN_DBS_PROPERTY_CALLBACK callback,
                                                 LPVOID context);
using PFN_DBS_DELETE_OBJECT = DWORD (*)(HANDLE storage, HANDLE object);
// "_dbsBeginTransaction@4", "_dbsEndTransaction@8"
using PFN_DBS_BEGIN_TRANSACTION = DWORD (*)(HANDLE storage);
using PFN_DBS_END_TRANSACTION = DWORD (*)(HANDLE storage, BOOL commit);

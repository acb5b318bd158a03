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
//    administration tool.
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
// Writes one property, atomically. ERROR_WRITE_PROTECT on a read-only
// storage; ERROR_NO_MORE_ITEMS when the object was deleted meanwhile.
DWORD dbsSetObjectPropertyA(HANDLE storage, HANDLE object, LPCSTR property, LPCSTR text);
// Closes the storage; its handle and its objects' handles are then invalid.
DWORD dbsReleaseStorage(HANDLE storage);

// Calls callback for every property of the object, in name order.
DWORD dbsEnumObjectProperties(HANDLE storage, HANDLE object, PFN_DBS_PROPERTY_CALLBACK callback,
                              LPVOID context);
// Deletes the object with all its properties, atomically; its handle is then
// invalid.
DWORD dbsDeleteObject(HANDLE storage, HANDLE object);
}

// The same procedures as pointer types, for look-up through the base library.
using PFN_DBS_ENUM_OBJECT_PROPERTIES = DWORD (*)(HANDLE storage, HANDLE object,
                                                 PFN_DBS_PROPERTY_CALLBACK callback,
                                                 LPVOID context);
using PFN_DBS_DELETE_OBJECT = DWORD (*)(HANDLE storage, HANDLE object);

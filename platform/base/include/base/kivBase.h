// The maker's base and common libraries: the profile, per-user values, paths,
// the storage-library loader and the system test.
//
// Stores on this system:
//  - the profile is the INI file "Tarvo.ini" in the program folder;
//  - per-user values live under $XDG_CONFIG_HOME/tarvo (default ~/.config/tarvo);
//  - the program folder is $TARVO_HOME when set, else the demo product folder of
//    the build (or the installation's data folder).
// Codes are 32-bit, 0 for success.
#pragma once

#include <base/NetAlert.h>
#include <win32/WinTypes.h>

extern "C" {

DWORD basInitLibrary(DWORD flags);
DWORD basFreeLibrary();

// Profile. Section and key names are compared without letter case. Returns the
// length copied (without the terminator). The text is cut to capacity-1 bytes.
DWORD basGetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                           DWORD capacity);
// Reads a number as the target system does: leading blanks, a sign, decimal
// digits up to the first other character; no digits gives 0; wraps at 2^32.
// The default only when the key is absent.
INT basGetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue);
// Writes (or, with a null text, deletes) one key; 0 or the failure's code.
DWORD basWriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR text);

// Per-user values under the root HKEY_CURRENT_USER.
DWORD basGetDWORDValue(HKEY root, LPCSTR name, DWORD* value);
DWORD basStoreDWORDValue(HKEY root, LPCSTR name, DWORD value);
// 2 (ERROR_FILE_NOT_FOUND) when there is no such value.
DWORD basDeleteValue(HKEY root, LPCSTR name);
// Reads exactly size bytes of a binary value; fails when the stored value is
// of another type or size.
DWORD basGetBinaryValue(HKEY root, LPCSTR name, LPVOID buffer, DWORD size);
DWORD basStoreBinaryValue(HKEY root, LPCSTR name, LPCVOID buffer, DWORD size);

// Batch scope of the profile and the per-user store. Between
// basBeginStoreBatch and the basEndStoreBatch that closes it, the writes of
// every thread of this process are kept in memory instead of being written,
// and every read of this process sees them. Closing the outermost scope with
// commit replays the kept writes of each store in the order they were made
// over what is on disk at that moment, under the store's lock, and replaces
// each store file once, atomically: another process's writes in between are
// kept, and a process killed at any moment leaves each store with all of the
// batch or none of it.
//  - Scopes nest. Closing an inner scope with commit hands its writes to the
//    scope around it; without commit it drops the writes made since it began.
//    Only the outermost scope writes.
//  - Inside a scope a write returns its argument checks' code (87) or 0 once
//    it is kept; a write that is refused is not kept and takes nothing else
//    with it. What could fail on disk (a store that may not be written, a lock
//    that cannot be had) is the result of closing the outermost scope, for
//    the store as a whole: it then keeps none of the batch's writes.
//  - A scope closed after a failure with commit writes what was written before
//    the failure, as the writes without a scope would have stayed written.
// Returns 0. Scopes are the process's, not a thread's.
DWORD basBeginStoreBatch();
// Closes the innermost scope. 0, ERROR_INVALID_HANDLE when no scope is open,
// or the first failure of the commit: profileResult and userResult (either may
// be null) receive 0 or the code of each store's commit.
DWORD basEndStoreBatch(BOOL commit, DWORD* profileResult, DWORD* userResult);

// Writes for a merge of three versions ("store my value unless another
// process changed the key since I read it"). The condition is checked when
// the write reaches the store: at once outside a scope, at the commit inside
// one, against the key as it stands there (the disk, and the batch's earlier
// writes), under the store's lock, so nothing can come in between. When the
// condition does not hold the write is left out and the result is still 0.
//
// Writes text (null: deletes the key) when the key's value is expected, as
// basGetProfileStringA gives it uncut (null: when the key is absent).
DWORD basWriteProfileStringIfA(LPCSTR section, LPCSTR key, LPCSTR expected, LPCSTR text);
// Stores (or deletes) a 32-bit value when basGetDWORDValue would give now what
// it gave when read: expectedResult (0, ERROR_FILE_NOT_FOUND or
// ERROR_INVALID_DATA) and, with 0, expectedValue. basDeleteValueIf gives 0
// when the value is absent.
DWORD basStoreDWORDValueIf(HKEY root, LPCSTR name, DWORD expectedResult, DWORD expectedValue,
                           DWORD value);
DWORD basDeleteValueIf(HKEY root, LPCSTR name, DWORD expectedResult, DWORD expectedValue);
// What is on disk now, without the writes of an open scope: 0 with the
// value (cut like basGetProfileStringA), ERROR_FILE_NOT_FOUND when absent, or
// a read failure's code. Another process may change it before a commit; the
// conditional writes above are the way to act on it without a race.
DWORD basGetStoredProfileStringA(LPCSTR section, LPCSTR key, LPSTR buffer, DWORD capacity);
DWORD basGetStoredDWORDValue(HKEY root, LPCSTR name, DWORD* value);

// Joins folder and a relative file name with one separator ("\" in the name is
// taken as a separator). Returns buffer; an empty text when it does not fit.
LPSTR basCreatePath(LPCSTR folder, LPCSTR file, LPSTR buffer, DWORD capacity);
// The folder of a language's files: <program folder>/Lang/<language ID>.
DWORD basCreateLanguagePath(WORD language, LPSTR buffer, DWORD capacity);

// Loads the storage library module of the program folder; null with the last
// error set when it cannot be loaded.
HMODULE basLoadStorage();
DWORD basFreeStorage(HMODULE module);
// Finds a procedure; decorated names ("_dbsGetStorage@4") resolve to the
// exported symbol ("dbsGetStorage"). Null with the last error set when missing.
FARPROC basGetProcAddress(HMODULE module, LPCSTR name);

// True when the system is of the kind that code names:
//   7    a system whose named kernel objects carry per-user access control
//        (always, here);
//   121  a desktop that cannot show layered (translucent) windows: no display
//        at all (neither WAYLAND_DISPLAY nor DISPLAY), or Qt on a platform
//        without a compositor ("offscreen", "minimal").
// Any other code is false. The environment variable TARVO_OS, when set,
// decides instead: a comma-separated list of the codes that are true ("121",
// "7,121"), or "none".
BOOL basIsOS(DWORD code);

// Password coding: codes a password text in place, or decodes its coded form;
// the same call does both. The coded form has the length of the text and,
// for every text in the system's code page (UTF-8), holds no NUL, ";", "&",
// blank or line break, so that it can stand in a recipient list and a profile
// value. The key is 32 random bytes made on first use in the program folder's
// file "Password.key" (mode 0600, made atomically so that processes racing to
// make it get the same key; a symbolic link there is refused), so a profile
// copied to another program folder does not decode. 0, 87 for a null text, or
// BAS_E_PASSWORD_KEY / BAS_E_PASSWORD_KEY_DAMAGED with the text unchanged.
#define BAS_E_PASSWORD_KEY 0x2000A050u         // the key file cannot be made or read
#define BAS_E_PASSWORD_KEY_DAMAGED 0x2000A051u // not a regular file of 32 bytes
DWORD basCodeStringPassword(LPSTR text);

// Sends an alert to every recipient of a set that the task library made
// (NetAlert.h tells how each type is delivered). title is the alert's short
// title (the mail's subject, the print job's title); message is its text;
// flags is 0. Every recipient is tried in the order of the set. 0 when every
// one was reached; else the code of the first failure: NETALERT_E_NO_RECIPIENT
// for a null set or one without recipients, NETALERT_E_BAD_TEXT for a title
// with a line break, 87 for a null message, or a code of NetAlert.h.
DWORD basNetAlert(HNETALERT set, LPCSTR title, LPCSTR message, DWORD flags);

// Common library: the program folder and the report folder, without a trailing
// separator. The texts stay valid until basFreeLibrary.
LPCSTR fsGetTarvoProgramPath();
LPCSTR fsGetTarvoReportPath();

// File-name completion and buffer growth.
//
// basAutoComplete switches file-name completion on in an edit control of the
// dialog framework (a CEdit, or a list's label editor from GetEditControl), as
// a user knows it from a file dialog: for a typed path that starts with "/",
// a popup proposes the entries of its folder that start with the last part,
// folders ending with "/"; the folder is read in the background. Flags:
// BAS_AUTOCOMPLETE_FILES (1) switches it on, 0 off. Returns 0; 1400 when
// hEdit is no window, 50 when it is not a one-line edit control, 87 for
// unknown flags. The base library reaches the control through the window
// system of the OS layer (win32/WindowSystem.h), not through the framework.
#define BAS_AUTOCOMPLETE_FILES 0x1u
DWORD basAutoComplete(HWND hEdit, DWORD dwFlags);

// Makes *ppBuffer hold at least dwNeeded bytes: when *pdwSize is smaller, a
// larger block (at least dwNeeded, at least twice the old size) replaces it,
// with the old *pdwSize bytes copied over; *ppBuffer and *pdwSize are then
// updated. A null *ppBuffer (with *pdwSize 0) starts a new buffer. Returns 0,
// 8 when memory runs out (buffer, contents and size unchanged), 87 for null
// arguments. The buffer must be null or come from basAdjustBuffer; release it
// with basFreeBuffer.
DWORD basAdjustBuffer(LPSTR* ppBuffer, DWORD* pdwSize, DWORD dwNeeded);
// Releases a buffer of basAdjustBuffer and sets *ppBuffer to null (and
// *pdwSize to 0 when given).
void basFreeBuffer(LPSTR* ppBuffer, DWORD* pdwSize);
}

// Worker threads, time texts and the product's web addresses.
extern "C" {

// Stops a worker thread: cancels what it waits for on other threads (a dialog
// that the UI thread shows for it, see framework/UiThreadCall.h), waits for
// it to end and closes the handle. 0, or ERROR_INVALID_HANDLE for a handle
// that is not a thread's.
DWORD basStopThread(HANDLE thread);

// A time (seconds since 1970-01-01 UTC; 0 stands for no time at all) as text:
// the date and time in the local time zone and the user's locale (LC_TIME),
// or for 0 the language module's word for "never" (string IDS_BAS_NEVER of
// the interface language, see base/BaseStringIds.h). flags: 0. Cut at a
// character boundary when it does not fit (ERROR_INSUFFICIENT_BUFFER).
DWORD basTime2String(LPSTR buffer, DWORD capacity, DWORD time, DWORD flags);

// The product's home page: the profile's UserInterface / HomePage, by default
// "https://www.example.com/". An address that does not fit gives an empty
// text and ERROR_INSUFFICIENT_BUFFER.
#define BAS_HOME_PAGE_SECTION "UserInterface"
#define BAS_HOME_PAGE_KEY "HomePage"
#define BAS_HOME_PAGE_DEFAULT "https://www.example.com/"
DWORD basGetHomePage(LPSTR buffer, DWORD capacity);
// The page address joined to the home page by the rules of URI references
// (RFC 3986): a full address stays itself, one starting with "/" replaces the
// home page's path, "x.html" its last segment, "?q" its query; "." and ".."
// are resolved. ERROR_INVALID_PARAMETER (and an empty text) when the page
// address is not a full address and the home page is not one either;
// ERROR_INSUFFICIENT_BUFFER (and an empty text) when the result does not fit.
DWORD basCreateURL(LPCSTR homePage, LPCSTR page, LPSTR buffer, DWORD capacity);
}

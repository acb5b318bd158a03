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

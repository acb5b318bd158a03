// The setup interface "Setup\setiface.dll" of the program folder (on this
// system Setup/libsetiface.so): language packages, the update service's last
// check and part versions, and the proxy dialog.
//
// The product loads the module by path and looks its procedures up by name,
// so this header only gives their types; its exports are exactly these four,
// with C linkage. Every procedure returns 0 or a code and fills its outputs
// also when it fails. The zero arguments of the callers: an owner window
// (null: none), flags and reserved words, all 0.
//
// Threads: the procedures may be called on any thread. The two dialogs are
// framework dialogs from templates of the language module (see
// setiface/SetifaceIds.h), run on the UI thread while the calling thread
// waits (framework/UiThreadCall.h); a caller stopped with basStopThread gets
// ERROR_CANCELLED instead of waiting. When the process has no Qt application
// object yet, the dialog runs on the calling thread, which the UI library
// then makes the UI thread.
#pragma once

#include <win32/WinTypes.h>

extern "C" {

// Shows the language-package dialog and returns when the user has closed it.
// *pdwChanges (may be null) is the number of packages installed or removed.
// ERROR_CANCELLED when the caller was stopped first; a code of the UI library
// when the dialog could not be shown.
DWORD setifaceChangePackages(HWND hWndParent, DWORD dwFlags, DWORD dwReserved, DWORD* pdwChanges);
using PFN_SETIFACE_CHANGE_PACKAGES = DWORD (*)(HWND, DWORD, DWORD, DWORD*);

// The time of the update service's last check (seconds since 1970-01-01 UTC,
// 0: never) from the state file Setup/setiface.state. A missing file or value
// and one that is not a number give 0 (with ERROR_FILE_NOT_FOUND or
// ERROR_INVALID_DATA as the result).
DWORD setifaceGetLastCheckTime(DWORD dwFlags, DWORD* pdwTime);
using PFN_SETIFACE_GET_LAST_CHECK_TIME = DWORD (*)(DWORD, DWORD*);

// The two part versions from the state file: the version the update service
// last found on its server (first) and the version installed (second), so the
// second is lower exactly when the service has found a newer version. Missing
// or broken values give 0, as for the last check.
DWORD setifaceGetPartVersions(DWORD dwFlags, DWORD dwReserved, DWORD* pdwServer,
                              DWORD* pdwInstalled);
using PFN_SETIFACE_GET_PART_VERSIONS = DWORD (*)(DWORD, DWORD, DWORD*, DWORD*);

// Shows the proxy dialog (Common / ProxySettings, ProxyAddress, ProxyPort of
// the profile, with a connection test) and returns when the user has closed
// it. 0 after OK or Cancel alike; ERROR_CANCELLED or a code of the UI library
// as for setifaceChangePackages.
DWORD setifaceSetProxyDialog(HWND hWndParent, DWORD dwFlags);
using PFN_SETIFACE_SET_PROXY_DIALOG = DWORD (*)(HWND, DWORD);
}

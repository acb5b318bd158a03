// basAutoComplete: the base library may not depend on the dialog framework,
// so it asks the edit control itself, by a message sent through the OS
// layer's window system, which the framework registers when it loads.
#include <base/kivBase.h>
#include <win32/WinError.h>
#include <win32/WindowSystem.h>

extern "C" DWORD basAutoComplete(HWND hEdit, DWORD dwFlags) {
    if ((dwFlags & ~BAS_AUTOCOMPLETE_FILES) != 0)
        return ERROR_INVALID_PARAMETER;
    // A window that does not know the message leaves the code as it is.
    DWORD code = ERROR_NOT_SUPPORTED;
    WPARAM flags = (dwFlags & BAS_AUTOCOMPLETE_FILES) != 0 ? FILECOMPLETION_FILESYSTEM : 0;
    if (!Win32SendWindowMessage(hEdit, EM_SETFILECOMPLETION, flags, reinterpret_cast<LPARAM>(&code),
                                nullptr))
        return GetLastError();
    return code;
}

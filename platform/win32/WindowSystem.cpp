/*
 * Forwards window messages through two functions registered at run time, so this code does not
 * call the window system by name. Until both are set, sending fails as it does for an invalid
 * window.
 */
#include <win32/WinError.h>
#include <win32/WindowSystem.h>

#include <atomic>

#ifndef ERROR_INVALID_WINDOW_HANDLE
#define ERROR_INVALID_WINDOW_HANDLE 1400u
#endif

namespace {

std::atomic<WIN32_SENDMESSAGEPROC> g_pfnSend{nullptr};
std::atomic<WIN32_ISWINDOWPROC> g_pfnIsWindow{nullptr};

} // namespace

void Win32RegisterWindowSystem(WIN32_SENDMESSAGEPROC pfnSend, WIN32_ISWINDOWPROC pfnIsWindow) {
    // The send function is stored last and loaded first below, so a sender that sees it also sees
    // the window check stored before it.
    g_pfnIsWindow.store(pfnIsWindow);
    g_pfnSend.store(pfnSend);
}

BOOL Win32SendWindowMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT* pResult) {
    WIN32_SENDMESSAGEPROC pfnSend = g_pfnSend.load();
    WIN32_ISWINDOWPROC pfnIsWindow = g_pfnIsWindow.load();
    if (pfnSend == nullptr || pfnIsWindow == nullptr || hWnd == nullptr || !pfnIsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    LRESULT result = pfnSend(hWnd, message, wParam, lParam);
    if (pResult != nullptr)
        *pResult = result;
    return TRUE;
}

// Makes the framework the window system of the OS layer while it is loaded,
// so that libraries below it reach its windows by handle (win32/WindowSystem.h).
#include <framework/Wnd.h>
#include <win32/WindowSystem.h>

namespace {

LRESULT Send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(hWnd, message, wParam, lParam);
}

BOOL Alive(HWND hWnd) {
    return IsWindow(hWnd);
}

struct CWindowSystemLink {
    CWindowSystemLink() { Win32RegisterWindowSystem(&Send, &Alive); }
    ~CWindowSystemLink() { Win32RegisterWindowSystem(nullptr, nullptr); }
};

const CWindowSystemLink g_link;

} // namespace

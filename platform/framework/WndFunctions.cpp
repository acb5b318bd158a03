// The window functions on bare handles (SendMessage, GetDlgItem, ...): each
// works through the CWnd of the handle and fails on a handle that names no
// window.
#include "WndCore.h"
#include "WndTable.h"

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return CWndCore::Send(hWnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return CWndCore::Post(hWnd, message, wParam, lParam);
}

// A window counts until its record is marked as destroying or is removed. The widget is not looked
// at, so this can be TRUE while CWndTable::Lookup already gives null.
BOOL IsWindow(HWND hWnd) {
    return CWndTable::IsAlive(hWnd) ? TRUE : FALSE;
}

// The last error is set only when the handle names no window; otherwise the result of the CWnd
// method is passed on and the last error is left alone here.
BOOL DestroyWindow(HWND hWnd) {
    if (CWnd* w = CWnd::FromHandle(hWnd))
        return w->DestroyWindow();
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

// The result is the earlier state, not success: TRUE means the window was disabled before. FALSE
// means that it was enabled or that the handle names no window.
BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->EnableWindow(bEnable) : FALSE;
}

BOOL IsWindowEnabled(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->IsWindowEnabled() : FALSE;
}

BOOL IsWindowVisible(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->IsWindowVisible() : FALSE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->ShowWindow(nCmdShow) : FALSE;
}

HWND GetParent(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    CWnd* p = w ? w->GetParent() : nullptr;
    return p ? p->m_hWnd : nullptr;
}

HWND GetDlgItem(HWND hDlg, int nID) {
    CWnd* w = CWnd::FromHandle(hDlg);
    CWnd* c = w ? w->GetDlgItem(nID) : nullptr;
    return c ? c->m_hWnd : nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->GetDlgCtrlID() : 0;
}

// The CWnd method returns nothing, so TRUE only says that the handle named a window.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (w == nullptr)
        return FALSE;
    w->InvalidateRect(lpRect, bErase);
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (w == nullptr)
        return FALSE;
    w->UpdateWindow();
    return TRUE;
}

// On an unknown handle the caller's rectangle keeps its old contents, whereas CWnd::GetWindowRect
// on a lost window fills it with zeros.
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (w == nullptr)
        return FALSE;
    w->GetWindowRect(lpRect);
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (w == nullptr)
        return FALSE;
    w->GetClientRect(lpRect);
    return TRUE;
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (w == nullptr)
        return FALSE;
    w->SetWindowText(lpString);
    return TRUE;
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (w == nullptr) {
        // Leaves an empty string for a caller that ignores the result; the size is checked because
        // even the terminator needs one character of room.
        if (lpString && nMaxCount > 0)
            lpString[0] = '\0';
        return 0;
    }
    return w->GetWindowText(lpString, nMaxCount);
}

HWND GetFocus() {
    CWnd* w = CWnd::GetFocus();
    return w ? w->m_hWnd : nullptr;
}

// A null result is ambiguous: the handle named no window, or no framework window had the focus
// before.
HWND SetFocus(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (w == nullptr)
        return nullptr;
    CWnd* previous = w->SetFocus();
    return previous ? previous->m_hWnd : nullptr;
}

DWORD GetMessagePos() {
    const QPoint p = CWndCore::CurrentInputPos();
    // Each coordinate is cut to 16 bits, x in the low word and y in the high one. The position
    // (-5, 20) becomes 0x0014FFFB, so a reader must take each half as a signed short to get -5
    // back.
    return MAKELONG(static_cast<WORD>(static_cast<short>(p.x())),
                    static_cast<WORD>(static_cast<short>(p.y())));
}

// Only the three modifiers and two mouse buttons below are known; any other key reads as up. The
// low bit, which tells whether a key is toggled, is never set.
short GetKeyState(int nVirtKey) {
    Qt::KeyboardModifiers mods = CWndCore::CurrentModifiers();
    Qt::MouseButtons buttons = CWndCore::CurrentButtons();
    bool down = false;
    switch (nVirtKey) {
    case VK_SHIFT:
        down = mods & Qt::ShiftModifier;
        break;
    case VK_CONTROL:
        down = mods & Qt::ControlModifier;
        break;
    case VK_MENU:
        down = mods & Qt::AltModifier;
        break;
    case VK_LBUTTON:
        down = buttons & Qt::LeftButton;
        break;
    case VK_RBUTTON:
        down = buttons & Qt::RightButton;
        break;
    default:
        break;
    }
    // As a short, 0x8000 is negative, so both usual tests work: a result below zero and a mask
    // with 0x8000.
    return down ? static_cast<short>(0x8000) : 0;
}

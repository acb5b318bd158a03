// CWnd: a window of the dialog framework, and the window functions that work
// on bare handles.
//
// As on the target system a window is reached through its handle (HWND). The
// handle names the framework's own window record, never a Qt widget: it stays
// a safe value after the window is gone (every function then fails, with
// ERROR_INVALID_WINDOW_HANDLE where a code is returned) and is never reused
// for another window. A CWnd object is attached to at most one window; the
// framework attaches an object of the control's class (CButton, CEdit, ...) to
// every control it creates from a template, and DDX_Control / SubclassWindow
// attach the caller's own object instead, whose message map then sees the
// control's messages.
//
// Texts are narrow strings in the process's code page (UTF-8); the framework
// converts them at the Qt boundary. Coordinates are pixels: a child window's
// position is in its parent's client coordinates, a top-level window's in
// screen coordinates.
//
// Differences on purpose: there is no non-client area apart from what the
// desktop's window frame adds to top-level windows; the clip styles
// (WS_CLIPCHILDREN, WS_CLIPSIBLINGS) are accepted and kept in the style but
// change nothing, since Qt always clips. Painting is Qt's; InvalidateRect,
// UpdateWindow and RedrawWindow schedule or force Qt repaints.
#pragma once

#include <framework/CmdTarget.h>
#include <framework/ModuleState.h>

#include <string>

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The attached window, or null.
    HWND m_hWnd = nullptr;
    // The module context this window's messages are handled in; the context
    // current when the object was constructed.
    AFX_MODULE_STATE* m_pModuleState = nullptr;

    // The object attached to a window (for controls without an object of the
    // caller, the framework's own object of the control's class). Null for a
    // handle that names no live window.
    static CWnd* FromHandle(HWND hWnd);
    // Only an object attached with Attach/SubclassWindow/Create; else null.
    static CWnd* FromHandlePermanent(HWND hWnd);
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }

    // Attaches this object to a live window: from now on the window's messages
    // run through this object's WindowProc. Fails when this object already has
    // a window or the window already has an object of the caller.
    BOOL Attach(HWND hWnd);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // ---- messages
    // Sent messages run at once on the UI thread (from another thread the
    // caller waits for the result); posted ones are queued and run by the UI
    // thread's message loop. Both work from any thread. PostMessage returns
    // FALSE with ERROR_INVALID_WINDOW_HANDLE when the window is gone, and a
    // message posted to a window that is destroyed before it runs is dropped.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // The chain every message takes: WindowProc -> OnWndMsg (commands to
    // OnCommand, notifications to OnNotify, everything else to the message
    // map) -> DefWindowProc when nothing handled it.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The window class's own handling (a control's default behaviour, the
    // dialog keys of a dialog).
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Called after the window is gone and the object detached; the default
    // does nothing (objects of the caller are deleted by the caller).
    virtual void PostNcDestroy();

    // Sends WM_DESTROY to the window and then to each child (children of a
    // window are destroyed after it has seen WM_DESTROY), frees the widgets and
    // detaches the objects. A modal dialog that is destroyed ends its loop.
    virtual BOOL DestroyWindow();

    // Makes a control of a registered window class as a child of pParentWnd
    // (rect in pixels, in the parent's client coordinates) and attaches this
    // object to it.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID);

    // ---- children
    // The child control (or child dialog) with this ID: direct children first,
    // then the children of child dialogs (DS_CONTROL). Null when none.
    CWnd* GetDlgItem(int nID) const;
    void GetDlgItem(int nID, HWND* phWnd) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    CWnd* GetParent() const;
    // The owner of a top-level window (the window given as parent of a modal
    // dialog); for a child window, its parent.
    CWnd* GetOwner() const;
    CWnd* GetTopLevelParent() const;

    // ---- text
    void SetWindowText(LPCSTR lpszString);
    // Copies at most nMaxCount - 1 bytes (cut at a character boundary) and a
    // terminator; returns the bytes copied.
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(std::string& rString) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int nID, LPCSTR lpszString);
    int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, std::string& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    // Leading blanks, an optional sign (when bSigned) and decimal digits;
    // *lpTrans FALSE when there were no digits or the value overflowed.
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;

    // ---- buttons by ID
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    // Checks nIDCheckButton and unchecks every other button from nIDFirst to
    // nIDLast; sends no notification.
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    // The checked button of that range, or 0.
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const;

    // ---- state
    // A disabled window takes no input; disabling a dialog disables all of
    // its input. Returns non-zero when the window was disabled before.
    BOOL EnableWindow(BOOL bEnable = TRUE);
    // The window's own enabled state (a control of a disabled dialog keeps
    // its own state, as on the target system).
    BOOL IsWindowEnabled() const;
    // SW_HIDE hides; every other command shows. Returns non-zero when the
    // window was visible before.
    BOOL ShowWindow(int nCmdShow);
    // True when the window and all its parents are shown.
    BOOL IsWindowVisible() const;
    BOOL IsWindow() const;

    // ---- geometry
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    // The window's rectangle, frame included, in screen coordinates.
    void GetWindowRect(LPRECT lpRect) const;
    // (0, 0, client width, client height).
    void GetClientRect(LPRECT lpRect) const;
    void ScreenToClient(POINT* lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void ClientToScreen(POINT* lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    // Centres a top-level window on its owner, or on the screen without one.
    void CenterWindow(CWnd* pAlternateOwner = nullptr);

    // ---- painting
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void Invalidate(BOOL bErase = TRUE);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, void* prgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);

    // ---- focus
    // Gives this window the keyboard focus; returns the window that had it.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    // The active top-level window of the framework, or null.
    static CWnd* GetActiveWindow();

    // ---- styles
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // WS_DISABLED and WS_VISIBLE take effect; the other bits are kept and
    // passed to the control class, which applies those it knows.
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);

    // ---- icon
    // Sets the window's big or small icon; returns the previous one. The
    // window does not own the icon.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;

    // ---- owner and boxes
    // The window that should own a dialog or message box: pParent's top-level
    // window, else the active modal dialog, else the active window; may be null.
    static CWnd* GetSafeOwner(CWnd* pParent = nullptr, HWND* pWndTop = nullptr);
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // ---- timers: WM_TIMER with the ID reaches the window every nElapse ms.
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void* lpfnTimer = nullptr);
    BOOL KillTimer(UINT_PTR nIDEvent);

protected:
    // DefWindowProc with the message being handled now.
    LRESULT Default();
    // Default handlers that a map may name (ON_WM_DESTROY() and so on).
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};

// ---- the same on bare handles.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsWindow(HWND hWnd);
BOOL DestroyWindow(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
HWND GetParent(HWND hWnd);
HWND GetDlgItem(HWND hDlg, int nID);
int GetDlgCtrlID(HWND hWnd);
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL UpdateWindow(HWND hWnd);
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString);
int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount);
HWND GetFocus();
HWND SetFocus(HWND hWnd);
// Negative while the key is held down during the input being handled (the
// modifier keys VK_SHIFT, VK_CONTROL, VK_MENU and the mouse buttons).
short GetKeyState(int nVirtKey);
// The screen position of the input being handled: where the mouse button was
// pressed or released for a click, where the mouse stood for a key (the
// cursor's position before any input came). x in the low word, y in the high
// word, each a signed 16-bit value.
DWORD GetMessagePos();

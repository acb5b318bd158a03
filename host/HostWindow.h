// The host's own window, the hWndParent of its cfpDoConfig call: a hidden Qt
// widget made a window of the framework with AfxAttachFrontEndWindow, as any
// front end with a window of its own does. Every message that reaches it
// (the update page's links post CFP_WM_UPDATE_LINK1 and CFP_WM_UPDATE_LINK2)
// is printed as a line "message N" on standard output and kept for the
// script check "expect received N".
#pragma once

#include <win32/WinTypes.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class QWidget;

class CHostWindow {
public:
    // Made on the UI thread once the Qt application object exists; without
    // one (no cfpInitLibrary, or a failed one) there is no window.
    CHostWindow();
    ~CHostWindow();
    CHostWindow(const CHostWindow&) = delete;
    CHostWindow& operator=(const CHostWindow&) = delete;

    // Null when there is no window.
    HWND Handle() const { return m_hWnd; }

    // The host's window while it exists, else null.
    static CHostWindow* Current();
    // Takes the first message N received and not taken yet; false when none.
    bool TakeReceived(UINT nMessage);
    // Every message received so far, in order.
    std::vector<UINT> Received() const;

private:
    static intptr_t OnMessage(void* pContext, HWND hWnd, uint32_t message, uintptr_t wParam,
                              intptr_t lParam);

    std::unique_ptr<QWidget> m_pWidget;
    HWND m_hWnd = nullptr;
    mutable std::mutex m_lock;
    std::vector<UINT> m_received;
    std::vector<bool> m_taken;
};

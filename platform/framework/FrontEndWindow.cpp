// A front end's own widget as a top-level window of the framework: a window
// record whose object hands application messages to the front end's
// procedure. The record never owns the widget.
#include "WndCore.h"
#include "WndTable.h"

#include <framework/FrontEndWindow.h>
#include <framework/Wnd.h>

namespace {

class CFrontEndWnd : public CWnd {
public:
    AFX_FRONTEND_PROC m_pfnProc = nullptr;
    void* m_pContext = nullptr;

    // The framework's own messages (WM_ENABLE while a dialog disables the
    // window, WM_DESTROY when the handle ends) stay here.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message < WM_USER || m_pfnProc == nullptr)
            return 0;
        return m_pfnProc(m_pContext, m_hWnd, message, wParam, lParam);
    }
};

const char* const kFrontEndClass = "#FrontEnd";

} // namespace

extern "C" AFX_HWND AfxAttachFrontEndWindow(void* pWidget, AFX_FRONTEND_PROC pfnProc,
                                            void* pContext) {
    if (pWidget == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!CWndCore::OnUiThread()) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(pWidget);
    CWndRecord* r = CWndTable::FromWidget(widget);
    if (r != nullptr && !r->foreign) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (r == nullptr) {
        r = CWndCore::MakeRecord(nullptr, nullptr, kFrontEndClass,
                                 widget->isVisible() ? WS_POPUP | WS_VISIBLE : WS_POPUP, 0,
                                 [] { return new CFrontEndWnd(); });
        r->foreign = true;
        CWndTable::SetWidget(r, widget);
        const HWND h = r->hWnd;
        // Deleted by the front end: the handle goes with it, quietly.
        r->foreignDestroyed =
            QObject::connect(widget, &QObject::destroyed, [h] { CWndCore::Destroy(h); });
    }
    auto* object = static_cast<CFrontEndWnd*>(r->pDefault.get());
    object->m_pfnProc = pfnProc;
    object->m_pContext = pContext;
    return r->hWnd;
}

extern "C" int AfxDetachFrontEndWindow(AFX_HWND hWnd) {
    CWndRecord* r = CWndCore::OnUiThread() ? CWndTable::Lookup(hWnd) : nullptr;
    if (r == nullptr || !r->foreign) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    CWndCore::Destroy(hWnd);
    return 1;
}

// CWnd itself: the object and its window, handles, and messages through the
// object's message map down to the default window procedure.
#include "FileNameCompleter.h"
#include "WndCore.h"
#include "WndTable.h"

#include <framework/QtBridge.h>
#include <win32/Mbcs.h>
#include <win32/WindowSystem.h>

#include <cstring>

#include <vector>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

struct CCurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// The messages being handled on this thread, innermost last. A handler that sends another message
// nests a second entry, and Default repeats the one on top.
thread_local std::vector<CCurrentMessage> t_messages;

CWndRecord* Rec(HWND h) {
    return CWndTable::Lookup(h);
}

} // namespace

CWnd::CWnd() : m_pModuleState(AfxGetModuleState()) {}

// Destroys the window only if this object made it and its widget still exists; otherwise it just
// lets go of the record and the window lives on. The derived parts are already gone here, so
// WM_DESTROY and PostNcDestroy reach only CWnd's own virtual functions.
CWnd::~CWnd() {
    CWndRecord* r = CWndTable::LookupRaw(m_hWnd);
    if (r == nullptr || r->pWnd != this)
        return;
    if (r->createdByObject && !r->widget.isNull()) {
        CWndCore::Destroy(m_hWnd);
        return;
    }
    r->pWnd = nullptr;
    m_hWnd = nullptr;
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    CWndRecord* r = Rec(hWnd);
    return r ? r->Target() : nullptr;
}

// Gives only an object that was attached or that created the window; a window with just its
// default object yields null, unlike in FromHandle.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    CWndRecord* r = Rec(hWnd);
    return r ? r->pWnd : nullptr;
}

BOOL CWnd::Attach(HWND hWnd) {
    CWndRecord* r = Rec(hWnd);
    // One object holds one window and the reverse. An object that already has a handle fails even
    // for that same window, so Detach must come first.
    if (r == nullptr || m_hWnd != nullptr || (r->pWnd != nullptr && r->pWnd != this)) {
        SetLastError(r == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    r->pWnd = this;
    m_hWnd = hWnd;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    // The record is released only if it still names this object; the object forgets its handle in
    // either case.
    if (CWndRecord* r = Rec(h); r != nullptr && r->pWnd == this)
        r->pWnd = nullptr;
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    return Attach(hWnd);
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (pParent == nullptr)
        return FALSE;
    // GetDlgItem also searches child dialogs, so the control need not be a direct child of
    // pParent.
    CWnd* child = pParent->GetDlgItem(static_cast<int>(nID));
    return child != nullptr && SubclassWindow(child->m_hWnd);
}

HWND CWnd::UnsubclassWindow() {
    return Detach();
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return CWndCore::Send(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return CWndCore::Post(m_hWnd, message, wParam, lParam);
}

// Keeps the arguments on t_messages while the handler runs, so that Default can repeat them. What
// OnWndMsg does not take goes on to DefWindowProc.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    t_messages.push_back({message, wParam, lParam});
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    t_messages.pop_back();
    return result;
}

LRESULT CWnd::Default() {
    // Outside any message there is nothing to repeat.
    if (t_messages.empty())
        return 0;
    CCurrentMessage m = t_messages.back();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

// Commands and notifications pass through the virtual OnCommand and OnNotify, so a derived class
// can take them before the message map does. A handled command gives 0, whatever its handler
// returned.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            *pResult = 0;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        LRESULT result = 0;
        if (OnNotify(wParam, lParam, &result)) {
            *pResult = result;
            return TRUE;
        }
        return FALSE;
    }
    return DispatchMessageMap(message, wParam, lParam, pResult);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    LRESULT ignored = 0;
    return DispatchMessageMap(WM_COMMAND, wParam, lParam, &ignored);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return DispatchMessageMap(WM_NOTIFY, wParam, lParam, pResult);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    CWndRecord* r = Rec(m_hWnd);
    if (r == nullptr)
        return 0;
    // Noted before the control sees the message, so that Destroy does not run the control's
    // default a second time.
    if (message == WM_DESTROY)
        r->defaultDestroyDone = true;
    // The control's implementation comes first; the cases below serve windows without one and
    // messages it declines.
    if (r->impl) {
        LRESULT result = 0;
        if (r->impl->DefWindowProc(message, wParam, lParam, &result))
            return result;
    }
    switch (message) {
    case WM_SETTEXT:
        CWndCore::SetText(r, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        return TRUE;
    case WM_GETTEXT: {
        std::string text = CWndCore::GetText(r);
        if (wParam == 0 || lParam == 0)
            return 0;
        // wParam is the buffer size with the terminator: for "Hello" and a size of 4 the buffer
        // gets "Hel" and the result is 3.
        lstrcpynA(reinterpret_cast<LPSTR>(lParam), text.c_str(), static_cast<int>(wParam));
        return static_cast<LRESULT>(std::strlen(reinterpret_cast<LPSTR>(lParam)));
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(CWndCore::GetText(r).size());
    case WM_SETICON: {
        // Read before the slot is overwritten, because the sender gets the replaced icon back.
        HICON previous = wParam == ICON_BIG ? r->iconBig : r->iconSmall;
        HICON icon = reinterpret_cast<HICON>(lParam);
        (wParam == ICON_BIG ? r->iconBig : r->iconSmall) = icon;
        if (!r->widget.isNull() && r->widget->isWindow()) {
            // Qt takes one icon per window. A big icon alone is used as it is; with a small one
            // set, the big icon's pixmaps are added to it size by size.
            QIcon q = AfxGetQIcon(r->iconBig ? r->iconBig : r->iconSmall);
            if (!q.isNull() && !r->iconSmall)
                r->widget->setWindowIcon(q);
            else if (r->iconSmall) {
                QIcon both = AfxGetQIcon(r->iconSmall);
                if (r->iconBig)
                    for (const QSize& s : AfxGetQIcon(r->iconBig).availableSizes())
                        both.addPixmap(AfxGetQIcon(r->iconBig).pixmap(s));
                r->widget->setWindowIcon(both);
            }
        }
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? r->iconBig : r->iconSmall);
    case WM_CLOSE:
        // A child window ignores WM_CLOSE by default; only a window without a parent is destroyed.
        if (r->hParent == nullptr)
            CWndCore::Destroy(m_hWnd);
        return 0;
    case EM_SETFILECOMPLETION:
        AfxSetFileCompletion(r->widget, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}

void CWnd::PostNcDestroy() {}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr)
        return FALSE;
    return CWndCore::Destroy(m_hWnd) ? TRUE : FALSE;
}

void CWnd::OnDestroy() {
    Default();
}

void CWnd::OnClose() {
    Default();
}

// The parameters are unused: Default repeats the original message, so values changed by a derived
// handler do not reach the default procedure.
void CWnd::OnSize(UINT, int, int) {
    Default();
}

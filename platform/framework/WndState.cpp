// CWnd: shown and enabled state, focus and the active window, styles, icons,
// owners, message boxes and timers.
#include "ModalStack.h"
#include "WndCore.h"
#include "WndTable.h"

#include <framework/MessageBox.h>
#include <framework/QtBridge.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

BOOL CWnd::EnableWindow(BOOL bEnable) {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr)
        return FALSE;
    // WA_ForceDisabled marks a widget disabled in its own right; isEnabled() would also be false
    // under a disabled parent. It must be read before setEnabled, which changes it.
    BOOL wasDisabled = r->widget->testAttribute(Qt::WA_ForceDisabled) ? TRUE : FALSE;
    r->widget->setEnabled(bEnable != FALSE);
    if (bEnable)
        r->style &= ~WS_DISABLED;
    else
        r->style |= WS_DISABLED;
    // One side says disabled and the other enabled, so equal values mean a change. Enabling an
    // enabled window compares FALSE with TRUE and sends nothing; disabling it compares FALSE with
    // FALSE and sends WM_ENABLE.
    if ((wasDisabled != FALSE) == (bEnable != FALSE))
        CWndCore::Dispatch(r, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    return r != nullptr && !r->widget->testAttribute(Qt::WA_ForceDisabled);
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr)
        return FALSE;
    // isHidden() tells the window's own state, so a child shown in a hidden parent counts as shown
    // here, while IsWindowVisible gives FALSE for it.
    BOOL wasVisible = r->widget->isHidden() ? FALSE : TRUE;
    if (nCmdShow == SW_HIDE) {
        r->widget->hide();
        r->style &= ~WS_VISIBLE;
    } else {
        if (nCmdShow == SW_SHOWMAXIMIZED)
            r->widget->showMaximized();
        else if (nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINIMIZED)
            r->widget->showMinimized();
        else if (nCmdShow == SW_RESTORE)
            r->widget->showNormal();
        else
            r->widget->show();
        // Only top-level windows are activated, and the two no-activate commands show the window
        // without taking activation from another.
        if (r->widget->isWindow() && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE)
            r->widget->activateWindow();
        r->style |= WS_VISIBLE;
        CWndCore::NotifySizeIfChanged(r);
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    return r != nullptr && r->widget->isVisible();
}

BOOL CWnd::IsWindow() const {
    return CWndTable::Lookup(m_hWnd) != nullptr;
}

CWnd* CWnd::SetFocus() {
    // Must be asked before the focus moves, or the result would name the new window.
    CWnd* previous = GetFocus();
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr)
        return previous;
    // A control's class names the widget that takes the keys, which need not be the record's own;
    // a dialog has no impl and uses its widget.
    QWidget* target = r->impl ? r->impl->FocusWidget() : r->widget.data();
    if (target != nullptr)
        target->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus() {
    QWidget* w = QApplication::focusWidget();
    // Qt reports no focus widget while the application is inactive. The topmost modal widget still
    // remembers which of its children had the focus, so that one is used.
    if (w == nullptr) {
        if (QWidget* top = CModalStack::TopWidget())
            w = top->focusWidget();
    }
    HWND h = AfxFindHwnd(w);
    return h ? FromHandle(h) : nullptr;
}

CWnd* CWnd::GetActiveWindow() {
    QWidget* w = QApplication::activeWindow();
    if (w == nullptr)
        w = CModalStack::TopWidget();
    HWND h = AfxFindHwnd(w);
    return h ? FromHandle(h) : nullptr;
}

DWORD CWnd::GetStyle() const {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr)
        return 0;
    // The visible and disabled bits are read from the widget, not the record, so they stay right
    // when the widget was shown or disabled directly through Qt.
    DWORD style = r->style & ~(WS_VISIBLE | WS_DISABLED);
    if (!r->widget->isHidden())
        style |= WS_VISIBLE;
    if (r->widget->testAttribute(Qt::WA_ForceDisabled))
        style |= WS_DISABLED;
    return style;
}

DWORD CWnd::GetExStyle() const {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    return r ? r->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT) {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr)
        return FALSE;
    DWORD old = GetStyle();
    // A bit in both masks ends up set, because dwAdd is applied last.
    DWORD now = (old & ~dwRemove) | dwAdd;
    if (now == old)
        return FALSE;
    r->style = now;
    // The exclusive or leaves just the bits that changed. Removing WS_VISIBLE from a shown window
    // leaves that bit set here and clear in now, so ShowWindow gets SW_HIDE.
    if ((old ^ now) & WS_DISABLED)
        EnableWindow((now & WS_DISABLED) ? FALSE : TRUE);
    if ((old ^ now) & WS_VISIBLE)
        ShowWindow((now & WS_VISIBLE) ? SW_SHOW : SW_HIDE);
    // The control's class hears of the change last, when the widget's enabled and shown state
    // already matches the new style.
    if (r->impl)
        r->impl->OnStyleChanged(old, now);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT) {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr)
        return FALSE;
    DWORD old = r->exStyle;
    r->exStyle = (old & ~dwRemove) | dwAdd;
    return r->exStyle != old ? TRUE : FALSE;
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
    return reinterpret_cast<HICON>(SendMessage(WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
}

// Tries the top-level parent of pParent, then the topmost modal dialog, then the active window.
// The last two may give null, and then both the result and *pWndTop are null.
CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop) {
    CWnd* owner = nullptr;
    if (pParent != nullptr && pParent->IsWindow())
        owner = pParent->GetTopLevelParent();
    if (owner == nullptr) {
        HWND h = CModalStack::TopDialog();
        owner = h ? FromHandle(h) : nullptr;
    }
    if (owner == nullptr)
        owner = GetActiveWindow();
    if (owner != nullptr)
        owner = owner->GetTopLevelParent();
    if (pWndTop != nullptr)
        *pWndTop = owner ? owner->m_hWnd : nullptr;
    return owner;
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
    return MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*) {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr)
        return 0;
    // A reference into the map: an unknown ID inserts a null entry, which the assignment below
    // fills. A known ID reuses its timer, so setting it again restarts it with the new interval.
    QTimer*& timer = r->timers[nIDEvent];
    if (timer == nullptr)
        timer = new QTimer();
    // Drops the connection of an earlier call; otherwise a timer set twice would send two WM_TIMER
    // messages at each time-out.
    timer->disconnect();
    // The timer's function keeps the handle and not the record, and looks it up at each tick, so a
    // tick after the window is gone finds nothing and sends no message.
    HWND h = m_hWnd;
    QObject::connect(timer, &QTimer::timeout, [h, nIDEvent] {
        CUserInputScope scope;
        if (CWndRecord* rec = CWndTable::Lookup(h))
            CWndCore::Dispatch(rec, WM_TIMER, nIDEvent, 0);
    });
    // An interval of 0 is raised to 1 ms, since a QTimer with 0 fires on every pass of the event
    // loop.
    timer->start(static_cast<int>(std::max(nElapse, 1u)));
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr)
        return FALSE;
    auto it = r->timers.find(nIDEvent);
    if (it == r->timers.end())
        return FALSE;
    // The map holds plain pointers, so erasing the entry alone would leave the timer running.
    delete it->second;
    r->timers.erase(it);
    return TRUE;
}

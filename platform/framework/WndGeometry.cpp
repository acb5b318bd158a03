// CWnd: position and size, coordinates, centring and repainting.
#include "WndCore.h"
#include "WndTable.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

namespace {

// A RECT's right and bottom lie just outside the area, so plain differences give the size: {10,
// 20, 110, 70} becomes 100 by 50 at (10, 20).
QRect ToQRect(const RECT& rc) {
    return QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

// Right and bottom are built from the size because QRect::right() is left + width - 1. For a
// rectangle at x 10 with width 100 it would give 109, where a RECT needs 110.
RECT ToRect(const QRect& r) {
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

} // namespace

// The position and size are those of the outer rectangle: screen coordinates with the frame for a
// top-level window, the parent's coordinates for a child.
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr)
        return;
    QWidget* w = r->widget;
    nWidth = std::max(nWidth, 0);
    nHeight = std::max(nHeight, 0);
    if (w->isWindow()) {
        // setGeometry places the area inside the frame, so the frame's share is taken off first.
        // With borders of 5 at each side, 30 on top and 5 below, a request for (50, 60) and 300 by
        // 200 sets (55, 90) and 290 by 165.
        QRect frame = w->frameGeometry();
        QRect inner = w->geometry();
        int left = inner.left() - frame.left();
        int top = inner.top() - frame.top();
        int extraW = frame.width() - inner.width();
        int extraH = frame.height() - inner.height();
        w->setGeometry(x + left, y + top, std::max(nWidth - extraW, 0),
                       std::max(nHeight - extraH, 0));
        // Before the first show the frame is unknown; DoModal places the
        // window again once it is, so that GetWindowRect gives this rect back.
        if (!w->isVisible())
            w->setProperty("cfgpPendingFrame", QRect(x, y, nWidth, nHeight));
    } else {
        w->setGeometry(x, y, nWidth, nHeight);
    }
    if (bRepaint)
        w->update();
    CWndCore::NotifySizeIfChanged(r);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    if (lpRect != nullptr)
        MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                   lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr)
        return FALSE;
    // The current rectangle is brought into the coordinates MoveWindow expects, which for a child
    // are its parent's. Without this, a child that keeps its position would be moved to its screen
    // coordinates.
    RECT rc;
    GetWindowRect(&rc);
    if (!r->widget->isWindow() && r->hParent != nullptr) {
        if (CWnd* parent = FromHandle(r->hParent))
            parent->ScreenToClient(&rc);
    }
    if (nFlags & SWP_NOMOVE) {
        x = rc.left;
        y = rc.top;
    }
    // MoveWindow needs all four numbers, so the part to be kept is filled from the current
    // rectangle. With SWP_NOSIZE, moving an 80 by 20 control to (5, 7) calls MoveWindow(5, 7, 80,
    // 20).
    if (nFlags & SWP_NOSIZE) {
        cx = rc.right - rc.left;
        cy = rc.bottom - rc.top;
    }
    if (!(nFlags & (SWP_NOMOVE)) || !(nFlags & SWP_NOSIZE))
        MoveWindow(x, y, cx, cy, !(nFlags & SWP_NOREDRAW));
    if (!(nFlags & SWP_NOZORDER)) {
        // Null has two meanings below: the top place, or a window to insert after that has no
        // record. The test before Restack looks at pWndInsertAfter to tell them apart, so in the
        // second case the Tab order stays as it is.
        HWND hAfter = nullptr;
        // HWND_BOTTOM is a marker value and not an object, so it must be compared before the
        // pointer is followed for its m_hWnd.
        if (pWndInsertAfter == reinterpret_cast<const CWnd*>(HWND_BOTTOM)) {
            r->widget->lower();
            hAfter = HWND_BOTTOM;
        } else if (pWndInsertAfter == nullptr) {
            r->widget->raise();
            hAfter = HWND_TOP;
        } else if (CWndRecord* after = CWndTable::Lookup(pWndInsertAfter->m_hWnd)) {
            r->widget->stackUnder(after->widget);
            hAfter = after->hWnd;
        }
        // Among sibling controls the place is also the place in the Tab order.
        if (!r->widget->isWindow() && (hAfter != nullptr || pWndInsertAfter == nullptr))
            CWndCore::Restack(r, hAfter);
    }
    // Showing comes after the move and the stacking, so the window appears at its new place.
    if (nFlags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOW);
    if (nFlags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return TRUE;
}

// The result is in screen coordinates, with the frame for a top-level window. A lost window gives
// an empty rectangle, so callers that ignore the case still read defined values.
void CWnd::GetWindowRect(LPRECT lpRect) const {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (lpRect == nullptr)
        return;
    if (r == nullptr) {
        *lpRect = RECT{0, 0, 0, 0};
        return;
    }
    QWidget* w = r->widget;
    if (w->isWindow())
        *lpRect = ToRect(w->frameGeometry());
    else
        *lpRect = ToRect(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (lpRect == nullptr)
        return;
    *lpRect = r ? RECT{0, 0, r->widget->width(), r->widget->height()} : RECT{0, 0, 0, 0};
}

// When the window is gone the point stays unconverted, and the caller is not told.
void CWnd::ScreenToClient(POINT* lpPoint) const {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr || lpPoint == nullptr)
        return;
    QPoint p = r->widget->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = POINT{p.x(), p.y()};
}

// Both corners go through the point overload. With the client origin at (100, 50) on the screen,
// {110, 60, 150, 80} becomes {10, 10, 50, 30}.
void CWnd::ScreenToClient(LPRECT lpRect) const {
    if (lpRect == nullptr)
        return;
    POINT a{lpRect->left, lpRect->top};
    POINT b{lpRect->right, lpRect->bottom};
    ScreenToClient(&a);
    ScreenToClient(&b);
    *lpRect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::ClientToScreen(POINT* lpPoint) const {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr || lpPoint == nullptr)
        return;
    QPoint p = r->widget->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = POINT{p.x(), p.y()};
}

void CWnd::ClientToScreen(LPRECT lpRect) const {
    if (lpRect == nullptr)
        return;
    POINT a{lpRect->left, lpRect->top};
    POINT b{lpRect->right, lpRect->bottom};
    ClientToScreen(&a);
    ClientToScreen(&b);
    *lpRect = RECT{a.x, a.y, b.x, b.y};
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr)
        return;
    RECT mine;
    GetWindowRect(&mine);
    int w = mine.right - mine.left;
    int h = mine.bottom - mine.top;
    QRect area;
    // The caller's choice comes first, then the parent, and the owner only for a window without a
    // parent.
    CWnd* owner =
        pAlternateOwner ? pAlternateOwner : FromHandle(r->hParent ? r->hParent : r->hOwner);
    // A hidden owner gives no useful place to centre on, so the available area of the screen is
    // used instead.
    if (owner != nullptr && owner->IsWindowVisible()) {
        RECT rc;
        owner->GetWindowRect(&rc);
        area = ToQRect(rc);
    } else {
        QScreen* screen =
            r->widget->screen() ? r->widget->screen() : QGuiApplication::primaryScreen();
        area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    }
    // Worked out in screen coordinates. In an area at x 100 with width 400, a window 200 wide goes
    // to 200; one 500 wide goes to 50 and sticks out equally on both sides.
    int x = area.left() + (area.width() - w) / 2;
    int y = area.top() + (area.height() - h) / 2;
    // MoveWindow reads a child's position in its parent's coordinates, so the screen position must
    // be converted before the call.
    if (!r->widget->isWindow() && r->hParent != nullptr) {
        POINT p{x, y};
        if (CWnd* parent = FromHandle(r->hParent))
            parent->ScreenToClient(&p);
        x = p.x;
        y = p.y;
    }
    MoveWindow(x, y, w, h, TRUE);
}

// Only schedules a paint through the event loop; a null rectangle means the whole window. The
// erase flag has no effect.
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL) {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr)
        return;
    if (lpRect != nullptr)
        r->widget->update(ToQRect(*lpRect));
    else
        r->widget->update();
}

void CWnd::Invalidate(BOOL bErase) {
    InvalidateRect(nullptr, bErase);
}

// Unlike update(), repaint() paints before it returns, so it is kept to windows that are visible.
void CWnd::UpdateWindow() {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r != nullptr && r->widget->isVisible())
        r->widget->repaint();
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, void*, UINT flags) {
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr)
        return FALSE;
    if (flags & (RDW_INVALIDATE | RDW_ERASE))
        InvalidateRect(lpRectUpdate, (flags & RDW_ERASE) != 0);
    // This paints the whole widget at once, even when lpRectUpdate named only a part of it.
    if ((flags & (RDW_UPDATENOW | RDW_ERASENOW)) && r->widget->isVisible())
        r->widget->repaint();
    return TRUE;
}

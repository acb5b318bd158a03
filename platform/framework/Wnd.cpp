#include "WndCore.h"
#include "WndTable.h"

#include <framework/MessageBox.h>
#include <framework/QtBridge.h>
#include <framework/Resources.h>

#include "FileNameCompleter.h"
#include "ModalStack.h"

#include <win32/Mbcs.h>
#include <win32/WindowSystem.h>

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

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
thread_local std::vector<CCurrentMessage> t_messages;

CWndRecord* Rec(HWND h) {
    return CWndTable::Lookup(h);
}

QRect ToQRect(const RECT& rc) {
    return QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

RECT ToRect(const QRect& r) {
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Parses leading blanks, an optional sign and decimal digits.
UINT ParseInt(const std::string& text, BOOL* ok, BOOL bSigned) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-' && !bSigned) {
            if (ok)
                *ok = FALSE;
            return 0;
        }
        negative = text[i] == '-';
        ++i;
    }
    unsigned long long value = 0;
    bool digits = false;
    bool overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        if (value > 0xFFFFFFFFull)
            overflow = true;
    }
    if (bSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull))
        overflow = true;
    if (ok)
        *ok = digits && !overflow;
    if (!digits || overflow)
        return 0;
    return negative ? static_cast<UINT>(-static_cast<long long>(value)) : static_cast<UINT>(value);
}

} // namespace

CWnd::CWnd() : m_pModuleState(AfxGetModuleState()) {}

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

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
    CWndRecord* r = Rec(hWnd);
    return r ? r->pWnd : nullptr;
}

BOOL CWnd::Attach(HWND hWnd) {
    CWndRecord* r = Rec(hWnd);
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

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    t_messages.push_back({message, wParam, lParam});
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    t_messages.pop_back();
    return result;
}

LRESULT CWnd::Default() {
    if (t_messages.empty())
        return 0;
    CCurrentMessage m = t_messages.back();
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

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
    if (message == WM_DESTROY)
        r->defaultDestroyDone = true;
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
        lstrcpynA(reinterpret_cast<LPSTR>(lParam), text.c_str(), static_cast<int>(wParam));
        return static_cast<LRESULT>(std::strlen(reinterpret_cast<LPSTR>(lParam)));
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(CWndCore::GetText(r).size());
    case WM_SETICON: {
        HICON previous = wParam == ICON_BIG ? r->iconBig : r->iconSmall;
        HICON icon = reinterpret_cast<HICON>(lParam);
        (wParam == ICON_BIG ? r->iconBig : r->iconSmall) = icon;
        if (!r->widget.isNull() && r->widget->isWindow()) {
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

CWnd* CWnd::GetDlgItem(int nID) const {
    CWndRecord* c = CWndCore::FindChild(Rec(m_hWnd), nID, false);
    return c ? c->Target() : nullptr;
}

void CWnd::GetDlgItem(int nID, HWND* phWnd) const {
    CWnd* w = GetDlgItem(nID);
    *phWnd = w ? w->m_hWnd : nullptr;
}

int CWnd::GetDlgCtrlID() const {
    CWndRecord* r = Rec(m_hWnd);
    return r ? r->id : 0;
}

int CWnd::SetDlgCtrlID(int nID) {
    CWndRecord* r = Rec(m_hWnd);
    if (r == nullptr)
        return 0;
    int old = r->id;
    r->id = nID;
    return old;
}

CWnd* CWnd::GetParent() const {
    CWndRecord* r = Rec(m_hWnd);
    if (r == nullptr)
        return nullptr;
    return FromHandle(r->hParent ? r->hParent : r->hOwner);
}

CWnd* CWnd::GetOwner() const {
    return GetParent();
}

CWnd* CWnd::GetTopLevelParent() const {
    CWndRecord* r = Rec(m_hWnd);
    while (r != nullptr && r->hParent != nullptr)
        r = Rec(r->hParent);
    return r ? r->Target() : nullptr;
}

void CWnd::SetWindowText(LPCSTR lpszString) {
    if (Rec(m_hWnd) != nullptr)
        CWndCore::Send(m_hWnd, WM_SETTEXT, 0,
                       reinterpret_cast<LPARAM>(lpszString ? lpszString : ""));
    else
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const {
    if (lpszStringBuf == nullptr || nMaxCount <= 0)
        return 0;
    lpszStringBuf[0] = '\0';
    CWndRecord* r = Rec(m_hWnd);
    if (r == nullptr)
        return 0;
    std::string text = CWndCore::GetText(r);
    lstrcpynA(lpszStringBuf, text.c_str(), nMaxCount);
    return static_cast<int>(std::strlen(lpszStringBuf));
}

void CWnd::GetWindowText(std::string& rString) const {
    CWndRecord* r = Rec(m_hWnd);
    rString = r ? CWndCore::GetText(r) : std::string();
}

int CWnd::GetWindowTextLength() const {
    CWndRecord* r = Rec(m_hWnd);
    return r ? static_cast<int>(CWndCore::GetText(r).size()) : 0;
}

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) {
    if (CWnd* w = GetDlgItem(nID))
        w->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
    if (lpStr != nullptr && nMaxCount > 0)
        lpStr[0] = '\0';
    CWnd* w = GetDlgItem(nID);
    return w ? w->GetWindowText(lpStr, nMaxCount) : 0;
}

int CWnd::GetDlgItemText(int nID, std::string& rString) const {
    rString.clear();
    if (CWnd* w = GetDlgItem(nID))
        w->GetWindowText(rString);
    return static_cast<int>(rString.size());
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    std::string text = bSigned ? std::to_string(static_cast<int>(nValue)) : std::to_string(nValue);
    SetDlgItemText(nID, text.c_str());
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    CWnd* w = GetDlgItem(nID);
    if (w == nullptr) {
        if (lpTrans)
            *lpTrans = FALSE;
        return 0;
    }
    std::string text;
    w->GetWindowText(text);
    return ParseInt(text, lpTrans, bSigned);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    if (CWnd* w = GetDlgItem(nIDButton))
        w->SendMessage(BM_SETCHECK, nCheck, 0);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    CWnd* w = GetDlgItem(nIDButton);
    return w ? static_cast<UINT>(w->SendMessage(BM_GETCHECK, 0, 0)) : 0;
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        if (CWnd* w = GetDlgItem(id))
            w->SendMessage(BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) const {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) {
        if (IsDlgButtonChecked(id) == BST_CHECKED)
            return id;
    }
    return 0;
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    CWndRecord* r = Rec(m_hWnd);
    if (r == nullptr)
        return FALSE;
    BOOL wasDisabled = r->widget->testAttribute(Qt::WA_ForceDisabled) ? TRUE : FALSE;
    r->widget->setEnabled(bEnable != FALSE);
    if (bEnable)
        r->style &= ~WS_DISABLED;
    else
        r->style |= WS_DISABLED;
    if ((wasDisabled != FALSE) == (bEnable != FALSE))
        CWndCore::Dispatch(r, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    CWndRecord* r = Rec(m_hWnd);
    return r != nullptr && !r->widget->testAttribute(Qt::WA_ForceDisabled);
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    CWndRecord* r = Rec(m_hWnd);
    if (r == nullptr)
        return FALSE;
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
        if (r->widget->isWindow() && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE)
            r->widget->activateWindow();
        r->style |= WS_VISIBLE;
        CWndCore::NotifySizeIfChanged(r);
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    CWndRecord* r = Rec(m_hWnd);
    return r != nullptr && r->widget->isVisible();
}

BOOL CWnd::IsWindow() const {
    return Rec(m_hWnd) != nullptr;
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    CWndRecord* r = Rec(m_hWnd);
    if (r == nullptr)
        return;
    QWidget* w = r->widget;
    nWidth = std::max(nWidth, 0);
    nHeight = std::max(nHeight, 0);
    if (w->isWindow()) {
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
    CWndRecord* r = Rec(m_hWnd);
    if (r == nullptr)
        return FALSE;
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
    if (nFlags & SWP_NOSIZE) {
        cx = rc.right - rc.left;
        cy = rc.bottom - rc.top;
    }
    if (!(nFlags & (SWP_NOMOVE)) || !(nFlags & SWP_NOSIZE))
        MoveWindow(x, y, cx, cy, !(nFlags & SWP_NOREDRAW));
    if (!(nFlags & SWP_NOZORDER)) {
        if (pWndInsertAfter == reinterpret_cast<const CWnd*>(HWND_BOTTOM))
            r->widget->lower();
        else if (pWndInsertAfter == nullptr)
            r->widget->raise();
        else if (CWndRecord* after = Rec(pWndInsertAfter->m_hWnd))
            r->widget->stackUnder(after->widget);
    }
    if (nFlags & SWP_SHOWWINDOW)
        ShowWindow(SW_SHOW);
    if (nFlags & SWP_HIDEWINDOW)
        ShowWindow(SW_HIDE);
    return TRUE;
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
    CWndRecord* r = Rec(m_hWnd);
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
    CWndRecord* r = Rec(m_hWnd);
    if (lpRect == nullptr)
        return;
    *lpRect = r ? RECT{0, 0, r->widget->width(), r->widget->height()} : RECT{0, 0, 0, 0};
}

void CWnd::ScreenToClient(POINT* lpPoint) const {
    CWndRecord* r = Rec(m_hWnd);
    if (r == nullptr || lpPoint == nullptr)
        return;
    QPoint p = r->widget->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = POINT{p.x(), p.y()};
}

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
    CWndRecord* r = Rec(m_hWnd);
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
    CWndRecord* r = Rec(m_hWnd);
    if (r == nullptr)
        return;
    RECT mine;
    GetWindowRect(&mine);
    int w = mine.right - mine.left;
    int h = mine.bottom - mine.top;
    QRect area;
    CWnd* owner =
        pAlternateOwner ? pAlternateOwner : FromHandle(r->hParent ? r->hParent : r->hOwner);
    if (owner != nullptr && owner->IsWindowVisible()) {
        RECT rc;
        owner->GetWindowRect(&rc);
        area = ToQRect(rc);
    } else {
        QScreen* screen =
            r->widget->screen() ? r->widget->screen() : QGuiApplication::primaryScreen();
        area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    }
    int x = area.left() + (area.width() - w) / 2;
    int y = area.top() + (area.height() - h) / 2;
    if (!r->widget->isWindow() && r->hParent != nullptr) {
        POINT p{x, y};
        if (CWnd* parent = FromHandle(r->hParent))
            parent->ScreenToClient(&p);
        x = p.x;
        y = p.y;
    }
    MoveWindow(x, y, w, h, TRUE);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL) {
    CWndRecord* r = Rec(m_hWnd);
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

void CWnd::UpdateWindow() {
    CWndRecord* r = Rec(m_hWnd);
    if (r != nullptr && r->widget->isVisible())
        r->widget->repaint();
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, void*, UINT flags) {
    CWndRecord* r = Rec(m_hWnd);
    if (r == nullptr)
        return FALSE;
    if (flags & (RDW_INVALIDATE | RDW_ERASE))
        InvalidateRect(lpRectUpdate, (flags & RDW_ERASE) != 0);
    if ((flags & (RDW_UPDATENOW | RDW_ERASENOW)) && r->widget->isVisible())
        r->widget->repaint();
    return TRUE;
}

CWnd* CWnd::SetFocus() {
    CWnd* previous = GetFocus();
    CWndRecord* r = Rec(m_hWnd);
    if (r == nullptr)
        return previous;
    QWidget* target = r->impl ? r->impl->FocusWidget() : r->widget.data();
    if (target != nullptr)
        target->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus() {
    QWidget* w = QApplication::focusWidget();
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
    CWndRecord* r = Rec(m_hWnd);
    if (r == nullptr)
        return 0;
    DWORD style = r->style & ~(WS_VISIBLE | WS_DISABLED);
    if (!r->widget->isHidden())
        style |= WS_VISIBLE;
    if (r->widget->testAttribute(Qt::WA_ForceDisabled))
        style |= WS_DISABLED;
    return style;
}

DWORD CWnd::GetExStyle() const {
    CWndRecord* r = Rec(m_hWnd);
    return r ? r->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT) {
    CWndRecord* r = Rec(m_hWnd);
    if (r == nullptr)
        return FALSE;
    DWORD old = GetStyle();
    DWORD now = (old & ~dwRemove) | dwAdd;
    if (now == old)
        return FALSE;
    r->style = now;
    if ((old ^ now) & WS_DISABLED)
        EnableWindow((now & WS_DISABLED) ? FALSE : TRUE);
    if ((old ^ now) & WS_VISIBLE)
        ShowWindow((now & WS_VISIBLE) ? SW_SHOW : SW_HIDE);
    if (r->impl)
        r->impl->OnStyleChanged(old, now);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT) {
    CWndRecord* r = Rec(m_hWnd);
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
    CWndRecord* r = Rec(m_hWnd);
    if (r == nullptr)
        return 0;
    QTimer*& timer = r->timers[nIDEvent];
    if (timer == nullptr)
        timer = new QTimer();
    timer->disconnect();
    HWND h = m_hWnd;
    QObject::connect(timer, &QTimer::timeout, [h, nIDEvent] {
        CUserInputScope scope;
        if (CWndRecord* rec = CWndTable::Lookup(h))
            CWndCore::Dispatch(rec, WM_TIMER, nIDEvent, 0);
    });
    timer->start(static_cast<int>(std::max(nElapse, 1u)));
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    CWndRecord* r = Rec(m_hWnd);
    if (r == nullptr)
        return FALSE;
    auto it = r->timers.find(nIDEvent);
    if (it == r->timers.end())
        return FALSE;
    delete it->second;
    r->timers.erase(it);
    return TRUE;
}

void CWnd::OnDestroy() {
    Default();
}

void CWnd::OnClose() {
    Default();
}

void CWnd::OnSize(UINT, int, int) {
    Default();
}

// ---- bare handles

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return CWndCore::Send(hWnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return CWndCore::Post(hWnd, message, wParam, lParam);
}

BOOL IsWindow(HWND hWnd) {
    return CWndTable::IsAlive(hWnd) ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND hWnd) {
    if (CWnd* w = CWnd::FromHandle(hWnd))
        return w->DestroyWindow();
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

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

HWND SetFocus(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (w == nullptr)
        return nullptr;
    CWnd* previous = w->SetFocus();
    return previous ? previous->m_hWnd : nullptr;
}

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
    return down ? static_cast<short>(0x8000) : 0;
}

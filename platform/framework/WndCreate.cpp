// CWnd::Create: a control of a registered class made at run time.
#include "ControlRegistry.h"
#include "WndCore.h"
#include "WndTable.h"

#include <win32/ResourceModule.h>

// The record is made before the control, because the factory needs its handle in info; the widget
// is bound once it exists. Failure leaves this object without a window and sets the last error.
BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID) {
    CWndRecord* parent = pParentWnd ? CWndTable::Lookup(pParentWnd->m_hWnd) : nullptr;
    const CControlRegistry::Entry* cls =
        lpszClassName ? CControlRegistry::Find(lpszClassName) : nullptr;
    if (m_hWnd != nullptr || parent == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (cls == nullptr || !cls->factory) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    res::DialogItem item;
    item.windowClass = lpszClassName;
    item.text = lpszWindowName ? lpszWindowName : "";
    item.id = static_cast<int>(nID);
    item.style = dwStyle | WS_CHILD;
    CWndRecord* c = CWndCore::MakeRecord(nullptr, parent->hWnd, lpszClassName, item.style, item.id,
                                         cls->objectFactory);
    // Replaces the current module state stored by MakeRecord with that of the creating object.
    c->moduleState = m_pModuleState;
    CControlCreateInfo info;
    info.pItem = &item;
    info.hWnd = c->hWnd;
    info.hParent = parent->hWnd;
    info.pParentWidget = parent->widget;
    std::unique_ptr<CControlImpl> impl = cls->factory(info);
    if (!impl || impl->m_pWidget == nullptr) {
        // Undoes MakeRecord: out of the parent's list, then out of the table.
        auto& kids = parent->children;
        kids.erase(std::remove(kids.begin(), kids.end(), c->hWnd), kids.end());
        CWndTable::Remove(c->hWnd);
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    QWidget* w = impl->m_pWidget;
    CWndCore::BindWidget(c, w);
    c->impl = std::move(impl);
    w->setFont(parent->font);
    // The right and bottom edges are exclusive: left 10 and right 110 give a width of 100.
    w->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    c->impl->SetText(item.text);
    c->text = item.text;
    // A widget that takes no focus stays that way; others are reached by Tab only with WS_TABSTOP,
    // else by click.
    if (w->focusPolicy() != Qt::NoFocus)
        w->setFocusPolicy((dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    if (dwStyle & WS_DISABLED)
        w->setEnabled(false);
    w->setVisible((dwStyle & WS_VISIBLE) != 0);
    c->pWnd = this;
    // Makes the destructor of CWnd destroy the window instead of just letting go.
    c->createdByObject = true;
    m_hWnd = c->hWnd;
    return TRUE;
}

// User input on the tree: the widget hands clicks, double clicks, keys and
// the focus to the control, which notifies the parent as the target system
// does before Qt moves the selection.
#include "TreeCtrlImpl.h"

#include "TreeCtrlWidget.h"

#include <framework/QtBridge.h>
#include <framework/Wnd.h>

#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QTreeWidget>

namespace {

bool IsDialogKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
           key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

} // namespace

void CTreeWidget::mousePressEvent(QMouseEvent* e) {
    if (m_pImpl == nullptr || e->button() != Qt::LeftButton) {
        QTreeWidget::mousePressEvent(e);
        return;
    }
    CUserInputScope scope;
    HWND hWnd = m_pImpl->m_hWnd;
    m_pImpl->OnMousePress(itemAt(e->position().toPoint()));
    if (m_pImpl == nullptr || !IsWindow(hWnd)) {
        return;
    }
    m_pImpl->m_nAction = TVC_BYMOUSE;
    QTreeWidget::mousePressEvent(e);
    if (m_pImpl != nullptr) {
        m_pImpl->m_nAction = TVC_UNKNOWN;
    }
}

void CTreeWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    CUserInputScope scope;
    HWND hWnd = m_pImpl != nullptr ? m_pImpl->m_hWnd : nullptr;
    if (m_pImpl != nullptr && e->button() == Qt::LeftButton) {
        m_pImpl->OnDoubleClick();
    }
    if (m_pImpl != nullptr && IsWindow(hWnd)) {
        m_pImpl->m_nAction = TVC_BYMOUSE;
        QTreeWidget::mouseDoubleClickEvent(e);
        if (m_pImpl != nullptr) {
            m_pImpl->m_nAction = TVC_UNKNOWN;
        }
    }
}

void CTreeWidget::keyPressEvent(QKeyEvent* e) {
    if (m_pImpl == nullptr) {
        QTreeWidget::keyPressEvent(e);
        return;
    }
    CUserInputScope scope;
    HWND hWnd = m_pImpl->m_hWnd;
    if (!m_pImpl->OnKeyPress(e->key())) {
        e->ignore();
        return;
    }
    if (m_pImpl == nullptr || !IsWindow(hWnd)) {
        return;
    }
    m_pImpl->m_nAction = TVC_BYKEYBOARD;
    QTreeWidget::keyPressEvent(e);
    if (m_pImpl != nullptr) {
        m_pImpl->m_nAction = TVC_UNKNOWN;
    }
}

void CTreeWidget::focusInEvent(QFocusEvent* e) {
    if (m_pImpl != nullptr) {
        CUserInputScope scope;
        m_pImpl->OnFocusIn();
    }
    QTreeWidget::focusInEvent(e);
}

void CTreeCtrlImpl::OnMousePress(QTreeWidgetItem*) {
    // NM_CLICK goes out before the click moves the selection, as on the
    // target system (a handler still sees the old selection).
    NMHDR nm{};
    AfxNotifyParent(m_hWnd, &nm, NM_CLICK);
}

void CTreeCtrlImpl::OnDoubleClick() {
    NMHDR nm{};
    AfxNotifyParent(m_hWnd, &nm, NM_DBLCLK);
}

bool CTreeCtrlImpl::OnKeyPress(int qtKey) {
    if (IsDialogKey(qtKey)) {
        return false;
    }
    NMTVKEYDOWN nm{};
    nm.wVKey = static_cast<WORD>(AfxVirtualKeyFromQt(qtKey));
    AfxNotifyParent(m_hWnd, &nm.hdr, TVN_KEYDOWN);
    return true;
}

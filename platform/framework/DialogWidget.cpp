/*
 * Turns Qt's key, close and resize events on a dialog's widget into messages dispatched to the
 * dialog's window record. Each handler looks that record up anew through m_hWnd; while no record
 * is found, keys are ignored and a close request sends nothing. Keys arrive here when the focused
 * control leaves them unhandled, and a child dialog ignores them in turn so that they travel on to
 * the widget around it.
 */
#include "DialogWidget.h"

#include "WndCore.h"
#include "WndTable.h"

#include <framework/Dialog.h>
#include <framework/QtBridge.h>

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

CDialogWidget::CDialogWidget(QWidget* parent, bool bChild) : QWidget(parent), m_bChild(bChild) {}

void CDialogWidget::keyPressEvent(QKeyEvent* e) {
    if (m_bChild || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        e->ignore();
        return;
    }
    CWndRecord* r = CWndTable::Lookup(m_hWnd);
    if (r == nullptr) {
        e->ignore();
        return;
    }
    CUserInputScope scope;
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        CWnd* cancel = r->Target()->GetDlgItem(IDCANCEL);
        // A dialog without a Cancel button still gets IDCANCEL, with a null control handle; a
        // disabled Cancel button makes Escape do nothing.
        if (cancel == nullptr || cancel->IsWindowEnabled())
            CWndCore::Dispatch(r, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                               reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        // The focused push button, else the default button, else IDOK.
        int id = 0;
        HWND hFocus = AfxFindHwnd(QApplication::focusWidget());
        if (CWndRecord* f = CWndTable::Lookup(hFocus);
            f != nullptr && qobject_cast<QPushButton*>(f->widget.data()) != nullptr)
            id = f->id;
        if (id == 0) {
            // The high word tells whether a default button exists: DC_HASDEFID there with 5 in the
            // low word gives id 5, anything else gives IDOK.
            LRESULT def = CWndCore::Dispatch(r, DM_GETDEFID, 0, 0);
            id = HIWORD(static_cast<DWORD_PTR>(def)) == DC_HASDEFID
                     ? LOWORD(static_cast<DWORD_PTR>(def))
                     : IDOK;
        }
        CWnd* button = r->Target()->GetDlgItem(id);
        if (button != nullptr && (!button->IsWindowEnabled() || !button->IsWindowVisible()))
            return;
        CWndCore::Dispatch(r, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                           reinterpret_cast<LPARAM>(button ? button->m_hWnd : nullptr));
        return;
    }
    e->ignore();
}

void CDialogWidget::closeEvent(QCloseEvent* e) {
    // The framework destroys its windows itself; the close box only asks.
    e->ignore();
    CUserInputScope scope;
    if (CWndRecord* r = CWndTable::Lookup(m_hWnd))
        CWndCore::Dispatch(r, WM_CLOSE, 0, 0);
}

void CDialogWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    CUserInputScope scope;
    CWndCore::NotifySizeIfChanged(CWndTable::Lookup(m_hWnd));
}

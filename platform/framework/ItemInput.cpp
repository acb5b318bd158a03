/*
 * Builds Qt mouse and key events and sends them synchronously to a widget, so its handlers have
 * run by the time a call returns. Both senders watch the widget through a QPointer, which turns
 * null if a handler deletes it.
 */
#include "ItemInput.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace itemctl {

namespace {

// The changed button is always the left one, while buttons is the state after the event: left on a
// press, none on a release. pWidget must not be null, since its position is read.
void SendMouse(QWidget* pWidget, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers) {
    QPointF local(pos);
    QPointF global(pWidget->mapToGlobal(pos));
    QMouseEvent ev(type, local, local, global, Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(pWidget, &ev);
}

} // namespace

// A handler may destroy the widget between the events of one gesture; the
// rest of the gesture then goes nowhere, as a person's would.
void SendClick(QWidget* pWidget, QPoint pos, Qt::KeyboardModifiers modifiers, bool bDouble) {
    QPointer<QWidget> w(pWidget);
    SendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, modifiers);
    if (w != nullptr) {
        SendMouse(w, QEvent::MouseButtonRelease, pos, Qt::NoButton, modifiers);
    }
    if (bDouble && w != nullptr) {
        SendMouse(w, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, modifiers);
        if (w != nullptr) {
            SendMouse(w, QEvent::MouseButtonRelease, pos, Qt::NoButton, modifiers);
        }
    }
}

// The release is built only if the widget survived the press.
void SendKey(QWidget* pWidget, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QPointer<QWidget> w(pWidget);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
    if (w != nullptr) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(w, &release);
    }
}

} // namespace itemctl

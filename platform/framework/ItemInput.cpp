#include "ItemInput.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace itemctl {

namespace {

void SendMouse(QWidget* pWidget, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers) {
    QPointF local(pos);
    QPointF global(pWidget->mapToGlobal(pos));
    QMouseEvent ev(type, local, local, global, Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(pWidget, &ev);
}

} // namespace

void SendClick(QWidget* pWidget, QPoint pos, Qt::KeyboardModifiers modifiers, bool bDouble) {
    SendMouse(pWidget, QEvent::MouseButtonPress, pos, Qt::LeftButton, modifiers);
    SendMouse(pWidget, QEvent::MouseButtonRelease, pos, Qt::NoButton, modifiers);
    if (bDouble) {
        SendMouse(pWidget, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, modifiers);
        SendMouse(pWidget, QEvent::MouseButtonRelease, pos, Qt::NoButton, modifiers);
    }
}

void SendKey(QWidget* pWidget, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(pWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(pWidget, &release);
}

} // namespace itemctl

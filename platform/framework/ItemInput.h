// Synthesised mouse and key input for the automation of the item controls:
// the events a person's clicks and key presses produce, delivered to the real
// widgets so that the controls' own input handling and notifications run.
#pragma once

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtCore/Qt>

class QWidget;

namespace itemctl {

// Press and release of the left button at pos (widget coordinates); with
// bDouble the second click of a double click follows (press, release, double
// click, release, as a person's double click arrives).
void SendClick(QWidget* pWidget, QPoint pos, Qt::KeyboardModifiers modifiers, bool bDouble);
// A key press and release; text is what the key types (may be empty).
void SendKey(QWidget* pWidget, int key, Qt::KeyboardModifiers modifiers, const QString& text = {});

} // namespace itemctl

/*
 * Shows the wait cursor through Qt's override cursor stack, pushing in the constructor and popping
 * in the destructor, while g_depth also counts objects that live without a GUI application.
 */
#include <framework/WaitCursor.h>

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

namespace {
int g_depth = 0;
}

CWaitCursor::CWaitCursor() {
    ++g_depth;
    if (QGuiApplication::instance() != nullptr)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

CWaitCursor::~CWaitCursor() {
    --g_depth;
    if (QGuiApplication::instance() != nullptr)
        QGuiApplication::restoreOverrideCursor();
}

void CWaitCursor::Restore() {
    // Replaces the top cursor without pushing, so the destructor's single pop still balances.
    if (QGuiApplication::instance() != nullptr)
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
}

int AfxWaitCursorDepth() {
    return g_depth;
}

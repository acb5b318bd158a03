// Waiting for a condition in tests that run Qt's event loop on their own
// thread: processes events until the condition holds or the time is up.
// Header only, so that the process helpers of the support library stay free of Qt.
#pragma once

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtWidgets/QApplication>

#include <functional>

inline bool WaitForCondition(const std::function<bool()>& pred, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// CStatic3dPainter: draws the caption bar of a CStatic3d over its static
// control's widget (an event filter that takes the widget's paint events).
#pragma once

#include <win32/WinTypes.h>

#include <QtCore/QObject>

class QWidget;

class CStatic3dPainter : public QObject {
public:
    CStatic3dPainter(QWidget* pWidget, HWND hWnd);

    void SetIcon(HICON hIcon);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Paint(QWidget* pWidget);
    HWND m_hWnd;
    HICON m_hIcon = nullptr;
};

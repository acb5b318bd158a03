// The widget of a framework dialog: the dialog keys (Escape, Enter), the close
// box and size changes become the messages of the target system.
#pragma once

#include <win32/WinTypes.h>

#include <QtWidgets/QWidget>

class CDialogWidget : public QWidget {
public:
    CDialogWidget(QWidget* parent, bool bChild);
    HWND m_hWnd = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool m_bChild;
};

// The Qt widget of the tree control. It reports user input to the control
// before Qt's own handling, so that the notifications carry the cause of a
// selection change (TVC_BYMOUSE, TVC_BYKEYBOARD).
#pragma once

#include "TreeCtrlImpl.h"

#include <QtWidgets/QTreeWidget>

class CTreeWidget : public QTreeWidget {
public:
    explicit CTreeWidget(QWidget* parent) : QTreeWidget(parent) {}
    CTreeCtrlImpl* m_pImpl = nullptr;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
};

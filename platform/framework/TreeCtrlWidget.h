// The Qt widget of the tree control. It reports user input to the control
// before Qt's own handling, so that the notifications carry the cause of a
// selection change (TVC_BYMOUSE, TVC_BYKEYBOARD).
#pragma once

#include "TreeCtrlImpl.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeWidget>

// The item delegate, only to tell where an item's check box is drawn.
class CTreeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QRect CheckRect(const QStyleOptionViewItem& base, const QModelIndex& index) const {
        QStyleOptionViewItem opt(base);
        initStyleOption(&opt, index);
        const QWidget* w = opt.widget;
        QStyle* style = w != nullptr ? w->style() : QApplication::style();
        return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, w);
    }
};

class CTreeWidget : public QTreeWidget {
public:
    explicit CTreeWidget(QWidget* parent) : QTreeWidget(parent) {
        m_pDelegate = new CTreeDelegate(this);
        setItemDelegate(m_pDelegate);
    }
    CTreeCtrlImpl* m_pImpl = nullptr;
    CTreeDelegate* m_pDelegate = nullptr;

    // Where the item's check box is, in viewport coordinates.
    QRect CheckRect(QTreeWidgetItem* pItem) const {
        QModelIndex index = indexFromItem(pItem);
        QStyleOptionViewItem opt;
        initViewItemOption(&opt);
        opt.rect = visualRect(index);
        return m_pDelegate->CheckRect(opt, index);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
};

// The Qt side of the list control: a table model over the control's items,
// the delegate that lays out check box, icon and label, and the view. The
// items, the selection and the focus belong to the control (CListCtrlImpl);
// the view reports input to it and shows its state.
#pragma once

#include "ListCtrlImpl.h"

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeView>

class CListModel : public QAbstractTableModel {
public:
    explicit CListModel(CListCtrlImpl* impl) : m_pImpl(impl) {}
    CListCtrlImpl* m_pImpl;

    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Access for the control, which changes the items itself.
    void BeginInsertRows(int first, int last) { beginInsertRows({}, first, last); }
    void EndInsertRows() { endInsertRows(); }
    void BeginRemoveRows(int first, int last) { beginRemoveRows({}, first, last); }
    void EndRemoveRows() { endRemoveRows(); }
    void BeginInsertColumns(int first) { beginInsertColumns({}, first, first); }
    void EndInsertColumns() { endInsertColumns(); }
    void BeginRemoveColumns(int first) { beginRemoveColumns({}, first, first); }
    void EndRemoveColumns() { endRemoveColumns(); }
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void RowChanged(int row);
    void AllChanged();
    void HeaderChanged();
};

// Lays out check box, icon and label as the view's own delegate (a plain
// QStyledItemDelegate) paints them, for hit tests and the editor's place.
class CListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QRect SubRect(QStyle::SubElement element, const QStyleOptionViewItem& base,
                  const QModelIndex& index) const;
};

// The Qt view. Selection and focus belong to the control (Qt's own selection
// handling is off); the view reports the input and shows the control's state.
class CListView : public QTreeView {
public:
    explicit CListView(QWidget* parent) : QTreeView(parent) {}
    CListCtrlImpl* m_pImpl = nullptr;
    CListDelegate* m_pDelegate = nullptr;

    // What sizeHintForColumn gives, without laying out every item's text.
    int ContentWidth(int column) const;
    int RowHeight() const { return sizeHintForRow(0); }
    // Where the header sits: the area between the frame and the viewport.
    QMargins ViewportMargins() const { return viewportMargins(); }
    QRect SubRect(QStyle::SubElement element, const QModelIndex& index) const;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

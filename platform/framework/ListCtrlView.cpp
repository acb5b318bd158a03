/*
 * Shows the control's items to Qt as a flat table and hands Qt's mouse and key events back to the
 * control. The model stores nothing itself: each query reads the control through m_pImpl, so the
 * control has to announce its changes through the model's begin/end pairs and change signals. The
 * mouse and key handlers do not call QTreeView's versions, which keeps Qt from changing selection
 * or focus on its own. The measuring functions start from the view's own style options, so that
 * their results agree with what is painted.
 */
#include "ListCtrlView.h"

#include <framework/ImageList.h>
#include <framework/QtBridge.h>

#include <QtCore/QHash>
#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>

#include <algorithm>
#include <vector>

// ---- the model

int CListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent has no children, which makes the tree view's model a flat list. Without a
    // control the model is empty.
    return parent.isValid() || m_pImpl == nullptr ? 0 : m_pImpl->Count();
}

int CListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || m_pImpl == nullptr ? 0 : static_cast<int>(m_pImpl->m_columns.size());
}

QVariant CListModel::data(const QModelIndex& index, int role) const {
    if (m_pImpl == nullptr) {
        return {};
    }
    const CListCtrlImpl::Item* item = m_pImpl->At(index.row());
    if (item == nullptr) {
        return {};
    }
    int col = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // An item may hold fewer texts than there are columns; the missing cells show as empty.
        if (col < static_cast<int>(item->texts.size())) {
            return AfxToQString(item->texts[static_cast<std::size_t>(col)]);
        }
        return QString();
    case Qt::DecorationRole:
        if (col == 0 && m_pImpl->m_hSmall != nullptr) {
            if (item->image >= 0) {
                QIcon icon = CImageList::GetIcon(m_pImpl->m_hSmall, item->image);
                if (!icon.isNull()) {
                    return icon;
                }
            }
            // An item without an image keeps the image's room empty, so that
            // the texts of the column stay in line.
            int cx = 0;
            int cy = 0;
            if (CImageList::GetIconSize(m_pImpl->m_hSmall, &cx, &cy) && cx > 0 && cy > 0) {
                // A transparent icon of the list's image size stands in for the missing image.
                QPixmap blank(cx, cy);
                blank.fill(Qt::transparent);
                return QIcon(blank);
            }
        }
        return {};
    case Qt::CheckStateRole:
        if (col == 0 && (m_pImpl->m_dwExStyle & LVS_EX_CHECKBOXES) != 0) {
            // State image 2 is a checked box and 1 an unchecked one. With another value the role
            // stays invalid, and Qt draws no box for the item.
            UINT si = listctl::StateImage(item->state);
            if (si == 2) {
                return Qt::Checked;
            }
            if (si == 1) {
                return Qt::Unchecked;
            }
        }
        return {};
    case Qt::TextAlignmentRole: {
        int fmt = col < static_cast<int>(m_pImpl->m_columns.size())
                      ? m_pImpl->m_columns[static_cast<std::size_t>(col)].fmt
                      : LVCFMT_LEFT;
        Qt::Alignment a = fmt == LVCFMT_RIGHT    ? Qt::AlignRight
                          : fmt == LVCFMT_CENTER ? Qt::AlignHCenter
                                                 : Qt::AlignLeft;
        return static_cast<int>(a | Qt::AlignVCenter);
    }
    case Qt::ForegroundRole:
        // This value means that no colour was set; the invalid result then leaves the choice to
        // the view.
        if (m_pImpl->m_crText != 0xFFFFFFFFu) {
            return listctl::ToQColor(m_pImpl->m_crText);
        }
        return {};
    case Qt::BackgroundRole:
        if (m_pImpl->m_crTextBk != 0xFFFFFFFFu) {
            return listctl::ToQColor(m_pImpl->m_crTextBk);
        }
        return {};
    case Qt::AccessibleTextRole:
        if (col < static_cast<int>(item->texts.size())) {
            return AfxToQString(item->texts[static_cast<std::size_t>(col)]);
        }
        return {};
    default:
        return {};
    }
}

QVariant CListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (m_pImpl == nullptr || orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(m_pImpl->m_columns.size())) {
        return {};
    }
    const CListCtrlImpl::Column& c = m_pImpl->m_columns[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) {
        return AfxToQString(c.text);
    }
    if (role == Qt::TextAlignmentRole) {
        Qt::Alignment a = c.fmt == LVCFMT_RIGHT    ? Qt::AlignRight
                          : c.fmt == LVCFMT_CENTER ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
        return static_cast<int>(a | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags CListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    // Neither editable nor user-checkable, so Qt does not open an editor or toggle a box by
    // itself; EditLabel and ToggleCheck do that in the control.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void CListModel::RowChanged(int row) {
    // Rows out of range and a list without columns are passed over, since they have no valid index
    // to report.
    if (row >= 0 && row < rowCount({}) && columnCount({}) > 0) {
        // The signal spans all columns, because a change of selection can repaint the full row.
        emit dataChanged(index(row, 0), index(row, columnCount({}) - 1));
    }
}

void CListModel::AllChanged() {
    if (rowCount({}) > 0 && columnCount({}) > 0) {
        emit dataChanged(index(0, 0), index(rowCount({}) - 1, columnCount({}) - 1));
    }
}

void CListModel::HeaderChanged() {
    if (columnCount({}) > 0) {
        emit headerDataChanged(Qt::Horizontal, 0, columnCount({}) - 1);
    }
}

// ---- the delegate and the view

namespace {

// Texts whose width is the sum of their characters' advances, give or take
// kerning: letters of the scripts written left to right without joining,
// with no combining mark, control character or soft hyphen.
bool IsPlainText(const QString& text) {
    // Works on UTF-16 units. Surrogate halves lie far above 0x0590, so characters outside the
    // basic plane are turned down as well, and one such unit is enough to reject the text.
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x20 || u >= 0x0590 || u == 0x00AD || (u >= 0x0300 && u <= 0x036F) ||
            (u >= 0x0483 && u <= 0x0489))
            return false;
    }
    return true;
}

} // namespace

int CListView::ContentWidth(int column) const {
    // Sizing a column lays out the text of every item, and that is most of
    // what filling a list costs. The sum of the characters' advances tells
    // which items can be the widest; only those are laid out, by the
    // delegate as the view would. Kerning and ligatures move a text's width
    // by a few per cent at most, well inside the margin below.
    const int nRows = model()->rowCount();
    // Above this precision Qt measures just part of the rows, and a negative precision has a
    // meaning of its own. Both are left to Qt, so the result stays the same as sizeHintForColumn.
    if (nRows <= 0 || nRows > header()->resizeContentsPrecision())
        return sizeHintForColumn(column);
    // Polishing applies the final style and font; measuring earlier could use the wrong font.
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QFontMetricsF metrics(option.font);
    // The advance of each character is measured once and reused for all rows.
    QHash<char16_t, qreal> advances;
    // Items differ in what surrounds the text only by a check box and an icon.
    struct SGroup {
        qreal widest = -1;
        std::vector<std::pair<int, qreal>> rows;
    };
    SGroup groups[4];
    for (int row = 0; row < nRows; ++row) {
        const QModelIndex index = model()->index(row, column);
        const QString text = index.data(Qt::DisplayRole).toString();
        // One text that cannot be estimated by adding advances sends the entire column to Qt's
        // slower way.
        if (!IsPlainText(text))
            return sizeHintForColumn(column);
        qreal estimate = 0;
        for (const QChar ch : text) {
            auto it = advances.constFind(ch.unicode());
            if (it == advances.constEnd())
                it = advances.insert(ch.unicode(), metrics.horizontalAdvance(ch));
            estimate += *it;
        }
        // Icon counts 2 and check box 1, giving groups 0 to 3; an item with both is in group 3.
        // Texts are compared within a group, because a shorter text beside an icon can need more
        // room than a longer one without.
        const int group = (index.data(Qt::DecorationRole).isValid() ? 2 : 0) +
                          (index.data(Qt::CheckStateRole).isValid() ? 1 : 0);
        groups[group].widest = std::max(groups[group].widest, estimate);
        groups[group].rows.emplace_back(row, estimate);
    }
    int width = 0;
    for (const SGroup& group : groups) {
        for (const auto& [row, estimate] : group.rows) {
            // With a widest estimate of 200 the limit is 200 * 0.94 - 4 = 184: a row of 190 is
            // laid out, one of 180 is skipped. The widest row itself always passes, so at least
            // one row is measured.
            if (estimate < group.widest * 0.94 - 4)
                continue;
            const QModelIndex index = model()->index(row, column);
            // The estimate just picks candidates; the width returned comes from the delegate, with
            // icon, box and margins included.
            width = std::max(width, itemDelegateForIndex(index)->sizeHint(option, index).width());
        }
    }
    return width;
}

QRect CListDelegate::SubRect(QStyle::SubElement element, const QStyleOptionViewItem& base,
                             const QModelIndex& index) const {
    QStyleOptionViewItem opt(base);
    // Fills in the item's text, icon and check state; the style needs them to place the parts
    // beside each other.
    initStyleOption(&opt, index);
    const QWidget* w = opt.widget;
    QStyle* style = w != nullptr ? w->style() : QApplication::style();
    return style->subElementRect(element, &opt, w);
}

QRect CListView::SubRect(QStyle::SubElement element, const QModelIndex& index) const {
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    // The cell's rectangle in viewport coordinates, so the result can be used directly for the
    // editor, a child of the viewport.
    opt.rect = visualRect(index);
    return m_pDelegate->SubRect(element, opt, index);
}

void CListView::mousePressEvent(QMouseEvent* e) {
    if (m_pImpl != nullptr) {
        CUserInputScope scope;
        m_pImpl->OnMousePress(e->position().toPoint(), e->button(), e->modifiers());
    }
    // Accepted even without a control, so the press does not travel on to the parent widget.
    e->accept();
}

void CListView::mouseReleaseEvent(QMouseEvent* e) {
    if (m_pImpl != nullptr) {
        CUserInputScope scope;
        m_pImpl->OnMouseRelease(e->position().toPoint(), e->button(), e->modifiers());
    }
    e->accept();
}

void CListView::mouseDoubleClickEvent(QMouseEvent* e) {
    // Double clicks of other buttons are swallowed without reaching the control.
    if (m_pImpl != nullptr && e->button() == Qt::LeftButton) {
        CUserInputScope scope;
        m_pImpl->OnDoubleClick(e->position().toPoint(), e->modifiers());
    }
    e->accept();
}

void CListView::mouseMoveEvent(QMouseEvent* e) {
    // Swallowed, as QTreeView would otherwise extend the selection while dragging.
    e->accept();
}

void CListView::keyPressEvent(QKeyEvent* e) {
    if (m_pImpl == nullptr) {
        e->ignore();
        return;
    }
    CUserInputScope scope;
    if (m_pImpl->OnKeyPress(e->key(), e->modifiers(), e->text())) {
        e->accept();
    } else {
        // A key the control does not use is ignored, so that Qt offers it to the parent widget.
        e->ignore();
    }
}

void CListView::focusInEvent(QFocusEvent* e) {
    // Not Qt's: it would make the first item current, which the target
    // system's list does not do.
    QWidget::focusInEvent(e); // NOLINT(bugprone-parent-virtual-call)
    // Repaints the items, whose look can depend on whether the list has the focus.
    viewport()->update();
}

void CListView::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e); // NOLINT(bugprone-parent-virtual-call): as focusInEvent
    viewport()->update();
}

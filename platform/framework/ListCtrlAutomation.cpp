// Automation of the list: reading items and acting on them with the clicks
// and keys a person would use.
#include "ListCtrlImpl.h"

#include "ItemInput.h"
#include "ListCtrlView.h"

#include <framework/QtBridge.h>
#include <framework/Wnd.h>

#include <QtWidgets/QLineEdit>

#include <algorithm>

// Gives a point in viewport coordinates, so the item must be scrolled into view before this is
// called.
QPoint CListCtrlImpl::ItemClickPoint(int nItem, bool bStateImage) const {
    QModelIndex index = m_pModel->index(nItem, 0);
    if (bStateImage) {
        return m_pView->SubRect(QStyle::SE_ItemViewItemCheckIndicator, index).center();
    }
    QRect text = m_pView->SubRect(QStyle::SE_ItemViewItemText, index);
    QRect row = m_pView->visualRect(index);
    QPoint p = text.isValid() && text.width() > 2 ? text.center() : row.center();
    // Stays near the start of the text, where a click hits even if a long label runs out of view.
    // A text starting at 20 and 200 wide has its centre at 119, so x becomes 28; one only 10 wide
    // keeps its centre, 24.
    p.setX(std::min(p.x(), text.left() + 8));
    return p;
}

CAutoResult CListCtrlImpl::AutoGetItemCount(int& count) const {
    count = Count();
    return CAutoResult::Ok();
}

CAutoResult CListCtrlImpl::AutoGetItemText(int item, int subItem, std::string& text) const {
    const Item* it = At(item);
    if (it == nullptr) {
        return CAutoResult::Fail(NoItem(item));
    }
    // Subitem 0 is accepted even in a list without columns, because an item has its main text
    // regardless. Higher ones need a matching column.
    if (subItem < 0 || (subItem > 0 && subItem >= static_cast<int>(m_columns.size()))) {
        return CAutoResult::Fail("control " + std::to_string(GetDlgCtrlID(m_hWnd)) +
                                 " has no column " + std::to_string(subItem));
    }
    std::size_t sub = static_cast<std::size_t>(subItem);
    // The column exists but this item may never have been given a text for it; that reads as empty
    // and not as an error.
    text = sub < it->texts.size() ? it->texts[sub] : std::string();
    return CAutoResult::Ok();
}

CAutoResult CListCtrlImpl::AutoGetItemState(int item, UINT& state) const {
    const Item* it = At(item);
    if (it == nullptr) {
        return CAutoResult::Fail(NoItem(item));
    }
    state = it->state;
    return CAutoResult::Ok();
}

// Makes the selection with clicks: an empty list of items clears it, otherwise it ends up as the
// given items. All indexes are checked before the first click, so a wrong one leaves the selection
// as it was.
CAutoResult CListCtrlImpl::AutoSelectItems(const std::vector<int>& items) {
    for (int i : items) {
        if (At(i) == nullptr) {
            return CAutoResult::Fail(NoItem(i));
        }
    }
    if (m_columns.empty()) {
        return CAutoResult::Fail("control " + std::to_string(GetDlgCtrlID(m_hWnd)) +
                                 " shows no columns to click");
    }
    // Works with ids from here on, since a notification handler run by a click may insert, delete
    // or sort items and so shift the indexes. Each id is turned back into an index just before its
    // click.
    std::vector<std::uint64_t> ids;
    for (int i : items) {
        ids.push_back(m_items[static_cast<std::size_t>(i)].id);
    }
    HWND hWnd = m_hWnd;
    if (ids.empty()) {
        // The selected ids are collected first because the clicks below change the very states
        // this loop reads. A Ctrl click on a selected item then takes it out of the selection.
        std::vector<std::uint64_t> selected;
        for (const Item& it : m_items) {
            if ((it.state & LVIS_SELECTED) != 0) {
                selected.push_back(it.id);
            }
        }
        for (std::uint64_t id : selected) {
            int idx = IndexOf(id);
            // An item that has gone needs no deselecting, so it is skipped here; when selecting,
            // below, the same case is a failure.
            if (idx < 0 || !IsWindow(hWnd)) {
                continue;
            }
            EnsureVisible(idx);
            itemctl::SendClick(m_pView->viewport(), ItemClickPoint(idx, false), Qt::ControlModifier,
                               false);
        }
        return CAutoResult::Ok();
    }
    bool first = true;
    for (std::uint64_t id : ids) {
        int idx = IndexOf(id);
        if (idx < 0 || !IsWindow(hWnd)) {
            return CAutoResult::Fail("list item went away while being selected");
        }
        EnsureVisible(idx);
        // The plain first click replaces the old selection, and the Ctrl clicks add to it.
        itemctl::SendClick(m_pView->viewport(), ItemClickPoint(idx, false),
                           first ? Qt::NoModifier : Qt::ControlModifier, false);
        first = false;
    }
    return CAutoResult::Ok();
}

CAutoResult CListCtrlImpl::AutoClickItem(int item, bool bDoubleClick, bool bStateImage) {
    if (item == -1) {
        // Empty space below the last item.
        QPoint p(4, 0);
        if (Count() > 0 && !m_columns.empty()) {
            QRect last = m_pView->visualRect(m_pModel->index(Count() - 1, 0));
            // Four pixels below the last row: if its bottom is at 99 the click goes to y 103.
            p.setY(last.bottom() + 4);
        } else {
            p.setY(4);
        }
        // A viewport filled by rows has no such spot: y 103 needs a height of at least 104. The
        // second test refuses a point that still hits an item.
        if (p.y() >= m_pView->viewport()->height() || m_pView->indexAt(p).isValid()) {
            return CAutoResult::Fail("control " + std::to_string(GetDlgCtrlID(m_hWnd)) +
                                     " has no empty space to click");
        }
        itemctl::SendClick(m_pView->viewport(), p, Qt::NoModifier, bDoubleClick);
        return CAutoResult::Ok();
    }
    if (At(item) == nullptr) {
        return CAutoResult::Fail(NoItem(item));
    }
    // Without the check box style an item has no indicator whose rectangle could be clicked.
    if (bStateImage && (m_dwExStyle & LVS_EX_CHECKBOXES) == 0) {
        return CAutoResult::Fail("control " + std::to_string(GetDlgCtrlID(m_hWnd)) +
                                 " has no check boxes");
    }
    if (m_columns.empty()) {
        return CAutoResult::Fail("control " + std::to_string(GetDlgCtrlID(m_hWnd)) +
                                 " shows no columns to click");
    }
    EnsureVisible(item);
    itemctl::SendClick(m_pView->viewport(), ItemClickPoint(item, bStateImage), Qt::NoModifier,
                       bDoubleClick);
    return CAutoResult::Ok();
}

// Types into the open editor key by key, then presses Return or Escape. Success means the keys
// were sent, not that the list's owner accepted the new label.
CAutoResult CListCtrlImpl::AutoEditLabel(const std::string& text, bool bCommit) {
    QLineEdit* editor = m_pEditor;
    if (editor == nullptr) {
        return CAutoResult::Fail("control " + std::to_string(GetDlgCtrlID(m_hWnd)) +
                                 " has no label being edited");
    }
    // With everything selected, the first typed character replaces the old label. An empty text
    // types nothing, so Delete is needed to remove it.
    editor->selectAll();
    QString typed = AfxToQString(text);
    if (typed.isEmpty()) {
        itemctl::SendKey(editor, Qt::Key_Delete, Qt::NoModifier);
    }
    for (QChar ch : typed) {
        itemctl::SendKey(editor, 0, Qt::NoModifier, QString(ch));
        // A handler may end the edit during any key. Comparing with the editor found at the start
        // also catches a different editor opened meanwhile, which must not receive the rest of the
        // text.
        if (m_pEditor != editor) {
            return CAutoResult::Fail("the label editor closed while typing");
        }
    }
    itemctl::SendKey(editor, bCommit ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
    return CAutoResult::Ok();
}

// The list control's items: insertion, deletion, texts and data, the state
// asked for by the program, and the search for the next item.
#include "ListCtrlImpl.h"

#include "ListCtrlView.h"

#include <framework/QtBridge.h>
#include <win32/MbcsText.h>

#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace {

// Inserts, deletes, reads and changes the item records, and searches them by state. Rows are added
// and removed between the model's Begin and End calls, followed by SyncSelection. The parent hears
// of an insertion after it is done and of a deletion before, and since its handler may change the
// list, InsertItem and DeleteItem then find their item again by id. SetItem stores text, image and
// data itself and hands state bits to SetState, which works out the new states and passes the
// changed ones to ApplyStates. Texts go out through a small helper that leaves the buffer alone
// when its capacity is zero or less.
void CopyText(const std::string& text, LPSTR buf, int cap) {
    if (cap > 0) {
        mbcs::CopyCut(text, buf, static_cast<std::size_t>(cap));
    }
}

} // namespace

int CListCtrlImpl::InsertItem(const LVITEM& lv) {
    if (lv.iItem < 0 || lv.iSubItem != 0) {
        return -1;
    }
    // An index past the end appends: with 3 items, iItem 10 becomes 3.
    int idx = std::min(lv.iItem, Count());
    Item item;
    item.id = m_nextId++;
    item.texts.emplace_back((lv.mask & LVIF_TEXT) != 0 && lv.pszText != nullptr ? lv.pszText : "");
    if ((lv.mask & LVIF_IMAGE) != 0) {
        item.image = lv.iImage;
    }
    if ((lv.mask & LVIF_PARAM) != 0) {
        item.lParam = lv.lParam;
    }
    if ((lv.mask & LVIF_STATE) != 0) {
        // A bit is taken only if the caller's mask names it and it is one of those listed here.
        // State 3 with mask 2 gives a selected item without the focus.
        item.state = lv.state & lv.stateMask &
                     (LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK | LVIS_CUT);
    }
    if ((m_dwExStyle & LVS_EX_CHECKBOXES) != 0 && listctl::StateImage(item.state) == 0) {
        item.state |= INDEXTOSTATEIMAGEMASK(1);
    }
    // The other items lose the focus directly in their records, without a state notification, so
    // that the new item is the only focused one once it is in.
    if ((item.state & LVIS_FOCUSED) != 0) {
        for (Item& other : m_items) {
            other.state &= ~LVIS_FOCUSED;
        }
    }
    if ((item.state & LVIS_SELECTED) != 0 && SingleSel()) {
        for (Item& other : m_items) {
            other.state &= ~LVIS_SELECTED;
        }
    }
    // The id is saved because item is moved into m_items below, and it is needed again after the
    // notification.
    std::uint64_t id = item.id;
    m_pModel->BeginInsertRows(idx, idx);
    m_items.insert(m_items.begin() + idx, std::move(item));
    m_pModel->EndInsertRows();
    SyncSelection();
    NMLISTVIEW nm{};
    nm.iItem = idx;
    nm.lParam = m_items[static_cast<std::size_t>(idx)].lParam;
    AfxNotifyParent(m_hWnd, &nm.hdr, LVN_INSERTITEM);
    // The handler may have inserted or deleted items itself. The caller gets the item's present
    // index, or the original one if the item is already gone.
    int now = IndexOf(id);
    return now >= 0 ? now : idx;
}

BOOL CListCtrlImpl::DeleteItem(int nItem) {
    const Item* item = At(nItem);
    if (item == nullptr) {
        return FALSE;
    }
    std::uint64_t id = item->id;
    NMLISTVIEW nm{};
    nm.iItem = nItem;
    nm.lParam = item->lParam;
    // The record is still in place during this call, so the handler can read the item it is told
    // about.
    AfxNotifyParent(m_hWnd, &nm.hdr, LVN_DELETEITEM);
    nItem = IndexOf(id);
    // The handler has deleted the item itself, so the request is already met.
    if (nItem < 0) {
        return TRUE;
    }
    // An edit of this very item ends without storing its text. The event filter goes first, so
    // that hiding the editor does not come back through eventFilter, and deleteLater lets an event
    // the editor may be handling finish.
    if (m_editId == id && m_pEditor != nullptr) {
        m_pEditor->removeEventFilter(this);
        m_pEditor->hide();
        m_pEditor->deleteLater();
        m_pEditor = nullptr;
        m_hEdit = nullptr;
    }
    m_pModel->BeginRemoveRows(nItem, nItem);
    m_items.erase(m_items.begin() + nItem);
    m_pModel->EndRemoveRows();
    SyncSelection();
    return TRUE;
}

BOOL CListCtrlImpl::DeleteAllItems() {
    if (m_bDestroyed) {
        return FALSE;
    }
    if (m_pEditor != nullptr) {
        EndEdit(false);
    }
    if (!m_items.empty()) {
        NMLISTVIEW nm{};
        nm.iItem = -1;
        LRESULT spare = AfxNotifyParent(m_hWnd, &nm.hdr, LVN_DELETEALLITEMS);
        // A nonzero answer to LVN_DELETEALLITEMS means the parent does not want a notification for
        // each item.
        if (spare == 0) {
            // The indexes and data are copied first, because a handler that changes m_items would
            // upset a loop running over it.
            std::vector<std::pair<int, LPARAM>> gone;
            for (std::size_t i = 0; i < m_items.size(); ++i) {
                gone.emplace_back(static_cast<int>(i), m_items[i].lParam);
            }
            for (auto [i, lParam] : gone) {
                NMLISTVIEW di{};
                di.iItem = i;
                di.lParam = lParam;
                AfxNotifyParent(m_hWnd, &di.hdr, LVN_DELETEITEM);
            }
        }
    }
    m_pModel->BeginReset();
    m_items.clear();
    m_pModel->EndReset();
    // The anchor's item has gone with the rest, and 0 stands for no anchor.
    m_anchor = 0;
    SyncSelection();
    return TRUE;
}

BOOL CListCtrlImpl::GetItem(LVITEM* pItem) const {
    if (pItem == nullptr) {
        return FALSE;
    }
    const Item* item = At(pItem->iItem);
    // Sub-item 0 is the label and can be read before any column exists; higher ones need their
    // column.
    if (item == nullptr || pItem->iSubItem < 0 ||
        (pItem->iSubItem > 0 && pItem->iSubItem >= static_cast<int>(m_columns.size()))) {
        return FALSE;
    }
    if ((pItem->mask & LVIF_TEXT) != 0) {
        std::size_t sub = static_cast<std::size_t>(pItem->iSubItem);
        // An item holds texts only up to the highest sub-item set so far, so one beyond that reads
        // as empty.
        CopyText(sub < item->texts.size() ? item->texts[sub] : std::string(), pItem->pszText,
                 pItem->cchTextMax);
    }
    if ((pItem->mask & LVIF_IMAGE) != 0) {
        pItem->iImage = pItem->iSubItem == 0 ? item->image : -1;
    }
    if ((pItem->mask & LVIF_PARAM) != 0) {
        pItem->lParam = item->lParam;
    }
    if ((pItem->mask & LVIF_STATE) != 0) {
        pItem->state = item->state & pItem->stateMask;
    }
    return TRUE;
}

BOOL CListCtrlImpl::SetItem(const LVITEM& lv) {
    if (At(lv.iItem) == nullptr || lv.iSubItem < 0 ||
        (lv.iSubItem > 0 && lv.iSubItem >= static_cast<int>(m_columns.size()))) {
        return FALSE;
    }
    Item& item = m_items[static_cast<std::size_t>(lv.iItem)];
    std::uint64_t id = item.id;
    if ((lv.mask & LVIF_TEXT) != 0) {
        std::size_t sub = static_cast<std::size_t>(lv.iSubItem);
        if (item.texts.size() <= sub) {
            // Setting sub-item 3 on an item with just a label grows the texts from 1 to 4, with
            // empty ones between.
            item.texts.resize(sub + 1);
        }
        item.texts[sub] = lv.pszText != nullptr ? lv.pszText : "";
    }
    if ((lv.mask & LVIF_IMAGE) != 0 && lv.iSubItem == 0) {
        item.image = lv.iImage;
    }
    if ((lv.mask & LVIF_PARAM) != 0 && lv.iSubItem == 0) {
        item.lParam = lv.lParam;
    }
    RefreshRow(lv.iItem);
    if ((lv.mask & LVIF_STATE) != 0 && lv.iSubItem == 0) {
        int now = IndexOf(id);
        // State bits take the path through SetState, so the focus and single-selection rules apply
        // to them too.
        return now >= 0 ? SetState(now, lv.state, lv.stateMask) : FALSE;
    }
    return TRUE;
}

// Sets the masked bits on one item, or on all of them for -1. Nothing is stored in the loop: the
// new states are gathered by id first, since applying them notifies the parent and may change the
// list.
BOOL CListCtrlImpl::SetState(int nItem, UINT nState, UINT nMask) {
    if (nItem < -1 || nItem >= Count()) {
        return FALSE;
    }
    std::vector<std::pair<std::uint64_t, UINT>> wanted;
    for (int i = 0; i < Count(); ++i) {
        const Item& item = m_items[static_cast<std::size_t>(i)];
        UINT state = item.state;
        if (nItem == -1 || i == nItem) {
            // Bits outside the mask are kept. An item at 3, focused and selected, with nState 0
            // and nMask 2 becomes 1 and keeps the focus.
            state = (state & ~nMask) | (nState & nMask);
        } else {
            // One focused item; one selected item under LVS_SINGLESEL.
            if ((nMask & nState & LVIS_FOCUSED) != 0) {
                state &= ~LVIS_FOCUSED;
            }
            if ((nMask & nState & LVIS_SELECTED) != 0 && SingleSel()) {
                state &= ~LVIS_SELECTED;
            }
        }
        if (state != item.state) {
            wanted.emplace_back(item.id, state);
        }
    }
    if (nItem == -1 && (nMask & nState & LVIS_FOCUSED) != 0) {
        // Only one item can have the focus: the first keeps it.
        bool first = true;
        for (auto& [id, state] : wanted) {
            if ((state & LVIS_FOCUSED) != 0) {
                if (!first) {
                    state &= ~LVIS_FOCUSED;
                }
                first = false;
            }
        }
    }
    ApplyStates(wanted);
    return TRUE;
}

int CListCtrlImpl::GetNextItem(int nItem, int nFlags) const {
    UINT need = 0;
    if ((nFlags & LVNI_SELECTED) != 0) {
        need |= LVIS_SELECTED;
    }
    if ((nFlags & LVNI_FOCUSED) != 0) {
        need |= LVIS_FOCUSED;
    }
    if ((nFlags & LVNI_CUT) != 0) {
        need |= LVIS_CUT;
    }
    if ((nFlags & LVNI_DROPHILITED) != 0) {
        need |= LVIS_DROPHILITED;
    }
    bool up = (nFlags & (LVNI_ABOVE | LVNI_TOLEFT)) != 0;
    int n = Count();
    if (up) {
        // The search leaves out nItem itself and begins just above it; a negative nItem begins at
        // the last item, so with 5 items -1 starts at 4.
        for (int i = (nItem < 0 ? n : nItem) - 1; i >= 0; --i) {
            if ((m_items[static_cast<std::size_t>(i)].state & need) == need) {
                return i;
            }
        }
        return -1;
    }
    for (int i = nItem + 1; i < n; ++i) {
        // All the requested bits must be set. Without a state flag need is 0 and the next item
        // matches whatever its state, so starting from -1 walks the whole list.
        if ((m_items[static_cast<std::size_t>(i)].state & need) == need) {
            return i;
        }
    }
    return -1;
}

// Counted from the item states on each call, so there is no separate counter to keep right when
// states change.
UINT CListCtrlImpl::SelectedCount() const {
    return static_cast<UINT>(std::count_if(m_items.begin(), m_items.end(), [](const Item& i) {
        return (i.state & LVIS_SELECTED) != 0;
    }));
}

// State changes of list items and their notifications: one item at a time
// with LVN_ITEMCHANGING and LVN_ITEMCHANGED, selection, check boxes and the
// focus moved as the target system moves them.
#include "ListCtrlImpl.h"

#include "ListCtrlView.h"

#include <framework/QtBridge.h>
#include <framework/Wnd.h>

#include <algorithm>

// Gives one item a complete new state, not a mask of changes. Returns true if the item already has
// it or now gets it, false if the item is missing, the parent refuses, or the item or window goes
// away during the first notification.
bool CListCtrlImpl::ChangeState(std::uint64_t id, UINT newState) {
    int idx = IndexOf(id);
    if (idx < 0 || m_bDestroyed) {
        return false;
    }
    UINT oldState = m_items[static_cast<std::size_t>(idx)].state;
    if (oldState == newState) {
        return true;
    }
    HWND hWnd = m_hWnd;
    NMLISTVIEW nm{};
    nm.iItem = idx;
    nm.uOldState = oldState;
    nm.uNewState = newState;
    nm.uChanged = LVIF_STATE;
    nm.lParam = m_items[static_cast<std::size_t>(idx)].lParam;
    // A nonzero answer forbids the change, and nothing has been stored yet.
    if (AfxNotifyParent(hWnd, &nm.hdr, LVN_ITEMCHANGING) != 0) {
        return false;
    }
    // The handler can insert, delete or sort, so the row found before the call is no longer
    // reliable.
    idx = IndexOf(id);
    if (!IsWindow(hWnd) || m_bDestroyed || idx < 0) {
        return false;
    }
    // Read again, since the handler may itself have changed this item's state.
    oldState = m_items[static_cast<std::size_t>(idx)].state;
    m_items[static_cast<std::size_t>(idx)].state = newState;
    // The new state is stored and shown before LVN_ITEMCHANGED, so a handler that queries the list
    // finds it in place.
    SyncSelection();
    RefreshRow(idx);
    nm = NMLISTVIEW{};
    nm.iItem = idx;
    nm.uOldState = oldState;
    nm.uNewState = newState;
    nm.uChanged = LVIF_STATE;
    nm.lParam = m_items[static_cast<std::size_t>(idx)].lParam;
    AfxNotifyParent(hWnd, &nm.hdr, LVN_ITEMCHANGED);
    return true;
}

void CListCtrlImpl::ApplyStates(const std::vector<std::pair<std::uint64_t, UINT>>& wanted) {
    // Items losing bits go first, so that a handler never sees two focused
    // items or, under LVS_SINGLESEL, two selected ones.
    std::vector<std::pair<std::uint64_t, UINT>> gains;
    for (const auto& [id, state] : wanted) {
        int idx = IndexOf(id);
        if (idx < 0) {
            continue;
        }
        UINT old = m_items[static_cast<std::size_t>(idx)].state;
        UINT sel = LVIS_SELECTED | LVIS_FOCUSED;
        // True when neither selection nor focus is gained. From focused to selected and focused
        // gains a bit and waits; from selected to nothing runs at once.
        if ((state & sel & ~old) == 0) {
            ChangeState(id, state);
        } else {
            gains.emplace_back(id, state);
        }
    }
    for (const auto& [id, state] : gains) {
        ChangeState(id, state);
    }
}

void CListCtrlImpl::SyncSelection() {
    if (m_bDestroyed) {
        return;
    }
    // Above zero while Qt's selection is being rewritten from the items. A counter, unlike a flag,
    // survives nested calls.
    ++m_nSyncing;
    bool fullRow = (m_dwExStyle & LVS_EX_FULLROWSELECT) != 0;
    int cols = std::max(1, static_cast<int>(m_columns.size()));
    QItemSelection sel;
    QModelIndex focus;
    for (int i = 0; i < Count(); ++i) {
        UINT state = m_items[static_cast<std::size_t>(i)].state;
        if ((state & LVIS_SELECTED) != 0 && !m_columns.empty()) {
            // With full-row selection and 3 columns, row 2 covers (2,0) to (2,2); otherwise just
            // its first cell.
            sel.select(m_pModel->index(i, 0), m_pModel->index(i, fullRow ? cols - 1 : 0));
        }
        if ((state & LVIS_FOCUSED) != 0 && !m_columns.empty()) {
            focus = m_pModel->index(i, 0);
        }
    }
    QItemSelectionModel* sm = m_pView->selectionModel();
    sm->select(sel, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current index without touching the selection just set. If no item has the
    // focus, the index is invalid and nothing is current.
    sm->setCurrentIndex(focus, QItemSelectionModel::NoUpdate);
    --m_nSyncing;
}

// Collects the changes by id before applying them, because handlers may alter the list in between.
// An nItem that matches no row clears selection and focus everywhere and keeps the old anchor.
void CListCtrlImpl::SelectOnly(int nItem) {
    std::vector<std::pair<std::uint64_t, UINT>> wanted;
    for (int i = 0; i < Count(); ++i) {
        const Item& item = m_items[static_cast<std::size_t>(i)];
        UINT state = i == nItem ? (item.state | LVIS_SELECTED | LVIS_FOCUSED)
                                : (item.state & ~(LVIS_SELECTED | LVIS_FOCUSED));
        if (state != item.state) {
            wanted.emplace_back(item.id, state);
        }
    }
    if (const Item* item = At(nItem)) {
        m_anchor = item->id;
    }
    ApplyStates(wanted);
}

void CListCtrlImpl::ToggleCheck(int nItem) {
    const Item* item = At(nItem);
    if (item == nullptr || (m_dwExStyle & LVS_EX_CHECKBOXES) == 0) {
        return;
    }
    // Image 2 is the checked box and becomes 1; 1, or no image at all, becomes 2. Only the state
    // image bits are replaced, so selection and focus stay.
    UINT next = listctl::StateImage(item->state) == 2 ? 1 : 2;
    ChangeState(item->id, (item->state & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(next));
}

void CListCtrlImpl::MoveFocus(int nItem, Qt::KeyboardModifiers mods) {
    const Item* target = At(nItem);
    if (target == nullptr) {
        return;
    }
    std::uint64_t targetId = target->id;
    if ((mods & Qt::ShiftModifier) != 0 && !SingleSel()) {
        int anchor = IndexOf(m_anchor);
        // The anchor item may have been deleted; the range then starts at the target itself.
        if (anchor < 0) {
            anchor = nItem;
        }
        // The range works in both directions: anchor 5 and target 2 select rows 2 to 5. The anchor
        // is not moved, so the next Shift move extends from the same item.
        int lo = std::min(anchor, nItem);
        int hi = std::max(anchor, nItem);
        std::vector<std::pair<std::uint64_t, UINT>> wanted;
        for (int i = 0; i < Count(); ++i) {
            const Item& item = m_items[static_cast<std::size_t>(i)];
            UINT state = item.state & ~LVIS_FOCUSED;
            bool inRange = i >= lo && i <= hi;
            if (inRange) {
                state |= LVIS_SELECTED;
            } else if ((mods & Qt::ControlModifier) == 0) {
                // Shift alone drops the selection outside the range; with Ctrl held as well it is
                // kept.
                state &= ~LVIS_SELECTED;
            }
            if (i == nItem) {
                state |= LVIS_FOCUSED;
            }
            if (state != item.state) {
                wanted.emplace_back(item.id, state);
            }
        }
        ApplyStates(wanted);
    } else if ((mods & Qt::ControlModifier) != 0) {
        // Ctrl moves the focus and leaves the selection alone. Under single selection Ctrl+Shift
        // also comes here.
        SetState(IndexOf(targetId), LVIS_FOCUSED, LVIS_FOCUSED);
        m_anchor = targetId;
    } else {
        SelectOnly(nItem);
    }
    // The handlers may have moved or removed the target, so its row is looked up again before
    // scrolling.
    int now = IndexOf(targetId);
    if (now >= 0) {
        m_pView->scrollTo(m_pModel->index(now, 0));
    }
}

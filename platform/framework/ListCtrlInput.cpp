// User input on the list: clicks, double clicks and keys become the
// selection, focus and check-box changes and the notifications the target
// system sends.
#include "ListCtrlImpl.h"

#include "ListCtrlView.h"

#include <framework/QtBridge.h>
#include <framework/Wnd.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace {

// uKeyFlags of NMITEMACTIVATE.
constexpr UINT LVKF_ALT = 0x1;
constexpr UINT LVKF_CONTROL = 0x2;
constexpr UINT LVKF_SHIFT = 0x4;

} // namespace

// Tells the parent about a click, with the position moved from the viewport to the client area. At
// accepts -1, so a click on empty space goes out with iItem -1, sub-item 0 and no item data.
void CListCtrlImpl::SendClickNotify(UINT code, int nItem, int nSubItem, QPoint pos,
                                    Qt::KeyboardModifiers mods) {
    NMITEMACTIVATE nm{};
    nm.iItem = nItem;
    nm.iSubItem = nItem >= 0 ? nSubItem : 0;
    QPoint client = m_pView->viewport()->mapTo(m_pView, pos);
    nm.ptAction = POINT{client.x(), client.y()};
    if (const Item* item = At(nItem)) {
        nm.lParam = item->lParam;
        nm.uNewState = item->state;
        nm.uOldState = item->state;
    }
    nm.uKeyFlags = ((mods & Qt::AltModifier) != 0 ? LVKF_ALT : 0) |
                   ((mods & Qt::ControlModifier) != 0 ? LVKF_CONTROL : 0) |
                   ((mods & Qt::ShiftModifier) != 0 ? LVKF_SHIFT : 0);
    AfxNotifyParent(m_hWnd, &nm.hdr, code);
}

// Changes selection, focus and check boxes on the press and leaves the click notification to
// OnMouseRelease, which reports the item remembered here. Calls that change states notify the
// parent, whose handler may delete items, so only ids are used after them, never references into
// m_items.
void CListCtrlImpl::OnMousePress(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    HWND hWnd = m_hWnd;
    if (m_pEditor != nullptr) {
        EndEdit(true);
        // Ending the edit notifies the parent, which may close the window. The local handle is
        // tested first, because this object may be gone with its window and m_bDestroyed could
        // then not be read.
        if (!IsWindow(hWnd) || m_bDestroyed) {
            return;
        }
    }
    m_pView->setFocus(Qt::MouseFocusReason);
    bool onCheck = false;
    int sub = 0;
    int hit = HitTest(pos, &onCheck, &sub);
    m_nPressItem = hit;
    m_nPressSubItem = sub;
    m_bPressPending = true;
    // Each press drops a slow edit armed by an earlier click; only the last lines of this method
    // arm one again.
    m_slowEditId = 0;
    if (button == Qt::RightButton) {
        // A right click on an item already selected leaves a multiple selection whole, so that a
        // context menu can act on all of it.
        if (hit >= 0 && (m_items[static_cast<std::size_t>(hit)].state & LVIS_SELECTED) == 0) {
            SelectOnly(hit);
        }
        return;
    }
    if (button != Qt::LeftButton) {
        return;
    }
    // A press on the check box goes to ToggleCheck alone and skips the selection code below.
    if (hit >= 0 && onCheck) {
        ToggleCheck(hit);
        return;
    }
    bool ctrl = (mods & Qt::ControlModifier) != 0;
    bool shift = (mods & Qt::ShiftModifier) != 0;
    if (hit < 0) {
        if (!ctrl) {
            std::vector<std::pair<std::uint64_t, UINT>> wanted;
            for (const Item& item : m_items) {
                if ((item.state & LVIS_SELECTED) != 0) {
                    // Only the selected bit is taken off, so a press on empty space leaves the
                    // focus on its item.
                    wanted.emplace_back(item.id, item.state & ~LVIS_SELECTED);
                }
            }
            ApplyStates(wanted);
        }
        return;
    }
    const Item& item = m_items[static_cast<std::size_t>(hit)];
    std::uint64_t id = item.id;
    if (ctrl && !shift && !SingleSel()) {
        // Ctrl toggles this item and leaves the selection of the others alone. With LVIS_FOCUSED 1
        // and LVIS_SELECTED 2, an item at 0 goes to 3, and one at 3 goes to 1, keeping the focus
        // that is added below.
        UINT state = (item.state ^ LVIS_SELECTED);
        std::vector<std::pair<std::uint64_t, UINT>> wanted;
        for (const Item& other : m_items) {
            if (other.id != id && (other.state & LVIS_FOCUSED) != 0) {
                wanted.emplace_back(other.id, other.state & ~LVIS_FOCUSED);
            }
        }
        wanted.emplace_back(id, state | LVIS_FOCUSED);
        m_anchor = id;
        ApplyStates(wanted);
        return;
    }
    if (shift && !SingleSel()) {
        MoveFocus(hit, mods);
        return;
    }
    // This has to be worked out before SelectOnly, after which the clicked item would normally
    // pass the test and the first click would already arm the edit.
    bool soleSelected =
        (item.state & (LVIS_SELECTED | LVIS_FOCUSED)) == (LVIS_SELECTED | LVIS_FOCUSED) &&
        SelectedCount() == 1;
    SelectOnly(hit);
    // The item is looked up again because a handler called during SelectOnly may have deleted it.
    if (soleSelected && EditLabels() && IndexOf(id) >= 0) {
        m_slowEditId = id;
    }
}

void CListCtrlImpl::OnMouseRelease(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    // A release without a press sends nothing. This covers the release that ends a double click,
    // since OnDoubleClick clears the flag.
    if (!m_bPressPending) {
        return;
    }
    m_bPressPending = false;
    HWND hWnd = m_hWnd;
    // The item and sub-item are those of the press, while the position is that of the release, so
    // a drag to another row still reports the row where it began.
    SendClickNotify(button == Qt::RightButton ? NM_RCLICK : NM_CLICK, m_nPressItem, m_nPressSubItem,
                    pos, mods);
    if (!IsWindow(hWnd) || m_bDestroyed || m_slowEditId == 0) {
        return;
    }
    // The second click on the selected item edits its label unless it turns
    // out to be a double click.
    std::uint64_t id = m_slowEditId;
    // With this object as the timer's context, Qt drops the call if the object is destroyed first.
    // The edit starts only if m_slowEditId still holds the captured id, so a double click, which
    // sets it to 0, cancels it.
    QTimer::singleShot(QApplication::doubleClickInterval(), this, [this, id, hWnd]() {
        if (m_slowEditId != id || !IsWindow(hWnd) || m_bDestroyed) {
            return;
        }
        m_slowEditId = 0;
        int idx = IndexOf(id);
        if (idx >= 0 && (m_items[static_cast<std::size_t>(idx)].state & LVIS_SELECTED) != 0) {
            CUserInputScope scope;
            EditLabel(idx);
        }
    });
}

void CListCtrlImpl::OnDoubleClick(QPoint pos, Qt::KeyboardModifiers mods) {
    m_bPressPending = false;
    m_slowEditId = 0;
    bool onCheck = false;
    int sub = 0;
    int hit = HitTest(pos, &onCheck, &sub);
    HWND hWnd = m_hWnd;
    if (hit >= 0 && onCheck) {
        // Qt reports the second press of a double click as an event of its own, so the box is
        // toggled here as well and two quick clicks on it count as two.
        ToggleCheck(hit);
        if (!IsWindow(hWnd) || m_bDestroyed) {
            return;
        }
        // The handler may have moved or removed items during the toggle, so the position is tested
        // again before the item is reported.
        hit = HitTest(pos, &onCheck, &sub);
    }
    SendClickNotify(NM_DBLCLK, hit, sub, pos, mods);
}

bool CListCtrlImpl::OnKeyPress(int qtKey, Qt::KeyboardModifiers mods, const QString& text) {
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter || qtKey == Qt::Key_Escape ||
        qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab) {
        return false;
    }
    if ((mods & Qt::AltModifier) != 0) {
        return false; // mnemonics and menus
    }
    UINT vk = AfxVirtualKeyFromQt(qtKey);
    // A key with no virtual key code gives 0 and is handed back. A modifier pressed alone is used
    // up here without LVN_KEYDOWN.
    if (vk == 0 || vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) {
        return vk != 0;
    }
    HWND hWnd = m_hWnd;
    NMLVKEYDOWN nm{};
    nm.wVKey = static_cast<WORD>(vk);
    AfxNotifyParent(hWnd, &nm.hdr, LVN_KEYDOWN);
    if (!IsWindow(hWnd) || m_bDestroyed || m_pEditor != nullptr) {
        return true; // the handler closed the list or started an edit
    }
    // The count and the focus are read after the notification, as its handler may have changed the
    // items.
    int n = Count();
    if (n == 0) {
        return true;
    }
    int focus = GetNextItem(-1, LVNI_FOCUSED);
    int perPage = 1;
    if (m_pView->RowHeight() > 0) {
        // A page is one row less than fits, so one row stays in sight as a link. A viewport 200
        // high with rows of 20 gives 9, and a very low one still moves by 1.
        perPage = std::max(1, m_pView->viewport()->height() / m_pView->RowHeight() - 1);
    }
    bool ctrl = (mods & Qt::ControlModifier) != 0;
    switch (vk) {
    case VK_UP:
        // For this and the other relative moves, a list without a focused item starts at item 0.
        MoveFocus(focus < 0 ? 0 : std::max(0, focus - 1), mods);
        return true;
    case VK_DOWN:
        MoveFocus(focus < 0 ? 0 : std::min(n - 1, focus + 1), mods);
        return true;
    case VK_HOME:
        MoveFocus(0, mods);
        return true;
    case VK_END:
        MoveFocus(n - 1, mods);
        return true;
    case VK_PRIOR:
        MoveFocus(focus < 0 ? 0 : std::max(0, focus - perPage), mods);
        return true;
    case VK_NEXT:
        MoveFocus(focus < 0 ? 0 : std::min(n - 1, focus + perPage), mods);
        return true;
    case VK_SPACE:
        if (focus < 0) {
            return true;
        }
        // Ctrl+Space toggles the selection of the focused item. Otherwise Space works the check
        // box if there are check boxes, and else selects the item if it is not yet selected.
        if (ctrl && !SingleSel()) {
            const Item& item = m_items[static_cast<std::size_t>(focus)];
            ChangeState(item.id, item.state ^ LVIS_SELECTED);
        } else if ((m_dwExStyle & LVS_EX_CHECKBOXES) != 0) {
            ToggleCheck(focus);
        } else if ((m_items[static_cast<std::size_t>(focus)].state & LVIS_SELECTED) == 0) {
            SelectOnly(focus);
        }
        return true;
    case VK_F2:
        if (EditLabels() && focus >= 0) {
            EditLabel(focus);
        }
        return true;
    default:
        break;
    }
    // Type-ahead: the next item whose label starts with the typed character.
    if (!ctrl && text.size() == 1 && text[0].isPrint() && !text[0].isSpace()) {
        for (int step = 1; step <= n; ++step) {
            // The search begins after the focused item, wraps round and tries that item last. With
            // 5 items and the focus on 3 it visits 4, 0, 1, 2, 3; without a focus it begins at 0.
            int i = ((focus < 0 ? -1 : focus) + step) % n;
            // InsertItem stores a label even when it is given no text, so texts[0] is there to
            // read.
            QString label = AfxToQString(m_items[static_cast<std::size_t>(i)].texts[0]);
            if (label.startsWith(text, Qt::CaseInsensitive)) {
                MoveFocus(i, Qt::NoModifier);
                break;
            }
        }
    }
    return true;
}

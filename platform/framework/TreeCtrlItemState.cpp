// The tree control's check boxes (state images 1 and 2 with TVS_CHECKBOXES),
// the expand button of items given TVIF_CHILDREN, and the notifications of
// the user's expanding and checking.
#include "TreeCtrlImpl.h"

#include "ItemInput.h"

#include <framework/QtBridge.h>
#include <framework/TreeCtrl.h>
#include <framework/Wnd.h>

#include <QtWidgets/QTreeWidget>

namespace {

// A state image index sits in bits 12 to 15 of an item's state, so a checked box reads as 2 << 12
// = 0x2000 and an unchecked one as 0x1000.
constexpr UINT kCheckedImage = 2;

// Anything other than Qt::Checked, a partial check included, counts as unchecked.
UINT StateImageOf(Qt::CheckState state) {
    return state == Qt::Checked ? kCheckedImage : 1;
}

} // namespace

// Brings the Qt item in line with the record's stateImage. Only indexes 1 and 2 are drawn as a
// box, and only while m_bCheckBoxes is set; with any other index the item has none. The change is
// counted in m_nSyncing, so OnItemChanged does not take it for a click by the user.
void CTreeCtrlImpl::ApplyStateImage(Item& item) {
    ++m_nSyncing;
    bool box = m_bCheckBoxes && (item.stateImage == 1 || item.stateImage == kCheckedImage);
    Qt::ItemFlags flags = item.pItem->flags();
    if (box) {
        item.pItem->setFlags(flags | Qt::ItemIsUserCheckable);
        item.pItem->setCheckState(0,
                                  item.stateImage == kCheckedImage ? Qt::Checked : Qt::Unchecked);
    } else {
        item.pItem->setFlags(flags & ~Qt::ItemIsUserCheckable);
        // Clearing the flag only stops the user from toggling. Qt draws a box as long as the role
        // holds a valid value, so the value has to go too.
        item.pItem->setData(0, Qt::CheckStateRole, QVariant());
    }
    --m_nSyncing;
}

void CTreeCtrlImpl::ApplyChildren(Item& item) {
    ++m_nSyncing;
    // Only 1 forces the button on a childless item. With 0 and -1 the button depends on real
    // children.
    item.pItem->setChildIndicatorPolicy(item.children == 1
                                            ? QTreeWidgetItem::ShowIndicator
                                            : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    --m_nSyncing;
}

// Real children count even when the record was given children = 0.
bool CTreeCtrlImpl::HasChildButton(const Item& item) const {
    return item.pItem->childCount() > 0 || item.children == 1;
}

void CTreeCtrlImpl::OnStyleChanged(DWORD dwOldStyle, DWORD dwNewStyle) {
    bool on = (dwNewStyle & TVS_CHECKBOXES) != 0;
    // Does nothing when this bit did not change or the boxes are already in the wanted state, so
    // changes of other styles leave the items alone.
    if (on == ((dwOldStyle & TVS_CHECKBOXES) != 0) || on == m_bCheckBoxes) {
        return;
    }
    // As on the target system: items present when the style arrives get an
    // unchecked box; taking the style away takes the boxes away.
    m_bCheckBoxes = on;
    // Taking the style away leaves stateImage in the records. An item with image 2 loses its box
    // now and shows a checked one if the style returns; only items with image 0 are started at 1.
    for (auto& [id, item] : m_items) {
        if (on && item->stateImage == 0) {
            item->stateImage = 1;
        }
        ApplyStateImage(*item);
    }
}

void CTreeCtrlImpl::OnItemChanged(QTreeWidgetItem* qi) {
    Item* pItem = Find(qi);
    // Qt has already changed the item at this point. Changes made by this object, or while items
    // are being deleted, are not the user's and must not reach the parent.
    if (pItem == nullptr || m_nSyncing > 0 || m_nDeleting > 0 || m_bDestroyed || !m_bCheckBoxes) {
        return;
    }
    QVariant check = qi->data(0, Qt::CheckStateRole);
    if (!check.isValid() || pItem->stateImage == 0) {
        return;
    }
    UINT next = StateImageOf(static_cast<Qt::CheckState>(check.toInt()));
    // Equal images mean that the box did not change, for example when other data of the item did.
    if (next == pItem->stateImage) {
        return;
    }
    CUserInputScope scope;
    HWND hWnd = m_hWnd;
    // The handlers below may delete the item or destroy the window, so the ID is kept and the
    // record is looked up again after the notification.
    std::uintptr_t id = pItem->id;
    NMTVITEMCHANGE nm{};
    nm.uChanged = TVIF_STATE;
    nm.hItem = Handle(pItem);
    nm.uStateOld = GetState(*pItem);
    // The record still holds the old image, so only the image bits are replaced. For a box being
    // checked the old state carries 0x1000 and the new one 0x2000.
    nm.uStateNew = (nm.uStateOld & ~TVIS_STATEIMAGEMASK) | (next << 12);
    nm.lParam = pItem->lParam;
    LRESULT refused = AfxNotifyParent(hWnd, &nm.hdr, TVN_ITEMCHANGING);
    if (!IsWindow(hWnd) || m_bDestroyed) {
        return;
    }
    pItem = Find(reinterpret_cast<HTREEITEM>(id));
    if (pItem == nullptr) {
        return;
    }
    if (refused != 0) {
        ApplyStateImage(*pItem); // the box shows the old state again
        return;
    }
    pItem->stateImage = next;
    ApplyStateImage(*pItem);
    nm = NMTVITEMCHANGE{};
    nm.uChanged = TVIF_STATE;
    nm.hItem = Handle(pItem);
    nm.uStateNew = GetState(*pItem);
    // The record now holds the new image, so the old state is rebuilt with the other of the two:
    // for next = 2 it gets 1 << 12.
    nm.uStateOld =
        (nm.uStateNew & ~TVIS_STATEIMAGEMASK) | ((next == kCheckedImage ? 1u : 2u) << 12);
    nm.lParam = pItem->lParam;
    AfxNotifyParent(hWnd, &nm.hdr, TVN_ITEMCHANGED);
}

// Expects the change to be made already, both in Qt and in pItem->state, and undoes both when the
// parent refuses. It also returns false when a handler destroyed the window or deleted the item,
// so a caller must not use pItem afterwards.
bool CTreeCtrlImpl::NotifyExpand(Item* pItem, bool bExpanded) {
    HWND hWnd = m_hWnd;
    std::uintptr_t id = pItem->id;
    CUserInputScope scope;
    NMTREEVIEW nm{};
    nm.action = bExpanded ? TVE_EXPAND : TVE_COLLAPSE;
    FillNotifyItem(nm.itemNew, pItem);
    // The handler sees the state before the change, as it would before the
    // control acts.
    nm.itemNew.state ^= TVIS_EXPANDED;
    LRESULT refused = AfxNotifyParent(hWnd, &nm.hdr, TVN_ITEMEXPANDING);
    if (!IsWindow(hWnd) || m_bDestroyed) {
        return false;
    }
    pItem = Find(reinterpret_cast<HTREEITEM>(id));
    if (pItem == nullptr) {
        return false;
    }
    if (refused != 0) {
        pItem->state = bExpanded ? (pItem->state & ~TVIS_EXPANDED) : (pItem->state | TVIS_EXPANDED);
        // Counted as the object's own change; otherwise putting the item back would itself be
        // announced as an expansion by the user.
        ++m_nSyncing;
        pItem->pItem->setExpanded(!bExpanded);
        --m_nSyncing;
        return false;
    }
    nm = NMTREEVIEW{};
    nm.action = bExpanded ? TVE_EXPAND : TVE_COLLAPSE;
    // Filled afresh, because this time the handler is to see the state after the change.
    FillNotifyItem(nm.itemNew, pItem);
    AfxNotifyParent(hWnd, &nm.hdr, TVN_ITEMEXPANDED);
    return true;
}

// Checks the item by a click on its box, so that the parent gets the same notifications as from a
// user and can refuse. Nothing is clicked when the box is already as wanted.
CAutoResult CTreeCtrlImpl::AutoCheckTreeItem(const std::string& path, bool bChecked) {
    std::string error;
    Item* pItem = FindPath(path, error);
    if (pItem == nullptr) {
        return CAutoResult::Fail(error);
    }
    if (!m_bCheckBoxes || pItem->stateImage == 0) {
        return CAutoResult::Fail("tree item \"" + path + "\" has no check box");
    }
    if ((pItem->stateImage == kCheckedImage) == bChecked) {
        return CAutoResult::Ok();
    }
    std::uintptr_t id = pItem->id;
    EnsureVisible(Handle(pItem));
    // Showing the item can expand its parents, and handlers running then may delete it.
    pItem = Find(reinterpret_cast<HTREEITEM>(id));
    if (pItem == nullptr) {
        return CAutoResult::Fail("tree item \"" + path + "\" went away while being shown");
    }
    // Measured only after scrolling, as the rectangle is in viewport coordinates.
    QRect box = CheckBoxRect(*pItem);
    if (!box.isValid()) {
        return CAutoResult::Fail("tree item \"" + path + "\" cannot be shown");
    }
    auto* tree = qobject_cast<QTreeWidget*>(m_pWidget);
    itemctl::SendClick(tree->viewport(), box.center(), Qt::NoModifier, false);
    // The outcome is read from the record, since a handler may have refused the change or deleted
    // the item.
    pItem = Find(reinterpret_cast<HTREEITEM>(id));
    if (pItem == nullptr || (pItem->stateImage == kCheckedImage) != bChecked) {
        return CAutoResult::Fail("tree item \"" + path + "\": the click on its check box left it " +
                                 (bChecked ? "unchecked" : "checked"));
    }
    return CAutoResult::Ok();
}

BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const {
    return (GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) == kCheckedImage ? TRUE : FALSE;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck) {
    // The mask names only the image bits, so bold and expanded stay as they are.
    return SetItemState(hItem, (fCheck ? kCheckedImage : 1u) << 12, TVIS_STATEIMAGEMASK);
}

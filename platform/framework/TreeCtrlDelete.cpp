// Deleting tree items: TVN_DELETEITEM for each item, children first, and a
// selection that moves away from what goes.
#include "TreeCtrlImpl.h"

#include "TreeCtrlWidget.h"

#include <framework/QtBridge.h>

#include <QtWidgets/QTreeWidget>

void CTreeCtrlImpl::NotifyDeleted(Item* pItem) {
    NMTREEVIEW nm{};
    nm.action = TVC_UNKNOWN;
    nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    nm.itemOld.hItem = Handle(pItem);
    nm.itemOld.lParam = pItem->lParam;
    AfxNotifyParent(m_hWnd, &nm.hdr, TVN_DELETEITEM);
}

// Despite its name it only sends the notifications; records and Qt items stay until the caller
// removes them, so the parent can still query an item while handling its message. For A with
// children B and C the order is B, C, A.
void CTreeCtrlImpl::DeleteSubtree(Item* pItem, bool bNotify) {
    // Children first, in their order, then the item itself.
    std::vector<std::uintptr_t> children;
    // Ids are gathered first and looked up again one by one, because a handler may change the tree
    // between two notifications and a kept pointer could then dangle.
    for (int i = 0; i < pItem->pItem->childCount(); ++i) {
        if (Item* c = Find(pItem->pItem->child(i))) {
            children.push_back(c->id);
        }
    }
    for (std::uintptr_t id : children) {
        if (Item* c = Find(reinterpret_cast<HTREEITEM>(id))) {
            DeleteSubtree(c, bNotify);
        }
    }
    if (bNotify) {
        NotifyDeleted(pItem);
    }
}

// Erases the records of a whole branch. It reads the ids from the Qt items, so it must run before
// those are deleted.
void CTreeCtrlImpl::FreeSubtree(QTreeWidgetItem* qi) {
    for (int i = 0; i < qi->childCount(); ++i) {
        FreeSubtree(qi->child(i));
    }
    m_items.erase(qi->data(0, treectl::kIdRole).value<quintptr>());
}

BOOL CTreeCtrlImpl::Delete(HTREEITEM hItem) {
    if (hItem == TVI_ROOT || hItem == nullptr) {
        DeleteAll(true);
        return TRUE;
    }
    Item* pItem = Find(hItem);
    // While notifications are being sent, a handler's request to delete a single item is refused,
    // which keeps the running walk valid.
    if (pItem == nullptr || m_nDeleting > 0) {
        return FALSE;
    }
    // The selection moves to a neighbour when it is inside the deleted part.
    bool selInside = false;
    // Climbs from the selected item; meeting pItem on the way means that the selection is the item
    // itself or lies below it.
    for (Item* s = Find(reinterpret_cast<HTREEITEM>(m_selected)); s != nullptr;
         s = Find(s->pItem->parent())) {
        if (s == pItem) {
            selInside = true;
            break;
        }
    }
    std::uintptr_t next = 0;
    if (selInside) {
        QTreeWidgetItem* qp = pItem->pItem->parent();
        int idx = qp != nullptr ? qp->indexOfChild(pItem->pItem)
                                : m_pTree->indexOfTopLevelItem(pItem->pItem);
        int n = qp != nullptr ? qp->childCount() : m_pTree->topLevelItemCount();
        auto at = [&](int i) { return qp != nullptr ? qp->child(i) : m_pTree->topLevelItem(i); };
        // Prefers the previous sibling, then the next, then the parent. Deleting index 2 picks 1,
        // deleting index 0 of 3 picks 1, and deleting an only child picks its parent. For an only
        // top-level item nothing remains.
        Item* cand = idx > 0 ? Find(at(idx - 1)) : (idx + 1 < n ? Find(at(idx + 1)) : Find(qp));
        next = cand != nullptr ? cand->id : 0;
    }
    std::uintptr_t id = pItem->id;
    ++m_nDeleting;
    DeleteSubtree(pItem, true);
    --m_nDeleting;
    pItem = Find(reinterpret_cast<HTREEITEM>(id));
    if (pItem == nullptr) {
        return TRUE; // the window went away meanwhile
    }
    if (selInside) {
        // Reset before the records go, so that m_selected does not name an erased item.
        m_selected = 0;
    }
    ++m_nSyncing;
    // Saved because FreeSubtree destroys the record that pItem points to. Deleting the Qt item
    // then removes it from the tree together with its children.
    QTreeWidgetItem* qi = pItem->pItem;
    FreeSubtree(qi);
    delete qi;
    --m_nSyncing;
    if (selInside) {
        Item* pNext = Find(reinterpret_cast<HTREEITEM>(next));
        if (pNext != nullptr) {
            ChangeSelection(pNext, TVC_UNKNOWN);
        } else {
            SyncCurrent();
        }
    }
    return TRUE;
}

void CTreeCtrlImpl::DeleteAll(bool bNotify) {
    // Does nothing when called from within a running deletion or after the window's destruction.
    if (m_nDeleting > 0 || m_bDestroyed) {
        return;
    }
    ++m_nDeleting;
    // The selection is dropped before the notifications, so no neighbour is selected while the
    // tree empties.
    m_selected = 0;
    std::vector<std::uintptr_t> tops;
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        if (Item* t = Find(m_pTree->topLevelItem(i))) {
            tops.push_back(t->id);
        }
    }
    for (std::uintptr_t id : tops) {
        if (Item* t = Find(reinterpret_cast<HTREEITEM>(id))) {
            DeleteSubtree(t, bNotify);
        }
    }
    --m_nDeleting;
    ++m_nSyncing;
    m_pTree->clear();
    m_items.clear();
    --m_nSyncing;
}

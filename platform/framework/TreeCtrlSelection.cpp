// The tree's selection: TVN_SELCHANGING and TVN_SELCHANGED, with the cause
// of the change, and the Qt current item kept in step.
#include "TreeCtrlImpl.h"

#include "TreeCtrlWidget.h"

#include <framework/QtBridge.h>
#include <framework/Wnd.h>

#include <QtWidgets/QTreeWidget>

// A null item leaves handle, state and lParam as they are, so callers pass a zeroed structure. The
// state is the current one: whether it includes TVIS_SELECTED depends on m_selected at the time of
// the call.
void CTreeCtrlImpl::FillNotifyItem(TVITEM& tv, const Item* pItem) const {
    tv.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    if (pItem == nullptr) {
        return;
    }
    tv.hItem = Handle(pItem);
    tv.state = GetState(*pItem);
    tv.stateMask = 0xFFFFu;
    tv.lParam = pItem->lParam;
}

void CTreeCtrlImpl::SyncCurrent() {
    // Keeps OnCurrentChanged from treating this move as the user's.
    ++m_nSyncing;
    Item* pSel = Find(reinterpret_cast<HTREEITEM>(m_selected));
    if (pSel != nullptr) {
        m_pTree->setCurrentItem(pSel->pItem);
    } else {
        m_pTree->setCurrentItem(nullptr);
        // Without a current item Qt could still show selected rows, so the selection is cleared
        // separately.
        m_pTree->clearSelection();
    }
    --m_nSyncing;
}

bool CTreeCtrlImpl::ChangeSelection(Item* pNew, UINT action) {
    Item* pOld = Find(reinterpret_cast<HTREEITEM>(m_selected));
    // No notification for the same item, but Qt's current item may have moved away and is brought
    // back.
    if (pOld == pNew) {
        SyncCurrent();
        return true;
    }
    // IDs outlive the records, which the handlers may delete.
    std::uintptr_t oldId = pOld != nullptr ? pOld->id : 0;
    std::uintptr_t newId = pNew != nullptr ? pNew->id : 0;
    HWND hWnd = m_hWnd;
    NMTREEVIEW nm{};
    nm.action = action;
    FillNotifyItem(nm.itemOld, pOld);
    FillNotifyItem(nm.itemNew, pNew);
    // m_selected is still the old ID here, so a handler asking for the selection gets the old
    // item.
    if (AfxNotifyParent(hWnd, &nm.hdr, TVN_SELCHANGING) != 0) {
        if (IsWindow(hWnd) && !m_bDestroyed) {
            SyncCurrent(); // refused: the old selection stays, also on screen
        }
        return false;
    }
    if (!IsWindow(hWnd) || m_bDestroyed) {
        return false;
    }
    // The handler may have deleted either item.
    pNew = newId != 0 ? Find(reinterpret_cast<HTREEITEM>(newId)) : nullptr;
    // The new item is gone: the selection stays where it was.
    if (newId != 0 && pNew == nullptr) {
        SyncCurrent();
        return false;
    }
    m_selected = newId;
    SyncCurrent();
    pOld = oldId != 0 ? Find(reinterpret_cast<HTREEITEM>(oldId)) : nullptr;
    if (pOld != nullptr) {
        ApplyLook(*pOld);
    }
    if (pNew != nullptr) {
        ApplyLook(*pNew);
    }
    nm = NMTREEVIEW{};
    nm.action = action;
    FillNotifyItem(nm.itemOld, pOld);
    // An old item deleted meanwhile is still named by its handle, with state and lParam left 0.
    if (pOld == nullptr && oldId != 0) {
        nm.itemOld.hItem = reinterpret_cast<HTREEITEM>(oldId);
    }
    FillNotifyItem(nm.itemNew, pNew);
    AfxNotifyParent(hWnd, &nm.hdr, TVN_SELCHANGED);
    return true;
}

// A null handle clears the selection, while an unknown one fails and changes nothing.
BOOL CTreeCtrlImpl::Select(HTREEITEM hItem) {
    Item* pItem = nullptr;
    if (hItem != nullptr) {
        pItem = Find(hItem);
        if (pItem == nullptr) {
            return FALSE;
        }
    }
    return ChangeSelection(pItem, TVC_UNKNOWN) ? TRUE : FALSE;
}

void CTreeCtrlImpl::OnCurrentChanged(QTreeWidgetItem* pCurrent) {
    if (m_nSyncing > 0 || m_nDeleting > 0 || m_bDestroyed) {
        return;
    }
    Item* pItem = Find(pCurrent);
    // A Qt item without a record is ignored rather than taken as an empty selection.
    if (pItem == nullptr && pCurrent != nullptr) {
        return;
    }
    if ((pItem != nullptr ? pItem->id : 0) == m_selected) {
        return;
    }
    CUserInputScope scope;
    // The widget sets m_nAction around Qt's mouse and key handling, which gives the cause passed
    // on here.
    ChangeSelection(pItem, m_nAction);
}

void CTreeCtrlImpl::OnFocusIn() {
    // A tree that gets the focus without a selection selects its first
    // visible item.
    if (m_selected == 0 && !m_items.empty()) {
        // TVGN_FIRSTVISIBLE needs no starting item, hence the null handle.
        if (Item* first = Find(GetNext(nullptr, TVGN_FIRSTVISIBLE))) {
            ChangeSelection(first, TVC_UNKNOWN);
        }
    }
}

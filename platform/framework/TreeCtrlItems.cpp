// The tree control's items: insertion, texts, images, data, states,
// expansion, the relations of GetNextItem and item rectangles.
#include "TreeCtrlImpl.h"

#include "TreeCtrlWidget.h"

#include <win32/MbcsText.h>

#include <QtWidgets/QTreeWidget>

// Puts the full state together from three places: the stored bits, Qt's expansion and m_selected.
// With children present, Qt decides TVIS_EXPANDED; a childless item reports the stored bit. The
// state image goes into bits 12 and up, so image 1 on a selected item gives TVIS_SELECTED |
// 0x1000.
UINT CTreeCtrlImpl::GetState(const Item& item) const {
    UINT state = item.state;
    if (item.pItem->childCount() > 0) {
        state &= ~TVIS_EXPANDED;
        if (item.pItem->isExpanded()) {
            state |= TVIS_EXPANDED;
        }
    }
    if (item.id == m_selected) {
        state |= TVIS_SELECTED;
    }
    return state | (item.stateImage << 12);
}

// Fills only the fields named in the mask and leaves the others as the caller set them. A missing
// or empty text buffer skips the text without failing the call.
BOOL CTreeCtrlImpl::GetItem(TVITEM* pTv) const {
    if (pTv == nullptr) {
        return FALSE;
    }
    Item* pItem = Find(pTv->hItem);
    if (pItem == nullptr) {
        return FALSE;
    }
    if ((pTv->mask & TVIF_TEXT) != 0 && pTv->pszText != nullptr && pTv->cchTextMax > 0) {
        mbcs::CopyCut(pItem->text, pTv->pszText, static_cast<std::size_t>(pTv->cchTextMax));
    }
    if ((pTv->mask & TVIF_IMAGE) != 0) {
        pTv->iImage = pItem->image;
    }
    if ((pTv->mask & TVIF_SELECTEDIMAGE) != 0) {
        pTv->iSelectedImage = pItem->selectedImage;
    }
    if ((pTv->mask & TVIF_PARAM) != 0) {
        pTv->lParam = pItem->lParam;
    }
    if ((pTv->mask & TVIF_STATE) != 0) {
        // Only bits in stateMask come back, so a caller that leaves it 0 reads a state of 0.
        pTv->state = GetState(*pItem) & pTv->stateMask;
    }
    if ((pTv->mask & TVIF_CHILDREN) != 0) {
        pTv->cChildren = HasChildButton(*pItem) ? 1 : 0;
    }
    return TRUE;
}

BOOL CTreeCtrlImpl::SetItem(const TVITEM& tv) {
    Item* pItem = Find(tv.hItem);
    if (pItem == nullptr) {
        return FALSE;
    }
    if ((tv.mask & TVIF_TEXT) != 0) {
        // A null text is stored as an empty one.
        pItem->text = tv.pszText != nullptr ? tv.pszText : "";
    }
    if ((tv.mask & TVIF_IMAGE) != 0) {
        pItem->image = tv.iImage;
    }
    if ((tv.mask & TVIF_SELECTEDIMAGE) != 0) {
        pItem->selectedImage = tv.iSelectedImage;
    }
    if ((tv.mask & TVIF_PARAM) != 0) {
        pItem->lParam = tv.lParam;
    }
    if ((tv.mask & TVIF_STATE) != 0) {
        // TVIS_SELECTED is not taken from here: the selection lives in m_selected and changes
        // through ChangeSelection.
        UINT mask = tv.stateMask & (TVIS_BOLD | TVIS_EXPANDED);
        // Bits outside the mask survive. With bold and expanded set (0x30), a mask of TVIS_BOLD
        // (0x10) and a state of 0 leave 0x20.
        pItem->state = (pItem->state & ~mask) | (tv.state & mask);
        if ((mask & TVIS_EXPANDED) != 0) {
            // Expanding from code sends no TVN_ITEMEXPANDING: OnExpandedChanged returns while the
            // counter is above zero.
            ++m_nSyncing;
            pItem->pItem->setExpanded((pItem->state & TVIS_EXPANDED) != 0);
            --m_nSyncing;
        }
        if ((tv.stateMask & TVIS_STATEIMAGEMASK) != 0) {
            // The image bits are moved down to an index from 0 to 15, for example 0x2000 to 2.
            pItem->stateImage = (tv.state & TVIS_STATEIMAGEMASK) >> 12;
        }
    }
    if ((tv.mask & TVIF_CHILDREN) != 0) {
        pItem->children = tv.cChildren != 0 ? 1 : 0;
    }
    // The record is complete by now, and these steps carry it over to the Qt item.
    ApplyLook(*pItem);
    ApplyStateImage(*pItem);
    ApplyChildren(*pItem);
    return TRUE;
}

// Expands or collapses from code, without notifying the parent. The return value tells whether the
// item has children, not whether its state changed.
BOOL CTreeCtrlImpl::Expand(HTREEITEM hItem, UINT nCode) {
    Item* pItem = Find(hItem);
    if (pItem == nullptr) {
        return FALSE;
    }
    bool expanded = (GetState(*pItem) & TVIS_EXPANDED) != 0;
    // The low two bits choose the action; the bits above them are ignored, and 0 fails.
    switch (nCode & 0x3u) {
    case TVE_EXPAND:
        expanded = true;
        break;
    case TVE_COLLAPSE:
        expanded = false;
        break;
    case TVE_TOGGLE:
        expanded = !expanded;
        break;
    default:
        return FALSE;
    }
    // Stored in the record as well, because GetState reads this bit for an item without children.
    pItem->state = expanded ? (pItem->state | TVIS_EXPANDED) : (pItem->state & ~TVIS_EXPANDED);
    ++m_nSyncing;
    pItem->pItem->setExpanded(expanded);
    --m_nSyncing;
    return pItem->pItem->childCount() > 0 ? TRUE : FALSE;
}

void CTreeCtrlImpl::OnExpandedChanged(QTreeWidgetItem* qi, bool bExpanded) {
    Item* pItem = Find(qi);
    if (pItem == nullptr || m_nSyncing > 0) {
        return;
    }
    // Must come before NotifyExpand, which works out the earlier state from the changed one and
    // takes this bit back on a refusal.
    pItem->state = bExpanded ? (pItem->state | TVIS_EXPANDED) : (pItem->state & ~TVIS_EXPANDED);
    NotifyExpand(pItem, bExpanded);
}

QRect CTreeCtrlImpl::CheckBoxRect(const Item& item) const {
    return m_pTree->CheckRect(item.pItem);
}

// Codes are handled in two groups. Those of the first switch need no item and work with a null
// hItem, as OnFocusIn uses them; the rest start from hItem and give null without a valid one.
HTREEITEM CTreeCtrlImpl::GetNext(HTREEITEM hItem, UINT nCode) const {
    Item* pItem = Find(hItem);
    auto handleOf = [this](const QTreeWidgetItem* qi) { return Handle(Find(qi)); };
    switch (nCode) {
    case TVGN_ROOT:
        return handleOf(m_pTree->topLevelItem(0));
    case TVGN_CARET:
        // Goes through Find, so an ID without a record gives no handle.
        return Handle(Find(reinterpret_cast<HTREEITEM>(m_selected)));
    case TVGN_FIRSTVISIBLE: {
        // The item at the viewport's top left corner; when there is none at that point, the first
        // root item stands in.
        QTreeWidgetItem* top = m_pTree->itemAt(0, 0);
        return handleOf(top != nullptr ? top : m_pTree->topLevelItem(0));
    }
    case TVGN_LASTVISIBLE: {
        // Starts at the last root item and follows last children as long as the branch is open. In
        // an empty tree the index is -1 and Qt returns null. The result is the last item that can
        // be scrolled to, not the last one now on screen.
        QTreeWidgetItem* qi = m_pTree->topLevelItem(m_pTree->topLevelItemCount() - 1);
        while (qi != nullptr && qi->isExpanded() && qi->childCount() > 0) {
            qi = qi->child(qi->childCount() - 1);
        }
        return handleOf(qi);
    }
    case TVGN_DROPHILITE:
        return nullptr;
    default:
        break;
    }
    if (pItem == nullptr) {
        return nullptr;
    }
    QTreeWidgetItem* qi = pItem->pItem;
    QTreeWidgetItem* qp = qi->parent();
    // Qt gives root items no parent, so their position comes from the tree itself.
    int idx = qp != nullptr ? qp->indexOfChild(qi) : m_pTree->indexOfTopLevelItem(qi);
    auto sibling = [&](int i) -> QTreeWidgetItem* {
        int n = qp != nullptr ? qp->childCount() : m_pTree->topLevelItemCount();
        // Both ends give null. For the last of three children, TVGN_NEXT asks for index 3 with n =
        // 3.
        if (i < 0 || i >= n) {
            return nullptr;
        }
        return qp != nullptr ? qp->child(i) : m_pTree->topLevelItem(i);
    };
    switch (nCode) {
    case TVGN_NEXT:
        return handleOf(sibling(idx + 1));
    case TVGN_PREVIOUS:
        return handleOf(sibling(idx - 1));
    case TVGN_PARENT:
        return handleOf(qp);
    case TVGN_CHILD:
        return handleOf(qi->child(0));
    case TVGN_NEXTVISIBLE:
        // Qt steps through the items as displayed, so children of collapsed items are passed over.
        return handleOf(m_pTree->itemBelow(qi));
    case TVGN_PREVIOUSVISIBLE:
        return handleOf(m_pTree->itemAbove(qi));
    default:
        return nullptr;
    }
}

BOOL CTreeCtrlImpl::EnsureVisible(HTREEITEM hItem) {
    Item* pItem = Find(hItem);
    if (pItem == nullptr) {
        return FALSE;
    }
    for (QTreeWidgetItem* p = pItem->pItem->parent(); p != nullptr; p = p->parent()) {
        p->setExpanded(true); // as the user would open them; the state follows
    }
    m_pTree->scrollToItem(pItem->pItem);
    return TRUE;
}

BOOL CTreeCtrlImpl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
    Item* pItem = Find(hItem);
    if (pItem == nullptr || lpRect == nullptr) {
        return FALSE;
    }
    // Qt gives an invalid rectangle for an item that is not laid out, such as one under a
    // collapsed parent.
    QRect r = m_pTree->visualItemRect(pItem->pItem);
    if (!r.isValid()) {
        return FALSE;
    }
    if (!bTextOnly) {
        // The full row spans the viewport. QRect's right edge is inclusive: for a width of 200 it
        // is 199, and width() gives 200 again for the exclusive right edge of the RECT.
        r.setLeft(0);
        r.setRight(m_pTree->viewport()->width() - 1);
    }
    // The result is relative to the tree widget, whose frame and header lie outside the viewport.
    QPoint tl = m_pTree->viewport()->mapTo(m_pTree, r.topLeft());
    *lpRect = RECT{tl.x(), tl.y(), tl.x() + r.width(), tl.y() + r.height()};
    return TRUE;
}

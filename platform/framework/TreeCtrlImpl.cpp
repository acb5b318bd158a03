#include "TreeCtrlImpl.h"

#include "ItemInput.h"

#include <framework/ImageList.h>
#include <framework/QtBridge.h>
#include <framework/Wnd.h>
#include <win32/ResourceModule.h>

#include <QtGui/QFocusEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int kIdRole = Qt::UserRole + 1;

bool IsDialogKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
           key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

// The item delegate, only to tell where an item's check box is drawn.
class CTreeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QRect CheckRect(const QStyleOptionViewItem& base, const QModelIndex& index) const {
        QStyleOptionViewItem opt(base);
        initStyleOption(&opt, index);
        const QWidget* w = opt.widget;
        QStyle* style = w != nullptr ? w->style() : QApplication::style();
        return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, w);
    }
};

} // namespace

// The Qt widget. It reports user input to the control before Qt's own
// handling, so that the notifications carry the cause of a selection change.
class CTreeWidget : public QTreeWidget {
public:
    explicit CTreeWidget(QWidget* parent) : QTreeWidget(parent) {
        m_pDelegate = new CTreeDelegate(this);
        setItemDelegate(m_pDelegate);
    }
    CTreeCtrlImpl* m_pImpl = nullptr;
    CTreeDelegate* m_pDelegate = nullptr;

    // Where the item's check box is, in viewport coordinates.
    QRect CheckRect(QTreeWidgetItem* pItem) const {
        QModelIndex index = indexFromItem(pItem);
        QStyleOptionViewItem opt;
        initViewItemOption(&opt);
        opt.rect = visualRect(index);
        return m_pDelegate->CheckRect(opt, index);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (m_pImpl == nullptr || e->button() != Qt::LeftButton) {
            QTreeWidget::mousePressEvent(e);
            return;
        }
        CUserInputScope scope;
        HWND hWnd = m_pImpl->m_hWnd;
        m_pImpl->OnMousePress(itemAt(e->position().toPoint()));
        if (m_pImpl == nullptr || !IsWindow(hWnd)) {
            return;
        }
        m_pImpl->m_nAction = TVC_BYMOUSE;
        QTreeWidget::mousePressEvent(e);
        if (m_pImpl != nullptr) {
            m_pImpl->m_nAction = TVC_UNKNOWN;
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        CUserInputScope scope;
        HWND hWnd = m_pImpl != nullptr ? m_pImpl->m_hWnd : nullptr;
        if (m_pImpl != nullptr && e->button() == Qt::LeftButton) {
            m_pImpl->OnDoubleClick();
        }
        if (m_pImpl != nullptr && IsWindow(hWnd)) {
            m_pImpl->m_nAction = TVC_BYMOUSE;
            QTreeWidget::mouseDoubleClickEvent(e);
            if (m_pImpl != nullptr) {
                m_pImpl->m_nAction = TVC_UNKNOWN;
            }
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (m_pImpl == nullptr) {
            QTreeWidget::keyPressEvent(e);
            return;
        }
        CUserInputScope scope;
        HWND hWnd = m_pImpl->m_hWnd;
        if (!m_pImpl->OnKeyPress(e->key())) {
            e->ignore();
            return;
        }
        if (m_pImpl == nullptr || !IsWindow(hWnd)) {
            return;
        }
        m_pImpl->m_nAction = TVC_BYKEYBOARD;
        QTreeWidget::keyPressEvent(e);
        if (m_pImpl != nullptr) {
            m_pImpl->m_nAction = TVC_UNKNOWN;
        }
    }
    void focusInEvent(QFocusEvent* e) override {
        if (m_pImpl != nullptr) {
            CUserInputScope scope;
            m_pImpl->OnFocusIn();
        }
        QTreeWidget::focusInEvent(e);
    }
};

CTreeCtrlImpl::CTreeCtrlImpl(const CControlCreateInfo& info)
    : CControlImpl(info.hWnd, new CTreeWidget(info.pParentWidget)),
      m_pTree(static_cast<CTreeWidget*>(m_pWidget)) {
    m_pTreeGuard = m_pTree;
    m_pTree->m_pImpl = this;
    m_pTree->setHeaderHidden(true);
    m_pTree->setColumnCount(1);
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTree->setExpandsOnDoubleClick(true);
    m_pTree->setUniformRowHeights(true);
    m_pTree->header()->setStretchLastSection(true);
    DWORD style = info.pItem != nullptr ? info.pItem->style : 0;
    m_pTree->setRootIsDecorated((style & TVS_LINESATROOT) != 0 || (style & TVS_HASBUTTONS) != 0);
    m_bCheckBoxes = (style & TVS_CHECKBOXES) != 0;
    QObject::connect(m_pTree, &QTreeWidget::itemChanged, this,
                     [this](QTreeWidgetItem* it, int) { OnItemChanged(it); });
    QObject::connect(m_pTree, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem* cur, QTreeWidgetItem*) { OnCurrentChanged(cur); });
    QObject::connect(m_pTree, &QTreeWidget::itemExpanded, this,
                     [this](QTreeWidgetItem* it) { OnExpandedChanged(it, true); });
    QObject::connect(m_pTree, &QTreeWidget::itemCollapsed, this,
                     [this](QTreeWidgetItem* it) { OnExpandedChanged(it, false); });
}

CTreeCtrlImpl::~CTreeCtrlImpl() {
    // The window is gone; whatever is left goes without notifications. The
    // widget may already be gone too, or go a moment later.
    m_bDestroyed = true;
    if (m_pTreeGuard != nullptr) {
        m_pTree->m_pImpl = nullptr;
    }
    m_items.clear();
}

bool CTreeCtrlImpl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DESTROY && !m_bDestroyed) {
        // Every item is deleted with its notification while the parent can
        // still take them (the parent has seen its own WM_DESTROY already).
        DeleteAll(true);
        m_bDestroyed = true;
    }
    return CControlImpl::DefWindowProc(message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------
// Records

CTreeCtrlImpl::Item* CTreeCtrlImpl::Find(HTREEITEM hItem) const {
    auto it = m_items.find(reinterpret_cast<std::uintptr_t>(hItem));
    return it == m_items.end() ? nullptr : it->second.get();
}

CTreeCtrlImpl::Item* CTreeCtrlImpl::Find(const QTreeWidgetItem* pItem) const {
    if (pItem == nullptr) {
        return nullptr;
    }
    return Find(reinterpret_cast<HTREEITEM>(pItem->data(0, kIdRole).value<quintptr>()));
}

void CTreeCtrlImpl::ApplyLook(Item& item) {
    ++m_nSyncing;
    item.pItem->setText(0, AfxToQString(item.text));
    QFont font = m_pTree->font();
    font.setBold((item.state & TVIS_BOLD) != 0);
    item.pItem->setFont(0, font);
    bool selected = item.id == m_selected;
    int image = selected ? item.selectedImage : item.image;
    item.pItem->setIcon(0, CImageList::GetIcon(m_hNormal, image));
    --m_nSyncing;
}

HIMAGELIST CTreeCtrlImpl::SetImageList(HIMAGELIST hList) {
    HIMAGELIST old = m_hNormal;
    m_hNormal = hList;
    int cx = 0;
    int cy = 0;
    if (CImageList::GetIconSize(hList, &cx, &cy)) {
        m_pTree->setIconSize(QSize(cx, cy));
    }
    for (auto& [id, item] : m_items) {
        ApplyLook(*item);
    }
    return old;
}

HTREEITEM CTreeCtrlImpl::Insert(const TVINSERTSTRUCT& ins) {
    Item* pParent = nullptr;
    if (ins.hParent != nullptr && ins.hParent != TVI_ROOT) {
        pParent = Find(ins.hParent);
        if (pParent == nullptr) {
            return nullptr;
        }
    }
    const TVITEM& tv = ins.item;
    auto rec = std::make_unique<Item>();
    rec->id = m_nextId++;
    if ((tv.mask & TVIF_TEXT) != 0 && tv.pszText != nullptr) {
        rec->text = tv.pszText;
    }
    if ((tv.mask & TVIF_IMAGE) != 0) {
        rec->image = tv.iImage;
    }
    if ((tv.mask & TVIF_SELECTEDIMAGE) != 0) {
        rec->selectedImage = tv.iSelectedImage;
    }
    if ((tv.mask & TVIF_PARAM) != 0) {
        rec->lParam = tv.lParam;
    }
    if ((tv.mask & TVIF_STATE) != 0) {
        rec->state = tv.state & tv.stateMask & (TVIS_BOLD | TVIS_EXPANDED);
    }
    // With check boxes an item starts unchecked unless it is given a state
    // image (0 gives it no box).
    if ((tv.mask & TVIF_STATE) != 0 && (tv.stateMask & TVIS_STATEIMAGEMASK) != 0) {
        rec->stateImage = (tv.state & TVIS_STATEIMAGEMASK) >> 12;
    } else if (m_bCheckBoxes) {
        rec->stateImage = 1;
    }
    if ((tv.mask & TVIF_CHILDREN) != 0) {
        rec->children = tv.cChildren != 0 ? 1 : 0;
    }

    // Where among the siblings.
    int count = pParent != nullptr ? pParent->pItem->childCount() : m_pTree->topLevelItemCount();
    auto childAt = [&](int i) {
        return pParent != nullptr ? pParent->pItem->child(i) : m_pTree->topLevelItem(i);
    };
    int pos = count;
    if (ins.hInsertAfter == TVI_FIRST) {
        pos = 0;
    } else if (ins.hInsertAfter == TVI_SORT) {
        QString text = AfxToQString(rec->text);
        pos = 0;
        while (pos < count && childAt(pos)->text(0).compare(text, Qt::CaseInsensitive) <= 0) {
            ++pos;
        }
    } else if (ins.hInsertAfter != TVI_LAST && ins.hInsertAfter != nullptr) {
        Item* pAfter = Find(ins.hInsertAfter);
        if (pAfter == nullptr) {
            return nullptr;
        }
        for (int i = 0; i < count; ++i) {
            if (childAt(i) == pAfter->pItem) {
                pos = i + 1;
                break;
            }
        }
    }

    ++m_nSyncing;
    auto* qi = new QTreeWidgetItem();
    qi->setData(0, kIdRole, QVariant::fromValue<quintptr>(rec->id));
    rec->pItem = qi;
    if (pParent != nullptr) {
        pParent->pItem->insertChild(pos, qi);
    } else {
        m_pTree->insertTopLevelItem(pos, qi);
    }
    --m_nSyncing;
    Item* pItem = rec.get();
    m_items.emplace(rec->id, std::move(rec));
    ApplyLook(*pItem);
    ApplyStateImage(*pItem);
    ApplyChildren(*pItem);
    ++m_nSyncing;
    if ((pItem->state & TVIS_EXPANDED) != 0) {
        qi->setExpanded(true);
    }
    // A parent marked expanded before it had children opens now.
    if (pParent != nullptr && (pParent->state & TVIS_EXPANDED) != 0) {
        pParent->pItem->setExpanded(true);
    }
    --m_nSyncing;
    return Handle(pItem);
}

// ---------------------------------------------------------------------------
// Deletion

void CTreeCtrlImpl::NotifyDeleted(Item* pItem) {
    NMTREEVIEW nm{};
    nm.action = TVC_UNKNOWN;
    nm.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    nm.itemOld.hItem = Handle(pItem);
    nm.itemOld.lParam = pItem->lParam;
    AfxNotifyParent(m_hWnd, &nm.hdr, TVN_DELETEITEM);
}

void CTreeCtrlImpl::DeleteSubtree(Item* pItem, bool bNotify) {
    // Children first, in their order, then the item itself.
    std::vector<std::uintptr_t> children;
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

void CTreeCtrlImpl::FreeSubtree(QTreeWidgetItem* qi) {
    for (int i = 0; i < qi->childCount(); ++i) {
        FreeSubtree(qi->child(i));
    }
    m_items.erase(qi->data(0, kIdRole).value<quintptr>());
}

BOOL CTreeCtrlImpl::Delete(HTREEITEM hItem) {
    if (hItem == TVI_ROOT || hItem == nullptr) {
        DeleteAll(true);
        return TRUE;
    }
    Item* pItem = Find(hItem);
    if (pItem == nullptr || m_nDeleting > 0) {
        return FALSE;
    }
    // The selection moves to a neighbour when it is inside the deleted part.
    bool selInside = false;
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
        m_selected = 0;
    }
    ++m_nSyncing;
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
    if (m_nDeleting > 0 || m_bDestroyed) {
        return;
    }
    ++m_nDeleting;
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

// ---------------------------------------------------------------------------
// Items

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

BOOL CTreeCtrlImpl::GetItem(TVITEM* pTv) const {
    if (pTv == nullptr) {
        return FALSE;
    }
    Item* pItem = Find(pTv->hItem);
    if (pItem == nullptr) {
        return FALSE;
    }
    if ((pTv->mask & TVIF_TEXT) != 0 && pTv->pszText != nullptr && pTv->cchTextMax > 0) {
        std::size_t cap = static_cast<std::size_t>(pTv->cchTextMax) - 1;
        std::size_t n = std::min(cap, pItem->text.size());
        // Never end inside a multi-byte character.
        while (n > 0 && n < pItem->text.size() &&
               (static_cast<unsigned char>(pItem->text[n]) & 0xC0) == 0x80) {
            --n;
        }
        std::memcpy(pTv->pszText, pItem->text.data(), n);
        pTv->pszText[n] = '\0';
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
        UINT mask = tv.stateMask & (TVIS_BOLD | TVIS_EXPANDED);
        pItem->state = (pItem->state & ~mask) | (tv.state & mask);
        if ((mask & TVIS_EXPANDED) != 0) {
            ++m_nSyncing;
            pItem->pItem->setExpanded((pItem->state & TVIS_EXPANDED) != 0);
            --m_nSyncing;
        }
        if ((tv.stateMask & TVIS_STATEIMAGEMASK) != 0) {
            pItem->stateImage = (tv.state & TVIS_STATEIMAGEMASK) >> 12;
        }
    }
    if ((tv.mask & TVIF_CHILDREN) != 0) {
        pItem->children = tv.cChildren != 0 ? 1 : 0;
    }
    ApplyLook(*pItem);
    ApplyStateImage(*pItem);
    ApplyChildren(*pItem);
    return TRUE;
}

BOOL CTreeCtrlImpl::Expand(HTREEITEM hItem, UINT nCode) {
    Item* pItem = Find(hItem);
    if (pItem == nullptr) {
        return FALSE;
    }
    bool expanded = (GetState(*pItem) & TVIS_EXPANDED) != 0;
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
    pItem->state = bExpanded ? (pItem->state | TVIS_EXPANDED) : (pItem->state & ~TVIS_EXPANDED);
    NotifyExpand(pItem, bExpanded);
}

QRect CTreeCtrlImpl::CheckBoxRect(const Item& item) const {
    return m_pTree->CheckRect(item.pItem);
}

HTREEITEM CTreeCtrlImpl::GetNext(HTREEITEM hItem, UINT nCode) const {
    Item* pItem = Find(hItem);
    auto handleOf = [this](const QTreeWidgetItem* qi) { return Handle(Find(qi)); };
    switch (nCode) {
    case TVGN_ROOT:
        return handleOf(m_pTree->topLevelItem(0));
    case TVGN_CARET:
        return Handle(Find(reinterpret_cast<HTREEITEM>(m_selected)));
    case TVGN_FIRSTVISIBLE: {
        QTreeWidgetItem* top = m_pTree->itemAt(0, 0);
        return handleOf(top != nullptr ? top : m_pTree->topLevelItem(0));
    }
    case TVGN_LASTVISIBLE: {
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
    int idx = qp != nullptr ? qp->indexOfChild(qi) : m_pTree->indexOfTopLevelItem(qi);
    auto sibling = [&](int i) -> QTreeWidgetItem* {
        int n = qp != nullptr ? qp->childCount() : m_pTree->topLevelItemCount();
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
    QRect r = m_pTree->visualItemRect(pItem->pItem);
    if (!r.isValid()) {
        return FALSE;
    }
    if (!bTextOnly) {
        r.setLeft(0);
        r.setRight(m_pTree->viewport()->width() - 1);
    }
    QPoint tl = m_pTree->viewport()->mapTo(m_pTree, r.topLeft());
    *lpRect = RECT{tl.x(), tl.y(), tl.x() + r.width(), tl.y() + r.height()};
    return TRUE;
}

// ---------------------------------------------------------------------------
// Selection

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
    ++m_nSyncing;
    Item* pSel = Find(reinterpret_cast<HTREEITEM>(m_selected));
    if (pSel != nullptr) {
        m_pTree->setCurrentItem(pSel->pItem);
    } else {
        m_pTree->setCurrentItem(nullptr);
        m_pTree->clearSelection();
    }
    --m_nSyncing;
}

bool CTreeCtrlImpl::ChangeSelection(Item* pNew, UINT action) {
    Item* pOld = Find(reinterpret_cast<HTREEITEM>(m_selected));
    if (pOld == pNew) {
        SyncCurrent();
        return true;
    }
    std::uintptr_t oldId = pOld != nullptr ? pOld->id : 0;
    std::uintptr_t newId = pNew != nullptr ? pNew->id : 0;
    HWND hWnd = m_hWnd;
    NMTREEVIEW nm{};
    nm.action = action;
    FillNotifyItem(nm.itemOld, pOld);
    FillNotifyItem(nm.itemNew, pNew);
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
    if (pOld == nullptr && oldId != 0) {
        nm.itemOld.hItem = reinterpret_cast<HTREEITEM>(oldId);
    }
    FillNotifyItem(nm.itemNew, pNew);
    AfxNotifyParent(hWnd, &nm.hdr, TVN_SELCHANGED);
    return true;
}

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
    if (pItem == nullptr && pCurrent != nullptr) {
        return;
    }
    if ((pItem != nullptr ? pItem->id : 0) == m_selected) {
        return;
    }
    CUserInputScope scope;
    ChangeSelection(pItem, m_nAction);
}

void CTreeCtrlImpl::OnFocusIn() {
    // A tree that gets the focus without a selection selects its first
    // visible item.
    if (m_selected == 0 && !m_items.empty()) {
        if (Item* first = Find(GetNext(nullptr, TVGN_FIRSTVISIBLE))) {
            ChangeSelection(first, TVC_UNKNOWN);
        }
    }
}

// ---------------------------------------------------------------------------
// User input

void CTreeCtrlImpl::OnMousePress(QTreeWidgetItem*) {
    // NM_CLICK goes out before the click moves the selection, as on the
    // target system (a handler still sees the old selection).
    NMHDR nm{};
    AfxNotifyParent(m_hWnd, &nm, NM_CLICK);
}

void CTreeCtrlImpl::OnDoubleClick() {
    NMHDR nm{};
    AfxNotifyParent(m_hWnd, &nm, NM_DBLCLK);
}

bool CTreeCtrlImpl::OnKeyPress(int qtKey) {
    if (IsDialogKey(qtKey)) {
        return false;
    }
    NMTVKEYDOWN nm{};
    nm.wVKey = static_cast<WORD>(AfxVirtualKeyFromQt(qtKey));
    AfxNotifyParent(m_hWnd, &nm.hdr, TVN_KEYDOWN);
    return true;
}

// ---------------------------------------------------------------------------
// Automation

std::string CTreeCtrlImpl::PathOf(const Item* pItem) const {
    std::string path;
    for (const Item* p = pItem; p != nullptr; p = Find(p->pItem->parent())) {
        path = path.empty() ? p->text : p->text + "/" + path;
    }
    return path;
}

CTreeCtrlImpl::Item* CTreeCtrlImpl::NthPreorder(int n) const {
    Item* found = nullptr;
    int i = 0;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* qi) {
        if (found != nullptr) {
            return;
        }
        if (i++ == n) {
            found = Find(qi);
            return;
        }
        for (int c = 0; c < qi->childCount(); ++c) {
            walk(qi->child(c));
        }
    };
    for (int t = 0; t < m_pTree->topLevelItemCount(); ++t) {
        walk(m_pTree->topLevelItem(t));
    }
    return found;
}

CTreeCtrlImpl::Item* CTreeCtrlImpl::FindPath(const std::string& path, std::string& error) const {
    // Segments are item texts, or "#n" for the n-th (from 0) item of a level.
    QTreeWidgetItem* cur = nullptr;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = path.find('/', start);
        std::string seg =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        int n = cur != nullptr ? cur->childCount() : m_pTree->topLevelItemCount();
        auto at = [&](int i) { return cur != nullptr ? cur->child(i) : m_pTree->topLevelItem(i); };
        QTreeWidgetItem* next = nullptr;
        if (seg.size() > 1 && seg[0] == '#' &&
            std::all_of(seg.begin() + 1, seg.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            int idx = std::stoi(seg.substr(1));
            next = idx < n ? at(idx) : nullptr;
        } else {
            for (int i = 0; i < n && next == nullptr; ++i) {
                Item* it = Find(at(i));
                if (it != nullptr && it->text == seg) {
                    next = at(i);
                }
            }
        }
        if (next == nullptr) {
            error = "tree item \"" + path + "\" not found in control " +
                    std::to_string(GetDlgCtrlID(m_hWnd));
            return nullptr;
        }
        cur = next;
        if (slash == std::string::npos) {
            return Find(cur);
        }
        start = slash + 1;
    }
}

CAutoResult CTreeCtrlImpl::AutoGetItemCount(int& count) const {
    count = static_cast<int>(m_items.size());
    return CAutoResult::Ok();
}

CAutoResult CTreeCtrlImpl::AutoGetItemText(int item, int subItem, std::string& text) const {
    Item* pItem = NthPreorder(item);
    if (pItem == nullptr || subItem != 0) {
        return CAutoResult::Fail("control " + std::to_string(GetDlgCtrlID(m_hWnd)) +
                                 " has no item " + std::to_string(item));
    }
    text = pItem->text;
    return CAutoResult::Ok();
}

CAutoResult CTreeCtrlImpl::AutoGetTreeItems(std::vector<std::string>& paths) const {
    paths.clear();
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* qi) {
        if (Item* it = Find(qi)) {
            paths.push_back(PathOf(it));
        }
        for (int c = 0; c < qi->childCount(); ++c) {
            walk(qi->child(c));
        }
    };
    for (int t = 0; t < m_pTree->topLevelItemCount(); ++t) {
        walk(m_pTree->topLevelItem(t));
    }
    return CAutoResult::Ok();
}

CAutoResult CTreeCtrlImpl::AutoSelectTreeItem(const std::string& path) {
    std::string error;
    Item* pItem = FindPath(path, error);
    if (pItem == nullptr) {
        return CAutoResult::Fail(error);
    }
    std::uintptr_t id = pItem->id;
    EnsureVisible(Handle(pItem));
    QRect r = m_pTree->visualItemRect(pItem->pItem);
    if (!r.isValid()) {
        return CAutoResult::Fail("tree item \"" + path + "\" cannot be shown");
    }
    itemctl::SendClick(m_pTree->viewport(), r.center(), Qt::NoModifier, false);
    if (m_selected != id) {
        return CAutoResult::Fail("tree item \"" + path + "\" was not selected by the click");
    }
    return CAutoResult::Ok();
}

CAutoResult CTreeCtrlImpl::AutoGetSelectedTreeItem(std::string& path) const {
    Item* pSel = Find(reinterpret_cast<HTREEITEM>(m_selected));
    path = pSel != nullptr ? PathOf(pSel) : std::string();
    return CAutoResult::Ok();
}

CAutoResult CTreeCtrlImpl::AutoGetTreeItemState(const std::string& path, UINT& state) const {
    std::string error;
    Item* pItem = FindPath(path, error);
    if (pItem == nullptr) {
        return CAutoResult::Fail(error);
    }
    state = GetState(*pItem);
    return CAutoResult::Ok();
}

CAutoResult CTreeCtrlImpl::AutoExpandTreeItem(const std::string& path, bool bExpand) {
    std::string error;
    Item* pItem = FindPath(path, error);
    if (pItem == nullptr) {
        return CAutoResult::Fail(error);
    }
    if (!HasChildButton(*pItem)) {
        return CAutoResult::Fail("tree item \"" + path + "\" has no children to show");
    }
    pItem->pItem->setExpanded(bExpand); // the state follows through the signal
    return CAutoResult::Ok();
}

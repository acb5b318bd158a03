// The tree control's window: creation, destruction and the item records
// behind HTREEITEM.
#include "TreeCtrlImpl.h"

#include "TreeCtrlWidget.h"

#include <framework/ImageList.h>
#include <framework/QtBridge.h>
#include <win32/ResourceModule.h>

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>

// The base class is built first, so m_pWidget already holds the new widget when m_pTree is set
// from it.
CTreeCtrlImpl::CTreeCtrlImpl(const CControlCreateInfo& info)
    : CControlImpl(info.hWnd, new CTreeWidget(info.pParentWidget)),
      m_pTree(static_cast<CTreeWidget*>(m_pWidget)) {
    m_pTreeGuard = m_pTree;
    m_pTree->m_pImpl = this;
    m_pTree->setHeaderHidden(true);
    m_pTree->setColumnCount(1);
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTree->setExpandsOnDoubleClick(true);
    // Lets Qt take one row's height for all rows instead of measuring each item.
    m_pTree->setUniformRowHeights(true);
    m_pTree->header()->setStretchLastSection(true);
    DWORD style = info.pItem != nullptr ? info.pItem->style : 0;
    m_pTree->setRootIsDecorated((style & TVS_LINESATROOT) != 0 || (style & TVS_HASBUTTONS) != 0);
    m_bCheckBoxes = (style & TVS_CHECKBOXES) != 0;
    // With this as the context object, Qt drops the four connections when the implementation is
    // destroyed, so the lambdas cannot run on a dead object.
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
    // A widget that outlives this object must not keep a pointer back to it.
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
        // Set only after DeleteAll, which returns at once when the flag is on. It also keeps a
        // second WM_DESTROY from repeating the work.
        m_bDestroyed = true;
    }
    return CControlImpl::DefWindowProc(message, wParam, lParam, pResult);
}

// ---- records

CTreeCtrlImpl::Item* CTreeCtrlImpl::Find(HTREEITEM hItem) const {
    auto it = m_items.find(reinterpret_cast<std::uintptr_t>(hItem));
    return it == m_items.end() ? nullptr : it->second.get();
}

CTreeCtrlImpl::Item* CTreeCtrlImpl::Find(const QTreeWidgetItem* pItem) const {
    if (pItem == nullptr) {
        return nullptr;
    }
    // The Qt item carries only the id of its record, in column 0 under kIdRole.
    return Find(reinterpret_cast<HTREEITEM>(pItem->data(0, treectl::kIdRole).value<quintptr>()));
}

// Copies text, font and icon from the record to the Qt item. The icon depends on m_selected, so a
// change of selection calls for a new run on the items concerned. m_nSyncing is raised because
// these setters can emit itemChanged, which is connected to OnItemChanged; as a counter it can be
// nested.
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
    // If the list gives no size, as may happen when it is taken away, the tree keeps its former
    // icon size.
    if (CImageList::GetIconSize(hList, &cx, &cy)) {
        m_pTree->setIconSize(QSize(cx, cy));
    }
    // The Qt items hold icons made from the old list, so each one must be refreshed.
    for (auto& [id, item] : m_items) {
        ApplyLook(*item);
    }
    return old;
}

// Builds the record, finds its place, then adds the Qt item and the record. The tree owns the Qt
// item and m_items owns the record. Both failing returns come before the Qt item is created, so
// nothing is left behind.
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
        // Only bits that are in both state and stateMask count, and of those only bold and
        // expanded are taken over.
        rec->state = tv.state & tv.stateMask & (TVIS_BOLD | TVIS_EXPANDED);
    }
    // With check boxes an item starts unchecked unless it is given a state
    // image (0 gives it no box).
    if ((tv.mask & TVIF_STATE) != 0 && (tv.stateMask & TVIS_STATEIMAGEMASK) != 0) {
        // The state image number sits in bits 12 to 15, so a state of 0x2000 gives image 2.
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
    // The end is the default. It serves TVI_LAST, a null hInsertAfter, and an item that exists but
    // has another parent.
    int pos = count;
    if (ins.hInsertAfter == TVI_FIRST) {
        pos = 0;
    } else if (ins.hInsertAfter == TVI_SORT) {
        QString text = AfxToQString(rec->text);
        pos = 0;
        // Stops at the first sibling that sorts after the new text; equal texts are passed, so the
        // new item follows them. With "apple" and "Pear" present, "pear" goes to position 2. The
        // result is in order only if the siblings already were.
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

    // The Qt item gets its text, look and state before it joins the tree:
    // each change of an item in the tree makes the view lay it out again.
    auto* qi = new QTreeWidgetItem();
    // Find reaches the record through this id, so it is stored before anything else.
    qi->setData(0, treectl::kIdRole, QVariant::fromValue<quintptr>(rec->id));
    rec->pItem = qi;
    // The record stays at this address when rec is moved into m_items below, so the pointer
    // remains valid.
    Item* pItem = rec.get();
    ApplyLook(*pItem);
    ApplyStateImage(*pItem);
    ApplyChildren(*pItem);
    ++m_nSyncing;
    if (pParent != nullptr) {
        pParent->pItem->insertChild(pos, qi);
    } else {
        m_pTree->insertTopLevelItem(pos, qi);
    }
    m_items.emplace(pItem->id, std::move(rec));
    if ((pItem->state & TVIS_EXPANDED) != 0) {
        // Qt ignores setExpanded on an item outside a tree, so this has to wait until after the
        // insertion.
        qi->setExpanded(true);
    }
    // A parent marked expanded before it had children opens now.
    if (pParent != nullptr && (pParent->state & TVIS_EXPANDED) != 0) {
        pParent->pItem->setExpanded(true);
    }
    --m_nSyncing;
    return Handle(pItem);
}

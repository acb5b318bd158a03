// The list control's window: creation, style, the records behind the view,
// image lists, colours and geometry.
#include "ListCtrlImpl.h"

#include "ListCtrlView.h"

#include <framework/ImageList.h>
#include <framework/Wnd.h>
#include <win32/ResourceModule.h>

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>

// Builds the Qt view, model and delegate behind one list window and keeps the item records they
// display. Items are found by position through At and by their lasting id through IndexOf, since
// positions shift when items come and go. Image lists, colours and the extended style are stored
// here, and the model is told to refresh after each change. GetClientRect and GetItemRect answer
// in coordinates of the whole control, header included, while HitTest takes viewport coordinates.
// WM_DESTROY empties the list while the parent can still be notified, and the destructor then cuts
// the view and the model off from this object.
CListCtrlImpl::CListCtrlImpl(const CControlCreateInfo& info)
    : CControlImpl(info.hWnd, new CListView(info.pParentWidget)),
      m_pView(static_cast<CListView*>(m_pWidget)), m_pModel(new CListModel(this)) {
    m_pViewGuard = m_pView;
    m_pView->m_pImpl = this;
    m_pModel->setParent(m_pView);
    // The view paints with its own delegate, of the same class; this one
    // only lays items out for hit tests, so it is not installed (installing
    // it would connect its signals anew).
    m_pView->m_pDelegate = new CListDelegate(m_pView);
    m_pView->setModel(m_pModel);
    m_pView->setRootIsDecorated(false);
    m_pView->setItemsExpandable(false);
    m_pView->setUniformRowHeights(true);
    m_pView->setAllColumnsShowFocus(false);
    m_pView->setSelectionMode(QAbstractItemView::NoSelection);
    m_pView->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_pView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pView->setFocusPolicy(Qt::StrongFocus);
    m_pView->header()->setStretchLastSection(false);
    m_pView->header()->setSectionsMovable(false);
    m_pView->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_pView->header()->installEventFilter(this);
    DWORD style = info.pItem != nullptr ? info.pItem->style : 0;
    OnStyleChanged(0, style);
}

CListCtrlImpl::~CListCtrlImpl() {
    m_bDestroyed = true;
    if (m_pEditor != nullptr) {
        m_pEditor->removeEventFilter(this);
    }
    // The view may outlive this object for a moment (its deletion waits for
    // the input being handled); it shows nothing from now on.
    if (m_pViewGuard != nullptr) {
        // The guard turns null when Qt deletes the view, and the model goes with it as its child.
        // Both raw pointers may therefore be used only inside this test.
        m_pView->m_pImpl = nullptr;
        m_pView->header()->removeEventFilter(this);
        // The model loses its owner inside a reset, so the view drops its rows and indexes and
        // does not go on using ones whose records are about to vanish.
        m_pModel->BeginReset();
        m_pModel->m_pImpl = nullptr;
        m_pModel->EndReset();
    }
}

bool CListCtrlImpl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_DESTROY && !m_bDestroyed) {
        // An edit in progress ends unseen, as the window goes.
        if (m_pEditor != nullptr) {
            m_pEditor->removeEventFilter(this);
            m_pEditor->hide();
            m_pEditor = nullptr;
            m_hEdit = nullptr;
        }
        // This must come before m_bDestroyed is set, because DeleteAllItems returns at once when
        // it is. The parent so gets its deletion notifications while the window still exists. The
        // editor was let go above, so DeleteAllItems finds none to end.
        DeleteAllItems();
        m_bDestroyed = true;
    }
    return CControlImpl::DefWindowProc(message, wParam, lParam, pResult);
}

void CListCtrlImpl::OnStyleChanged(DWORD, DWORD dwNewStyle) {
    // The view type is a number in a two-bit field, not a flag: LVS_LIST is 3 and contains the bit
    // of LVS_REPORT, which is 1. Hence the mask and the comparison.
    bool report = (dwNewStyle & LVS_TYPEMASK) == LVS_REPORT;
    m_pView->setHeaderHidden(!report || (dwNewStyle & LVS_NOCOLUMNHEADER) != 0);
    m_pView->header()->setSectionsClickable((dwNewStyle & LVS_NOSORTHEADER) == 0);
}

// Read from the window on each call, so SingleSel and EditLabels follow a style change without a
// copy to keep up to date. When the handle has no CWnd, no style bit counts as set.
DWORD CListCtrlImpl::Style() const {
    CWnd* wnd = CWnd::FromHandle(m_hWnd);
    return wnd != nullptr ? wnd->GetStyle() : 0;
}

bool CListCtrlImpl::SingleSel() const {
    return (Style() & LVS_SINGLESEL) != 0;
}
bool CListCtrlImpl::EditLabels() const {
    return (Style() & LVS_EDITLABELS) != 0;
}

// ---- records

int CListCtrlImpl::IndexOf(std::uint64_t id) const {
    // Code that has notified the parent looks its item up again here, as the handler may have
    // moved or deleted it; -1 means it is gone. Ids start at 1, so the 0 in m_anchor or
    // m_slowEditId matches no item.
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer leads into m_items and holds only until that vector next changes. Callers copy the
// id or data they need before they notify the parent.
const CListCtrlImpl::Item* CListCtrlImpl::At(int nItem) const {
    if (nItem < 0 || nItem >= Count()) {
        return nullptr;
    }
    return &m_items[static_cast<std::size_t>(nItem)];
}

std::string CListCtrlImpl::NoItem(int item) const {
    return "control " + std::to_string(GetDlgCtrlID(m_hWnd)) + " has no item " +
           std::to_string(item) + " (it has " + std::to_string(Count()) + ")";
}

void CListCtrlImpl::RefreshRow(int nItem) {
    m_pModel->RowChanged(nItem);
}

// ---- looks

HIMAGELIST CListCtrlImpl::SetImageList(HIMAGELIST hList, int nType) {
    HIMAGELIST old = nullptr;
    // Both sizes share one slot, so setting either list replaces the other and returns it as the
    // old one.
    if (nType == LVSIL_SMALL || nType == LVSIL_NORMAL) {
        old = m_hSmall;
        m_hSmall = hList;
        int cx = 0;
        int cy = 0;
        // When the list reports no icon size, the view keeps the one it had.
        if (CImageList::GetIconSize(hList, &cx, &cy)) {
            m_pView->setIconSize(QSize(cx, cy));
        }
    } else if (nType == LVSIL_STATE) {
        old = m_hState;
        m_hState = hList;
    }
    m_pModel->AllChanged();
    return old;
}

HIMAGELIST CListCtrlImpl::GetImageList(int nType) const {
    if (nType == LVSIL_SMALL || nType == LVSIL_NORMAL) {
        return m_hSmall;
    }
    return nType == LVSIL_STATE ? m_hState : nullptr;
}

DWORD CListCtrlImpl::SetExtendedStyle(DWORD dwStyle) {
    DWORD old = m_dwExStyle;
    m_dwExStyle = dwStyle;
    // Turning check boxes on gives the unchecked image to items that have none; an item that
    // already carries image 2 stays checked. INDEXTOSTATEIMAGEMASK(1) is 0x1000, which StateImage
    // shifts back to 1.
    if ((dwStyle & LVS_EX_CHECKBOXES) != 0 && (old & LVS_EX_CHECKBOXES) == 0) {
        for (Item& item : m_items) {
            if (listctl::StateImage(item.state) == 0) {
                item.state |= INDEXTOSTATEIMAGEMASK(1);
            }
        }
    }
    m_pView->setAllColumnsShowFocus((dwStyle & LVS_EX_FULLROWSELECT) != 0);
    SyncSelection();
    m_pModel->AllChanged();
    return old;
}

void CListCtrlImpl::SetColor(int role, COLORREF cr) {
    // Role 0 is the background, 1 the text and any other value the text background. Only the
    // background also goes into the view's palette.
    if (role == 0) {
        m_crBk = cr;
        QPalette pal = m_pView->palette();
        if (cr != 0xFFFFFFFFu) {
            pal.setColor(QPalette::Base, listctl::ToQColor(cr));
        }
        m_pView->setPalette(pal);
    } else if (role == 1) {
        m_crText = cr;
    } else {
        m_crTextBk = cr;
    }
    m_pModel->AllChanged();
}

COLORREF CListCtrlImpl::GetColor(int role) const {
    auto fromQ = [](const QColor& c) {
        return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()),
                   static_cast<BYTE>(c.blue()));
    };
    if (role == 0) {
        // 0xFFFFFFFF stands for a colour that is not set. The palette's colour is returned in its
        // place, so the caller gets a real RGB value.
        return m_crBk != 0xFFFFFFFFu ? m_crBk : fromQ(m_pView->palette().color(QPalette::Base));
    }
    return m_crText != 0xFFFFFFFFu ? m_crText : fromQ(m_pView->palette().color(QPalette::Text));
}

// ---- geometry

void CListCtrlImpl::GetClientRect(LPRECT lpRect) const {
    if (lpRect == nullptr) {
        return;
    }
    // The client area is the inside of the frame without the scroll bars; the
    // header lies in it, as a viewport margin of the view.
    QWidget* vp = m_pView->viewport();
    const QMargins margins = m_pView->ViewportMargins();
    // The margins are added back because the header takes its room from the viewport. A viewport
    // of 300 by 180 under a header 20 high gives a client area of 300 by 200.
    int width = vp->width() + margins.left() + margins.right();
    int height = vp->height() + margins.top() + margins.bottom();
    // Before the first layout the viewport has no size yet, or Qt's first
    // guess (a list not laid out since it was last resized); the frame's
    // inside is what it will get.
    if (!m_pView->testAttribute(Qt::WA_WState_Polished) || vp->width() <= 0 ||
        m_pView->testAttribute(Qt::WA_PendingResizeEvent)) {
        QRect inside = m_pView->contentsRect();
        width = inside.width();
        height = inside.height();
    }
    *lpRect = RECT{0, 0, width, height};
}

// Returns the row under a viewport position, or -1. The sub-item is filled in for any cell hit,
// even when the result is -1 because the cell lies outside column 0 without LVS_EX_FULLROWSELECT.
// It is left untouched when no cell is hit, so callers set it to 0 beforehand.
int CListCtrlImpl::HitTest(QPoint pos, bool* pOnCheck, int* pSubItem) const {
    if (pOnCheck != nullptr) {
        *pOnCheck = false;
    }
    QModelIndex index = m_pView->indexAt(pos);
    if (!index.isValid()) {
        return -1;
    }
    if (pSubItem != nullptr) {
        *pSubItem = index.column();
    }
    if (index.column() != 0 && (m_dwExStyle & LVS_EX_FULLROWSELECT) == 0) {
        return -1;
    }
    if (index.column() == 0 && (m_dwExStyle & LVS_EX_CHECKBOXES) != 0 && pOnCheck != nullptr) {
        QRect check = m_pView->SubRect(QStyle::SE_ItemViewItemCheckIndicator, index);
        *pOnCheck = check.contains(pos);
    }
    return index.row();
}

BOOL CListCtrlImpl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    if (At(nItem) == nullptr || lpRect == nullptr || m_columns.empty()) {
        return FALSE;
    }
    QModelIndex index = m_pModel->index(nItem, 0);
    QRect r = m_pView->visualRect(index);
    if (nCode == LVIR_ICON) {
        r = m_pView->SubRect(QStyle::SE_ItemViewItemDecoration, index);
    } else if (nCode == LVIR_LABEL) {
        r = m_pView->SubRect(QStyle::SE_ItemViewItemText, index);
    } else {
        r.setLeft(0);
        // A QRect's right edge is its last pixel, so a header 300 long gives right 299 and width
        // 300. The RECT below ends one past the last pixel, which is why it adds the width and
        // height to the corner.
        r.setRight(m_pView->header()->length() - 1);
    }
    // Moves the corner from the viewport to the whole view, which adds the height of the header
    // above the rows.
    QPoint tl = m_pView->viewport()->mapTo(m_pView, r.topLeft());
    *lpRect = RECT{tl.x(), tl.y(), tl.x() + r.width(), tl.y() + r.height()};
    return TRUE;
}

BOOL CListCtrlImpl::EnsureVisible(int nItem) {
    if (At(nItem) == nullptr || m_columns.empty()) {
        return FALSE;
    }
    m_pView->scrollTo(m_pModel->index(nItem, 0));
    return TRUE;
}

int CListCtrlImpl::TopIndex() const {
    // The viewport begins below the header, so this point lies in the topmost visible row, even
    // one partly scrolled out. An empty list gives 0.
    QModelIndex top = m_pView->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

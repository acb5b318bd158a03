#include "ListCtrlImpl.h"

#include "ItemInput.h"

#include <framework/ImageList.h>
#include <framework/QtBridge.h>
#include <framework/Wnd.h>
#include <win32/ResourceModule.h>

#include <QtCore/QAbstractTableModel>
#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeView>

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kStateImageShift = 12;
constexpr UINT LVKF_ALT = 0x1;
constexpr UINT LVKF_CONTROL = 0x2;
constexpr UINT LVKF_SHIFT = 0x4;

UINT StateImage(UINT state) {
    return (state & LVIS_STATEIMAGEMASK) >> kStateImageShift;
}

QColor ToQColor(COLORREF cr) {
    return QColor(static_cast<int>(cr & 0xFF), static_cast<int>((cr >> 8) & 0xFF),
                  static_cast<int>((cr >> 16) & 0xFF));
}

void CopyText(const std::string& text, LPSTR buf, int cap) {
    if (buf == nullptr || cap <= 0) {
        return;
    }
    std::size_t n = std::min(static_cast<std::size_t>(cap) - 1, text.size());
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
        --n;
    }
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
}

} // namespace

// ---------------------------------------------------------------------------
// The model: a table over the control's items.

class CListModel : public QAbstractTableModel {
public:
    explicit CListModel(CListCtrlImpl* impl) : m_pImpl(impl) {}
    CListCtrlImpl* m_pImpl;

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() || m_pImpl == nullptr ? 0 : m_pImpl->Count();
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() || m_pImpl == nullptr ? 0
                                                      : static_cast<int>(m_pImpl->m_columns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (m_pImpl == nullptr) {
            return {};
        }
        const CListCtrlImpl::Item* item = m_pImpl->At(index.row());
        if (item == nullptr) {
            return {};
        }
        int col = index.column();
        switch (role) {
        case Qt::DisplayRole:
            if (col < static_cast<int>(item->texts.size())) {
                return AfxToQString(item->texts[static_cast<std::size_t>(col)]);
            }
            return QString();
        case Qt::DecorationRole:
            if (col == 0 && item->image >= 0 && m_pImpl->m_hSmall != nullptr) {
                QIcon icon = CImageList::GetIcon(m_pImpl->m_hSmall, item->image);
                if (!icon.isNull()) {
                    return icon;
                }
            }
            return {};
        case Qt::CheckStateRole:
            if (col == 0 && (m_pImpl->m_dwExStyle & LVS_EX_CHECKBOXES) != 0) {
                UINT si = StateImage(item->state);
                if (si == 2) {
                    return Qt::Checked;
                }
                if (si == 1) {
                    return Qt::Unchecked;
                }
            }
            return {};
        case Qt::TextAlignmentRole: {
            int fmt = col < static_cast<int>(m_pImpl->m_columns.size())
                          ? m_pImpl->m_columns[static_cast<std::size_t>(col)].fmt
                          : LVCFMT_LEFT;
            Qt::Alignment a = fmt == LVCFMT_RIGHT    ? Qt::AlignRight
                              : fmt == LVCFMT_CENTER ? Qt::AlignHCenter
                                                     : Qt::AlignLeft;
            return static_cast<int>(a | Qt::AlignVCenter);
        }
        case Qt::ForegroundRole:
            if (m_pImpl->m_crText != 0xFFFFFFFFu) {
                return ToQColor(m_pImpl->m_crText);
            }
            return {};
        case Qt::BackgroundRole:
            if (m_pImpl->m_crTextBk != 0xFFFFFFFFu) {
                return ToQColor(m_pImpl->m_crTextBk);
            }
            return {};
        case Qt::AccessibleTextRole:
            if (col < static_cast<int>(item->texts.size())) {
                return AfxToQString(item->texts[static_cast<std::size_t>(col)]);
            }
            return {};
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (m_pImpl == nullptr || orientation != Qt::Horizontal || section < 0 ||
            section >= static_cast<int>(m_pImpl->m_columns.size())) {
            return {};
        }
        const CListCtrlImpl::Column& c = m_pImpl->m_columns[static_cast<std::size_t>(section)];
        if (role == Qt::DisplayRole) {
            return AfxToQString(c.text);
        }
        if (role == Qt::TextAlignmentRole) {
            Qt::Alignment a = c.fmt == LVCFMT_RIGHT    ? Qt::AlignRight
                              : c.fmt == LVCFMT_CENTER ? Qt::AlignHCenter
                                                       : Qt::AlignLeft;
            return static_cast<int>(a | Qt::AlignVCenter);
        }
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) {
            return Qt::NoItemFlags;
        }
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    // Access for the control, which changes the items itself.
    void BeginInsertRows(int first, int last) { beginInsertRows({}, first, last); }
    void EndInsertRows() { endInsertRows(); }
    void BeginRemoveRows(int first, int last) { beginRemoveRows({}, first, last); }
    void EndRemoveRows() { endRemoveRows(); }
    void BeginInsertColumns(int first) { beginInsertColumns({}, first, first); }
    void EndInsertColumns() { endInsertColumns(); }
    void BeginRemoveColumns(int first) { beginRemoveColumns({}, first, first); }
    void EndRemoveColumns() { endRemoveColumns(); }
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void RowChanged(int row) {
        if (row >= 0 && row < rowCount({}) && columnCount({}) > 0) {
            emit dataChanged(index(row, 0), index(row, columnCount({}) - 1));
        }
    }
    void AllChanged() {
        if (rowCount({}) > 0 && columnCount({}) > 0) {
            emit dataChanged(index(0, 0), index(rowCount({}) - 1, columnCount({}) - 1));
        }
    }
    void HeaderChanged() {
        if (columnCount({}) > 0) {
            emit headerDataChanged(Qt::Horizontal, 0, columnCount({}) - 1);
        }
    }
};

// The delegate lays out check box, icon and label as the view paints them,
// for hit tests and the editor's place.
class CListDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QRect SubRect(QStyle::SubElement element, const QStyleOptionViewItem& base,
                  const QModelIndex& index) const {
        QStyleOptionViewItem opt(base);
        initStyleOption(&opt, index);
        const QWidget* w = opt.widget;
        QStyle* style = w != nullptr ? w->style() : QApplication::style();
        return style->subElementRect(element, &opt, w);
    }
};

// The Qt view. Selection and focus belong to the control (Qt's own selection
// handling is off); the view reports the input and shows the control's state.
class CListView : public QTreeView {
public:
    explicit CListView(QWidget* parent) : QTreeView(parent) {}
    CListCtrlImpl* m_pImpl = nullptr;
    CListDelegate* m_pDelegate = nullptr;

    int ContentWidth(int column) const { return sizeHintForColumn(column); }
    int RowHeight() const { return sizeHintForRow(0); }

    QRect SubRect(QStyle::SubElement element, const QModelIndex& index) const {
        QStyleOptionViewItem opt;
        initViewItemOption(&opt);
        opt.rect = visualRect(index);
        return m_pDelegate->SubRect(element, opt, index);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (m_pImpl != nullptr) {
            CUserInputScope scope;
            m_pImpl->OnMousePress(e->position().toPoint(), e->button(), e->modifiers());
        }
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (m_pImpl != nullptr) {
            CUserInputScope scope;
            m_pImpl->OnMouseRelease(e->position().toPoint(), e->button(), e->modifiers());
        }
        e->accept();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (m_pImpl != nullptr && e->button() == Qt::LeftButton) {
            CUserInputScope scope;
            m_pImpl->OnDoubleClick(e->position().toPoint(), e->modifiers());
        }
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
    void keyPressEvent(QKeyEvent* e) override {
        if (m_pImpl == nullptr) {
            e->ignore();
            return;
        }
        CUserInputScope scope;
        if (m_pImpl->OnKeyPress(e->key(), e->modifiers(), e->text())) {
            e->accept();
        } else {
            e->ignore();
        }
    }
    void focusInEvent(QFocusEvent* e) override {
        // Not Qt's: it would make the first item current, which the target
        // system's list does not do.
        QWidget::focusInEvent(e); // NOLINT(bugprone-parent-virtual-call)
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QWidget::focusOutEvent(e); // NOLINT(bugprone-parent-virtual-call): as focusInEvent
        viewport()->update();
    }
};

// ---------------------------------------------------------------------------

CListCtrlImpl::CListCtrlImpl(const CControlCreateInfo& info)
    : CControlImpl(info.hWnd, new CListView(info.pParentWidget)),
      m_pView(static_cast<CListView*>(m_pWidget)), m_pModel(new CListModel(this)) {
    m_pViewGuard = m_pView;
    m_pView->m_pImpl = this;
    m_pModel->setParent(m_pView);
    m_pView->m_pDelegate = new CListDelegate(m_pView);
    m_pView->setItemDelegate(m_pView->m_pDelegate);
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
        m_pView->m_pImpl = nullptr;
        m_pView->header()->removeEventFilter(this);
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
        DeleteAllItems();
        m_bDestroyed = true;
    }
    return CControlImpl::DefWindowProc(message, wParam, lParam, pResult);
}

void CListCtrlImpl::OnStyleChanged(DWORD, DWORD dwNewStyle) {
    bool report = (dwNewStyle & LVS_TYPEMASK) == LVS_REPORT;
    m_pView->setHeaderHidden(!report || (dwNewStyle & LVS_NOCOLUMNHEADER) != 0);
    m_pView->header()->setSectionsClickable((dwNewStyle & LVS_NOSORTHEADER) == 0);
}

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

// ---------------------------------------------------------------------------
// Records

int CListCtrlImpl::IndexOf(std::uint64_t id) const {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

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

// ---------------------------------------------------------------------------
// Columns

int CListCtrlImpl::InsertColumn(int nCol, const LVCOLUMN& col) {
    if (nCol < 0) {
        return -1;
    }
    int n = static_cast<int>(m_columns.size());
    nCol = std::min(nCol, n);
    Column c;
    if ((col.mask & LVCF_TEXT) != 0 && col.pszText != nullptr) {
        c.text = col.pszText;
    }
    if ((col.mask & LVCF_FMT) != 0) {
        c.fmt = col.fmt & 0x3;
    }
    m_pModel->BeginInsertColumns(nCol);
    m_columns.insert(m_columns.begin() + nCol, c);
    if (n > 0) {
        // Sub-item texts move right with their columns; the label stays.
        for (Item& item : m_items) {
            if (nCol > 0 && static_cast<int>(item.texts.size()) > nCol) {
                item.texts.insert(item.texts.begin() + nCol, std::string());
            }
        }
    }
    m_pModel->EndInsertColumns();
    int width = 0;
    if ((col.mask & LVCF_WIDTH) != 0 && col.cx >= 0) {
        width = col.cx;
    } else {
        width = m_pView->header()->fontMetrics().horizontalAdvance(AfxToQString(c.text)) + 16;
    }
    m_pView->header()->resizeSection(nCol, width);
    return nCol;
}

BOOL CListCtrlImpl::DeleteColumn(int nCol) {
    if (nCol < 0 || nCol >= static_cast<int>(m_columns.size())) {
        return FALSE;
    }
    m_pModel->BeginRemoveColumns(nCol);
    m_columns.erase(m_columns.begin() + nCol);
    for (Item& item : m_items) {
        if (nCol > 0 && static_cast<int>(item.texts.size()) > nCol) {
            item.texts.erase(item.texts.begin() + nCol);
        }
    }
    m_pModel->EndRemoveColumns();
    return TRUE;
}

BOOL CListCtrlImpl::SetColumnWidth(int nCol, int cx) {
    int n = static_cast<int>(m_columns.size());
    if (nCol < 0 || nCol >= n) {
        return FALSE;
    }
    QHeaderView* header = m_pView->header();
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
        int width = m_items.empty() ? 0 : m_pView->ContentWidth(nCol);
        if (cx == LVSCW_AUTOSIZE_USEHEADER) {
            width = std::max(width, header->sectionSizeHint(nCol));
            if (nCol == n - 1) {
                int others = 0;
                for (int i = 0; i < n - 1; ++i) {
                    others += header->sectionSize(i);
                }
                RECT rc{};
                GetClientRect(&rc);
                width = std::max(width, static_cast<int>(rc.right) - others);
            }
        }
        cx = std::max(width, 1);
    }
    if (cx < 0) {
        return FALSE;
    }
    header->resizeSection(nCol, cx);
    return TRUE;
}

int CListCtrlImpl::GetColumnWidth(int nCol) const {
    if (nCol < 0 || nCol >= static_cast<int>(m_columns.size())) {
        return 0;
    }
    return m_pView->header()->sectionSize(nCol);
}

HWND CListCtrlImpl::HeaderHwnd() {
    if (m_hHeader == nullptr || !IsWindow(m_hHeader)) {
        m_hHeader =
            AfxAttachWidget(m_pView->header(), m_hWnd, 0, "SysHeader32", WS_CHILD | WS_VISIBLE);
    }
    return m_hHeader;
}

// ---------------------------------------------------------------------------
// Items

int CListCtrlImpl::InsertItem(const LVITEM& lv) {
    if (lv.iItem < 0 || lv.iSubItem != 0) {
        return -1;
    }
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
        item.state = lv.state & lv.stateMask &
                     (LVIS_SELECTED | LVIS_FOCUSED | LVIS_STATEIMAGEMASK | LVIS_CUT);
    }
    if ((m_dwExStyle & LVS_EX_CHECKBOXES) != 0 && StateImage(item.state) == 0) {
        item.state |= INDEXTOSTATEIMAGEMASK(1);
    }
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
    std::uint64_t id = item.id;
    m_pModel->BeginInsertRows(idx, idx);
    m_items.insert(m_items.begin() + idx, std::move(item));
    m_pModel->EndInsertRows();
    SyncSelection();
    NMLISTVIEW nm{};
    nm.iItem = idx;
    nm.lParam = m_items[static_cast<std::size_t>(idx)].lParam;
    AfxNotifyParent(m_hWnd, &nm.hdr, LVN_INSERTITEM);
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
    AfxNotifyParent(m_hWnd, &nm.hdr, LVN_DELETEITEM);
    nItem = IndexOf(id);
    if (nItem < 0) {
        return TRUE;
    }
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
        if (spare == 0) {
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
    m_anchor = 0;
    SyncSelection();
    return TRUE;
}

BOOL CListCtrlImpl::GetItem(LVITEM* pItem) const {
    if (pItem == nullptr) {
        return FALSE;
    }
    const Item* item = At(pItem->iItem);
    if (item == nullptr || pItem->iSubItem < 0 ||
        (pItem->iSubItem > 0 && pItem->iSubItem >= static_cast<int>(m_columns.size()))) {
        return FALSE;
    }
    if ((pItem->mask & LVIF_TEXT) != 0) {
        std::size_t sub = static_cast<std::size_t>(pItem->iSubItem);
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
        return now >= 0 ? SetState(now, lv.state, lv.stateMask) : FALSE;
    }
    return TRUE;
}

BOOL CListCtrlImpl::SetState(int nItem, UINT nState, UINT nMask) {
    if (nItem < -1 || nItem >= Count()) {
        return FALSE;
    }
    std::vector<std::pair<std::uint64_t, UINT>> wanted;
    for (int i = 0; i < Count(); ++i) {
        const Item& item = m_items[static_cast<std::size_t>(i)];
        UINT state = item.state;
        if (nItem == -1 || i == nItem) {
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
        for (int i = (nItem < 0 ? n : nItem) - 1; i >= 0; --i) {
            if ((m_items[static_cast<std::size_t>(i)].state & need) == need) {
                return i;
            }
        }
        return -1;
    }
    for (int i = nItem + 1; i < n; ++i) {
        if ((m_items[static_cast<std::size_t>(i)].state & need) == need) {
            return i;
        }
    }
    return -1;
}

UINT CListCtrlImpl::SelectedCount() const {
    return static_cast<UINT>(std::count_if(m_items.begin(), m_items.end(), [](const Item& i) {
        return (i.state & LVIS_SELECTED) != 0;
    }));
}

// ---------------------------------------------------------------------------
// State changes and their notifications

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
    if (AfxNotifyParent(hWnd, &nm.hdr, LVN_ITEMCHANGING) != 0) {
        return false;
    }
    idx = IndexOf(id);
    if (!IsWindow(hWnd) || m_bDestroyed || idx < 0) {
        return false;
    }
    oldState = m_items[static_cast<std::size_t>(idx)].state;
    m_items[static_cast<std::size_t>(idx)].state = newState;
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
    ++m_nSyncing;
    bool fullRow = (m_dwExStyle & LVS_EX_FULLROWSELECT) != 0;
    int cols = std::max(1, static_cast<int>(m_columns.size()));
    QItemSelection sel;
    QModelIndex focus;
    for (int i = 0; i < Count(); ++i) {
        UINT state = m_items[static_cast<std::size_t>(i)].state;
        if ((state & LVIS_SELECTED) != 0 && !m_columns.empty()) {
            sel.select(m_pModel->index(i, 0), m_pModel->index(i, fullRow ? cols - 1 : 0));
        }
        if ((state & LVIS_FOCUSED) != 0 && !m_columns.empty()) {
            focus = m_pModel->index(i, 0);
        }
    }
    QItemSelectionModel* sm = m_pView->selectionModel();
    sm->select(sel, QItemSelectionModel::ClearAndSelect);
    sm->setCurrentIndex(focus, QItemSelectionModel::NoUpdate);
    --m_nSyncing;
}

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
    UINT next = StateImage(item->state) == 2 ? 1 : 2;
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
        if (anchor < 0) {
            anchor = nItem;
        }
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
        SetState(IndexOf(targetId), LVIS_FOCUSED, LVIS_FOCUSED);
        m_anchor = targetId;
    } else {
        SelectOnly(nItem);
    }
    int now = IndexOf(targetId);
    if (now >= 0) {
        m_pView->scrollTo(m_pModel->index(now, 0));
    }
}

// ---------------------------------------------------------------------------
// Looks

HIMAGELIST CListCtrlImpl::SetImageList(HIMAGELIST hList, int nType) {
    HIMAGELIST old = nullptr;
    if (nType == LVSIL_SMALL || nType == LVSIL_NORMAL) {
        old = m_hSmall;
        m_hSmall = hList;
        int cx = 0;
        int cy = 0;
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
    if ((dwStyle & LVS_EX_CHECKBOXES) != 0 && (old & LVS_EX_CHECKBOXES) == 0) {
        for (Item& item : m_items) {
            if (StateImage(item.state) == 0) {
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
    if (role == 0) {
        m_crBk = cr;
        QPalette pal = m_pView->palette();
        if (cr != 0xFFFFFFFFu) {
            pal.setColor(QPalette::Base, ToQColor(cr));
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
        return m_crBk != 0xFFFFFFFFu ? m_crBk : fromQ(m_pView->palette().color(QPalette::Base));
    }
    return m_crText != 0xFFFFFFFFu ? m_crText : fromQ(m_pView->palette().color(QPalette::Text));
}

// ---------------------------------------------------------------------------
// Geometry

void CListCtrlImpl::GetClientRect(LPRECT lpRect) const {
    if (lpRect == nullptr) {
        return;
    }
    QWidget* vp = m_pView->viewport();
    int height = vp->height();
    if (!m_pView->isHeaderHidden()) {
        height += m_pView->header()->height();
    }
    // Before the first layout the viewport has no size yet; the frame's
    // inside is what it will get.
    int width = vp->width();
    if (!m_pView->testAttribute(Qt::WA_WState_Polished) || width <= 0) {
        QRect inside = m_pView->contentsRect();
        width = inside.width();
        height = inside.height();
    }
    *lpRect = RECT{0, 0, width, height};
}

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
        r.setRight(m_pView->header()->length() - 1);
    }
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
    QModelIndex top = m_pView->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

// ---------------------------------------------------------------------------
// Label editing

HWND CListCtrlImpl::EditLabel(int nItem) {
    if (m_pEditor != nullptr) {
        EndEdit(true);
    }
    const Item* item = At(nItem);
    if (item == nullptr || m_columns.empty() || m_bDestroyed) {
        return nullptr;
    }
    std::uint64_t id = item->id;
    EnsureVisible(nItem);
    // The editor exists before LVN_BEGINLABELEDIT, so that the handler can
    // reach it through GetEditControl.
    auto* editor = new QLineEdit(m_pView->viewport());
    editor->setText(AfxToQString(item->texts[0]));
    editor->hide();
    HWND hEdit = AfxAttachWidget(editor, m_hWnd, 1, "Edit",
                                 WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL);
    m_pEditor = editor;
    m_hEdit = hEdit;
    m_editId = id;

    HWND hWnd = m_hWnd;
    std::string text = item->texts[0];
    std::vector<char> buf(text.begin(), text.end());
    buf.push_back('\0');
    NMLVDISPINFO nm{};
    nm.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    nm.item.iItem = nItem;
    nm.item.pszText = buf.data();
    nm.item.cchTextMax = static_cast<int>(buf.size());
    nm.item.lParam = item->lParam;
    nm.item.state = item->state;
    LRESULT refused = AfxNotifyParent(hWnd, &nm.hdr, LVN_BEGINLABELEDIT);
    int now = IndexOf(id);
    if (refused != 0 || !IsWindow(hWnd) || m_bDestroyed || now < 0 || m_pEditor != editor) {
        if (m_pEditor == editor) {
            m_pEditor = nullptr;
            m_hEdit = nullptr;
            m_editId = 0;
        }
        editor->deleteLater();
        return nullptr;
    }
    QModelIndex index = m_pModel->index(now, 0);
    QRect r = m_pView->SubRect(QStyle::SE_ItemViewItemText, index);
    r.setRight(std::max(r.right(), m_pView->visualRect(index).right()));
    r.setHeight(std::max(r.height(), editor->sizeHint().height()));
    editor->setGeometry(r);
    editor->selectAll();
    editor->installEventFilter(this);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    return hEdit;
}

void CListCtrlImpl::EndEdit(bool bCommit) {
    if (m_pEditor == nullptr || m_bEnding) {
        return;
    }
    m_bEnding = true;
    QLineEdit* editor = m_pEditor;
    HWND hEdit = m_hEdit;
    HWND hWnd = m_hWnd;
    std::uint64_t id = m_editId;
    std::string text = AfxFromQString(editor->text());
    bool hadFocus = editor->hasFocus();
    editor->removeEventFilter(this);
    if (hadFocus) {
        m_pView->setFocus(Qt::OtherFocusReason);
    }
    editor->hide();

    int idx = IndexOf(id);
    if (idx >= 0) {
        std::vector<char> buf(text.begin(), text.end());
        buf.push_back('\0');
        NMLVDISPINFO nm{};
        nm.item.mask = LVIF_TEXT | LVIF_PARAM;
        nm.item.iItem = idx;
        nm.item.pszText = bCommit ? buf.data() : nullptr;
        nm.item.cchTextMax = bCommit ? static_cast<int>(buf.size()) : 0;
        nm.item.lParam = m_items[static_cast<std::size_t>(idx)].lParam;
        LRESULT accept = AfxNotifyParent(hWnd, &nm.hdr, LVN_ENDLABELEDIT);
        idx = IndexOf(id);
        if (accept != 0 && bCommit && idx >= 0 && IsWindow(hWnd)) {
            m_items[static_cast<std::size_t>(idx)].texts[0] = text;
            RefreshRow(idx);
        }
    }
    if (m_pEditor == editor) {
        m_pEditor = nullptr;
        m_hEdit = nullptr;
        m_editId = 0;
    }
    // Later: the editor may be in the middle of handling the event that
    // ended the edit (its window record goes with it).
    editor->deleteLater();
    (void)hEdit;
    m_bEnding = false;
}

bool CListCtrlImpl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pView->header() && event->type() == QEvent::ContextMenu) {
        // The header's owner (the toolkit's flat header) decides about menus.
        auto* ce = static_cast<QContextMenuEvent*>(event);
        HWND hHeader = HeaderHwnd();
        QPoint g = ce->globalPos();
        ::SendMessage(hHeader, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hHeader),
                      MAKELPARAM(static_cast<WORD>(g.x()), static_cast<WORD>(g.y())));
        return true;
    }
    if (m_pEditor == nullptr || watched != m_pEditor) {
        return false;
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Enter and Escape belong to the editor, not to the dialog's buttons.
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            CUserInputScope scope;
            EndEdit(key != Qt::Key_Escape);
            return true;
        }
        return false;
    }
    case QEvent::FocusOut: {
        CUserInputScope scope;
        EndEdit(true);
        return false;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// User input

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

void CListCtrlImpl::OnMousePress(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    HWND hWnd = m_hWnd;
    if (m_pEditor != nullptr) {
        EndEdit(true);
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
    m_slowEditId = 0;
    if (button == Qt::RightButton) {
        if (hit >= 0 && (m_items[static_cast<std::size_t>(hit)].state & LVIS_SELECTED) == 0) {
            SelectOnly(hit);
        }
        return;
    }
    if (button != Qt::LeftButton) {
        return;
    }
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
    bool soleSelected =
        (item.state & (LVIS_SELECTED | LVIS_FOCUSED)) == (LVIS_SELECTED | LVIS_FOCUSED) &&
        SelectedCount() == 1;
    SelectOnly(hit);
    if (soleSelected && EditLabels() && IndexOf(id) >= 0) {
        m_slowEditId = id;
    }
}

void CListCtrlImpl::OnMouseRelease(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods) {
    if (!m_bPressPending) {
        return;
    }
    m_bPressPending = false;
    HWND hWnd = m_hWnd;
    SendClickNotify(button == Qt::RightButton ? NM_RCLICK : NM_CLICK, m_nPressItem, m_nPressSubItem,
                    pos, mods);
    if (!IsWindow(hWnd) || m_bDestroyed || m_slowEditId == 0) {
        return;
    }
    // The second click on the selected item edits its label unless it turns
    // out to be a double click.
    std::uint64_t id = m_slowEditId;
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
        ToggleCheck(hit);
        if (!IsWindow(hWnd) || m_bDestroyed) {
            return;
        }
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
    int n = Count();
    if (n == 0) {
        return true;
    }
    int focus = GetNextItem(-1, LVNI_FOCUSED);
    int perPage = 1;
    if (m_pView->RowHeight() > 0) {
        perPage = std::max(1, m_pView->viewport()->height() / m_pView->RowHeight() - 1);
    }
    bool ctrl = (mods & Qt::ControlModifier) != 0;
    switch (vk) {
    case VK_UP:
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
            int i = ((focus < 0 ? -1 : focus) + step) % n;
            QString label = AfxToQString(m_items[static_cast<std::size_t>(i)].texts[0]);
            if (label.startsWith(text, Qt::CaseInsensitive)) {
                MoveFocus(i, Qt::NoModifier);
                break;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Automation

QPoint CListCtrlImpl::ItemClickPoint(int nItem, bool bStateImage) const {
    QModelIndex index = m_pModel->index(nItem, 0);
    if (bStateImage) {
        return m_pView->SubRect(QStyle::SE_ItemViewItemCheckIndicator, index).center();
    }
    QRect text = m_pView->SubRect(QStyle::SE_ItemViewItemText, index);
    QRect row = m_pView->visualRect(index);
    QPoint p = text.isValid() && text.width() > 2 ? text.center() : row.center();
    p.setX(std::min(p.x(), text.left() + 8));
    return p;
}

CAutoResult CListCtrlImpl::AutoGetItemCount(int& count) const {
    count = Count();
    return CAutoResult::Ok();
}

CAutoResult CListCtrlImpl::AutoGetItemText(int item, int subItem, std::string& text) const {
    const Item* it = At(item);
    if (it == nullptr) {
        return CAutoResult::Fail(NoItem(item));
    }
    if (subItem < 0 || (subItem > 0 && subItem >= static_cast<int>(m_columns.size()))) {
        return CAutoResult::Fail("control " + std::to_string(GetDlgCtrlID(m_hWnd)) +
                                 " has no column " + std::to_string(subItem));
    }
    std::size_t sub = static_cast<std::size_t>(subItem);
    text = sub < it->texts.size() ? it->texts[sub] : std::string();
    return CAutoResult::Ok();
}

CAutoResult CListCtrlImpl::AutoGetItemState(int item, UINT& state) const {
    const Item* it = At(item);
    if (it == nullptr) {
        return CAutoResult::Fail(NoItem(item));
    }
    state = it->state;
    return CAutoResult::Ok();
}

CAutoResult CListCtrlImpl::AutoSelectItems(const std::vector<int>& items) {
    for (int i : items) {
        if (At(i) == nullptr) {
            return CAutoResult::Fail(NoItem(i));
        }
    }
    if (m_columns.empty()) {
        return CAutoResult::Fail("control " + std::to_string(GetDlgCtrlID(m_hWnd)) +
                                 " shows no columns to click");
    }
    std::vector<std::uint64_t> ids;
    for (int i : items) {
        ids.push_back(m_items[static_cast<std::size_t>(i)].id);
    }
    HWND hWnd = m_hWnd;
    if (ids.empty()) {
        std::vector<std::uint64_t> selected;
        for (const Item& it : m_items) {
            if ((it.state & LVIS_SELECTED) != 0) {
                selected.push_back(it.id);
            }
        }
        for (std::uint64_t id : selected) {
            int idx = IndexOf(id);
            if (idx < 0 || !IsWindow(hWnd)) {
                continue;
            }
            EnsureVisible(idx);
            itemctl::SendClick(m_pView->viewport(), ItemClickPoint(idx, false), Qt::ControlModifier,
                               false);
        }
        return CAutoResult::Ok();
    }
    bool first = true;
    for (std::uint64_t id : ids) {
        int idx = IndexOf(id);
        if (idx < 0 || !IsWindow(hWnd)) {
            return CAutoResult::Fail("list item went away while being selected");
        }
        EnsureVisible(idx);
        itemctl::SendClick(m_pView->viewport(), ItemClickPoint(idx, false),
                           first ? Qt::NoModifier : Qt::ControlModifier, false);
        first = false;
    }
    return CAutoResult::Ok();
}

CAutoResult CListCtrlImpl::AutoClickItem(int item, bool bDoubleClick, bool bStateImage) {
    if (item == -1) {
        // Empty space below the last item.
        QPoint p(4, 0);
        if (Count() > 0 && !m_columns.empty()) {
            QRect last = m_pView->visualRect(m_pModel->index(Count() - 1, 0));
            p.setY(last.bottom() + 4);
        } else {
            p.setY(4);
        }
        if (p.y() >= m_pView->viewport()->height() || m_pView->indexAt(p).isValid()) {
            return CAutoResult::Fail("control " + std::to_string(GetDlgCtrlID(m_hWnd)) +
                                     " has no empty space to click");
        }
        itemctl::SendClick(m_pView->viewport(), p, Qt::NoModifier, bDoubleClick);
        return CAutoResult::Ok();
    }
    if (At(item) == nullptr) {
        return CAutoResult::Fail(NoItem(item));
    }
    if (bStateImage && (m_dwExStyle & LVS_EX_CHECKBOXES) == 0) {
        return CAutoResult::Fail("control " + std::to_string(GetDlgCtrlID(m_hWnd)) +
                                 " has no check boxes");
    }
    if (m_columns.empty()) {
        return CAutoResult::Fail("control " + std::to_string(GetDlgCtrlID(m_hWnd)) +
                                 " shows no columns to click");
    }
    EnsureVisible(item);
    itemctl::SendClick(m_pView->viewport(), ItemClickPoint(item, bStateImage), Qt::NoModifier,
                       bDoubleClick);
    return CAutoResult::Ok();
}

CAutoResult CListCtrlImpl::AutoEditLabel(const std::string& text, bool bCommit) {
    QLineEdit* editor = m_pEditor;
    if (editor == nullptr) {
        return CAutoResult::Fail("control " + std::to_string(GetDlgCtrlID(m_hWnd)) +
                                 " has no label being edited");
    }
    editor->selectAll();
    QString typed = AfxToQString(text);
    if (typed.isEmpty()) {
        itemctl::SendKey(editor, Qt::Key_Delete, Qt::NoModifier);
    }
    for (QChar ch : typed) {
        itemctl::SendKey(editor, 0, Qt::NoModifier, QString(ch));
        if (m_pEditor != editor) {
            return CAutoResult::Fail("the label editor closed while typing");
        }
    }
    itemctl::SendKey(editor, bCommit ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
    return CAutoResult::Ok();
}

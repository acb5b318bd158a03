// The list control's columns and their header.
#include "ListCtrlImpl.h"

#include "ListCtrlView.h"

#include <framework/QtBridge.h>
#include <framework/Wnd.h>

#include <QtWidgets/QHeaderView>

#include <algorithm>

// Adds, removes and sizes columns, keeping m_columns, the items' sub-item texts and the sections
// of the view's header in step. Inserting and deleting change the records between the model's
// Begin and End calls. Widths are not stored in m_columns: they are set on the header and
// GetColumnWidth reads them back from it. The header gets a window handle of its own only when
// HeaderHwnd is asked for one.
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
        // Only the two justification bits of the format are kept.
        c.fmt = col.fmt & 0x3;
    }
    m_pModel->BeginInsertColumns(nCol);
    m_columns.insert(m_columns.begin() + nCol, c);
    if (n > 0) {
        // Sub-item texts move right with their columns; the label stays.
        for (Item& item : m_items) {
            // An item may hold fewer texts than there are columns, so a gap is made only where a
            // text would have to move. With texts a, b, c and nCol 1 the result is a, empty, b, c;
            // an item with just a label stays as it is.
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
    // This waits until after EndInsertColumns, because the header has no section for the new
    // column before the model has announced it.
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
            // The last column also takes the room the others leave. With a client width of 300 and
            // other columns of 100 and 120, it becomes at least 80 wide.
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
    // The two autosize codes are negative too and were replaced above, so a value still below zero
    // is not a width.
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
    // The handle is kept between calls and made anew once its window is gone.
    if (m_hHeader == nullptr || !IsWindow(m_hHeader)) {
        m_hHeader =
            AfxAttachWidget(m_pView->header(), m_hWnd, 0, "SysHeader32", WS_CHILD | WS_VISIBLE);
    }
    return m_hHeader;
}

/*
 * Gives a list's header a flat style sheet and a right-click menu that hides and shows columns. A
 * column counts as hidden when its width in the list is 0; no other flag is kept, only the old
 * width to return to. The look is applied lazily: WindowProc checks before each message whether
 * the bound window has it yet.
 */
#include <toolkit/XTFlatHeaderCtrl.h>

#include "SheetWhenShown.h"

#include <framework/ListCtrl.h>
#include <framework/Menu.h>
#include <framework/QtBridge.h>

#include <QtWidgets/QWidget>

IMPLEMENT_DYNAMIC(CXTFlatHeaderCtrl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CXTFlatHeaderCtrl, CHeaderCtrl)
ON_MESSAGE(WM_CONTEXTMENU, &CXTFlatHeaderCtrl::OnContextMenu)
END_MESSAGE_MAP()

CXTFlatHeaderCtrl::CXTFlatHeaderCtrl() : m_bPopupMenus(true), m_hFlatWnd(nullptr) {}

CXTFlatHeaderCtrl::~CXTFlatHeaderCtrl() = default;

BOOL CXTFlatHeaderCtrl::SubclassHeader(CListCtrl& list) {
    CHeaderCtrl* pHeader = list.GetHeaderCtrl();
    if (pHeader == nullptr || !SubclassWindow(pHeader->GetSafeHwnd()))
        return FALSE;
    ApplyFlatLook();
    return TRUE;
}

void CXTFlatHeaderCtrl::EnablePopupMenus(bool bEnable) {
    m_bPopupMenus = bEnable;
    ApplyFlatLook();
}

LRESULT CXTFlatHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    ApplyFlatLook();
    return CHeaderCtrl::WindowProc(message, wParam, lParam);
}

// Costs one comparison once the window is done. While the window has no widget, m_hFlatWnd stays
// unchanged and the next message tries again.
void CXTFlatHeaderCtrl::ApplyFlatLook() {
    if (m_hFlatWnd == m_hWnd)
        return;
    QWidget* pWidget = AfxGetWidget(m_hWnd);
    if (pWidget == nullptr)
        return;
    ToolkitSetSheetWhenShown(
        pWidget,
        QStringLiteral("QHeaderView::section { border: none; border-right: 1px solid palette(mid); "
                       "border-bottom: 1px solid palette(mid); background-color: palette(window); "
                       "padding: 2px 4px; }"));
    pWidget->setProperty("tarvoOwnLook", true);
    m_hFlatWnd = m_hWnd;
    // Widths saved for the former window's columns mean nothing for this one.
    m_hiddenWidths.clear();
}

CListCtrl* CXTFlatHeaderCtrl::OwnerList() const {
    CWnd* pParent = GetParent();
    return pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CListCtrl))
               ? static_cast<CListCtrl*>(pParent)
               : nullptr;
}

LRESULT CXTFlatHeaderCtrl::OnContextMenu(WPARAM, LPARAM lParam) {
    CListCtrl* pList = OwnerList();
    const int nColumns = GetItemCount();
    if (!m_bPopupMenus || pList == nullptr || nColumns <= 0)
        return 0;
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return 0;
    int nVisible = 0;
    for (int i = 0; i < nColumns; ++i)
        if (pList->GetColumnWidth(i) > 0)
            ++nVisible;
    for (int i = 0; i < nColumns; ++i) {
        const bool bShown = pList->GetColumnWidth(i) > 0;
        UINT nFlags = MF_STRING | (bShown ? MF_CHECKED : MF_UNCHECKED);
        // The last visible column cannot be hidden.
        if (bShown && nVisible <= 1)
            nFlags |= MF_GRAYED;
        std::string text = GetItemText(i);
        // A column without a heading is listed by its position, so the third one appears as "#3".
        if (text.empty())
            text = "#" + std::to_string(i + 1);
        // Commands are the column index plus 1, because TrackPopupMenu returns 0 when the menu is
        // dismissed; column 0 is command 1.
        menu.AppendMenu(nFlags, static_cast<UINT_PTR>(i) + 1, text.c_str());
    }
    // The cast to short keeps the sign: on a monitor left of the primary one, a low word of 65526
    // is x = -10.
    const int x = static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam)));
    const int y = static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)));
    const BOOL nChosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, x, y, this);
    if (nChosen > 0)
        ToggleColumn(nChosen - 1);
    return 0;
}

// Hiding a column 120 wide saves 120 and sets 0; the next call finds width 0, sets 120 again and
// drops the entry. A column that was 0 wide without being hidden here has no entry and is sized to
// fit its heading and contents.
void CXTFlatHeaderCtrl::ToggleColumn(int nColumn) {
    CListCtrl* pList = OwnerList();
    if (pList == nullptr)
        return;
    const int nWidth = pList->GetColumnWidth(nColumn);
    if (nWidth > 0) {
        m_hiddenWidths[nColumn] = nWidth;
        pList->SetColumnWidth(nColumn, 0);
        return;
    }
    auto it = m_hiddenWidths.find(nColumn);
    pList->SetColumnWidth(nColumn,
                          it != m_hiddenWidths.end() ? it->second : LVSCW_AUTOSIZE_USEHEADER);
    if (it != m_hiddenWidths.end())
        m_hiddenWidths.erase(it);
}

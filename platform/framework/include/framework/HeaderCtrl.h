// CHeaderCtrl: the column header of a list view (window class
// "SysHeader32").
//
// A list's header is a window of its own, a child of the list, reached with
// CListCtrl::GetHeaderCtrl; a class such as the toolkit's flat header attaches
// to it with SubclassWindow and then sees its messages. A right click on the
// header sends it WM_CONTEXTMENU (wParam the header's handle, lParam the
// screen position), whose default does nothing, so that a subclass can show
// its own menu. The columns themselves are the list's (InsertColumn and
// friends); the header reports them.
//
// Differences on purpose: items cannot be added to a header directly, and a
// header made from a template on its own shows no items.
#pragma once

#include <framework/Wnd.h>

#include <string>

class CHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    CHeaderCtrl() = default;

    // The number of columns.
    int GetItemCount() const;
    // The column's heading text; empty when there is no such column.
    std::string GetItemText(int nIndex) const;
    // The column's rectangle in the header's client coordinates.
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const;
};

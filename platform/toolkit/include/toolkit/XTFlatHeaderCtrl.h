// CXTFlatHeaderCtrl: a list view's column header with a flat look.
//
// Attach it to a list's header with SubclassHeader(list) (or SubclassWindow
// of list.GetHeaderCtrl()). It draws the headings flat, without raised
// buttons. With popup menus on (the default), a right click on the header
// offers the list's columns as check items; choosing one hides or shows that
// column (the last visible column stays). EnablePopupMenus(false) switches
// the menu off: a right click then does nothing.
//
// Differences on purpose: the flat look is a style sheet on the header; the
// column menu offers showing and hiding columns only (no sorting or
// alignment entries).
#pragma once

#include <framework/HeaderCtrl.h>

#include <map>

class CListCtrl;

class CXTFlatHeaderCtrl : public CHeaderCtrl {
    DECLARE_DYNAMIC(CXTFlatHeaderCtrl)
public:
    CXTFlatHeaderCtrl();
    ~CXTFlatHeaderCtrl() override;

    // Subclasses the header of the list; FALSE when the list has none or it
    // already has an object of the caller.
    BOOL SubclassHeader(CListCtrl& list);
    void EnablePopupMenus(bool bEnable);
    bool ArePopupMenusEnabled() const { return m_bPopupMenus; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    afx_msg LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyFlatLook();
    CListCtrl* OwnerList() const;
    void ToggleColumn(int nColumn);

    bool m_bPopupMenus;
    // The header window that has the flat look (the object may be bound to
    // another window later).
    HWND m_hFlatWnd;
    // Widths of the columns the user hid, to give them back.
    std::map<int, int> m_hiddenWidths;
};

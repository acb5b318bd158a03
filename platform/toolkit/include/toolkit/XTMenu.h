// CXTMenu: the toolkit's popup menu.
//
// A menu loaded from a menu resource of the current resource module
// (LoadMenu), whose sub-menus are shown as popup menus. TrackPopupMenu shows
// the menu at a screen point and, when the user chooses an item, sends its
// command to the owner window as WM_COMMAND (bNotify TRUE, the usual way) or
// returns it (bNotify FALSE). Sub-menus are reached as CXTMenu objects owned
// by this one.
//
// Differences on purpose: the toolkit's owner-drawn look (icons beside the
// items, a side bar) is left to the desktop's menu style.
#pragma once

#include <framework/Menu.h>

#include <memory>
#include <vector>

class CWnd;

class CXTMenu : public CMenu {
    DECLARE_DYNAMIC(CXTMenu)
public:
    CXTMenu();
    ~CXTMenu() override;

    // The sub-menu at a position, or null when that item has none. The object
    // belongs to this menu and lives as long as it.
    CXTMenu* GetSubMenu(int nPos) const;

    // Shows the menu at (x, y) (screen coordinates, TPM_* alignment flags)
    // until the user chooses an item or dismisses it. bNotify TRUE: the
    // chosen command is posted to pWnd as WM_COMMAND and the result is TRUE
    // when an item was chosen; FALSE: the chosen command is returned (0 when
    // none) and nothing is posted.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr,
                        BOOL bNotify = TRUE);

private:
    mutable std::vector<std::unique_ptr<CXTMenu>> m_xtSubMenus;
};

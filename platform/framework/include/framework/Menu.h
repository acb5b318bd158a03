// CMenu: menus from menu resources and popup menus.
//
// An HMENU names a framework menu record (items with text, command ID, state
// and sub-menus). TrackPopupMenu shows a popup menu at a screen point and, when
// the user chooses an item, posts its command to the owner window as
// WM_COMMAND (notification code 0), as on the target system; with
// TPM_RETURNCMD it returns the command instead and posts nothing.
#pragma once

#include <framework/Messages.h>
#include <framework/Object.h>

#include <memory>
#include <string>
#include <vector>

class CWnd;

class CMenu : public CObject {
    DECLARE_DYNAMIC(CMenu)
public:
    CMenu();
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;

    // The object for a menu handle; sub-menu objects are owned by the parent
    // menu's object. Null for an unknown handle.
    static CMenu* FromHandle(HMENU hMenu);
    HMENU GetSafeHmenu() const { return m_hMenu; }
    operator HMENU() const { return m_hMenu; }
    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    // Loads a menu resource of the current resource module. FALSE (last error
    // set) when there is none.
    BOOL LoadMenu(UINT nIDResource);
    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL DestroyMenu();

    // The sub-menu at a position, or null when that item has none.
    CMenu* GetSubMenu(int nPos) const;
    int GetMenuItemCount() const;
    // The command of the item at a position; -1 for a sub-menu, 0 for a
    // separator.
    UINT GetMenuItemID(int nPos) const;
    int GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0,
                    LPCSTR lpszNewItem = nullptr);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    // Return the previous state (MF_GRAYED / MF_CHECKED), or (UINT)-1 when
    // the item does not exist.
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);

    // Shows the menu as a popup at (x, y) in screen coordinates and runs until
    // the user chooses an item or dismisses it. Returns TRUE when an item was
    // chosen (its command then goes to pWnd), FALSE otherwise; with
    // TPM_RETURNCMD returns the chosen command or 0.
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

private:
    mutable std::vector<std::unique_ptr<CMenu>> m_subMenus;
    bool m_bOwned = false;
};

BOOL DestroyMenu(HMENU hMenu);
BOOL IsMenu(HMENU hMenu);

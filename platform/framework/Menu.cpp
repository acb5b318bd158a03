/*
 * Keeps menus as trees of records and builds a real QMenu from them just for the time a popup is
 * on screen. A menu handle is the address of its record, and it counts as valid while that address
 * is in a registry shared by all threads. A top-level record lives until DestroyMenu is called on
 * its handle, while a sub-menu belongs to the item that holds it and goes with its parent. CMenu
 * is a thin wrapper that looks its handle up again for each operation, so a wrapper left over from
 * a destroyed menu fails instead of reading freed memory. Trees must therefore be registered when
 * they are built and unregistered before they are freed.
 */
#include "MenuRecord.h"
#include "ModalStack.h"
#include "WndCore.h"

#include <framework/Menu.h>
#include <framework/ModuleState.h>
#include <framework/QtBridge.h>
#include <framework/Wnd.h>

#include <win32/ResourceModule.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <mutex>
#include <set>

IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace {

// Guards the registry alone. The records' contents are read and changed without it.
std::mutex g_lock;
// A local static is built on first use, so the registry also works during the start-up of other
// static objects.
std::set<const CMenuRecord*>& Live() {
    static std::set<const CMenuRecord*> live;
    return live;
}

void RegisterTree(CMenuRecord* r) {
    CMenuRecord::Register(r);
    for (auto& item : r->items) {
        if (item.subMenu) {
            // The parent link marks the record as owned by another menu; DestroyMenu relies on it.
            item.subMenu->parent = r;
            RegisterTree(item.subMenu.get());
        }
    }
}

// Has to run while the tree still exists, since it walks the items to find the sub-menus.
void UnregisterTree(CMenuRecord* r) {
    for (auto& item : r->items) {
        if (item.subMenu)
            UnregisterTree(item.subMenu.get());
    }
    CMenuRecord::Unregister(r);
}

// Builds the tree without registering it or setting parent links; the caller does both with
// RegisterTree once the tree is complete.
std::unique_ptr<CMenuRecord> FromResource(const std::vector<res::MenuItem>& items) {
    auto record = std::make_unique<CMenuRecord>();
    for (const res::MenuItem& item : items) {
        CMenuItemRecord r;
        r.text = item.text;
        r.id = item.id;
        if (item.separator)
            r.flags |= MF_SEPARATOR;
        if (item.grayed)
            r.flags |= MF_GRAYED;
        if (item.checked)
            r.flags |= MF_CHECKED;
        if (!item.children.empty()) {
            r.flags |= MF_POPUP;
            r.subMenu = FromResource(item.children);
        }
        record->items.push_back(std::move(r));
    }
    return record;
}

// The item by command (searched through sub-menus) or by position.
CMenuItemRecord* FindItem(CMenuRecord* r, UINT nID, UINT nFlags) {
    // Accepting null lets callers pass the result of FromHandle without a check of their own.
    if (r == nullptr)
        return nullptr;
    // A position counts in this menu alone; sub-menus are not entered.
    if (nFlags & MF_BYPOSITION)
        return nID < r->items.size() ? &r->items[nID] : nullptr;
    for (auto& item : r->items) {
        // Popups and separators are no commands, so their ids are not compared. The search goes
        // depth first and the first match wins.
        if (!(item.flags & (MF_POPUP | MF_SEPARATOR)) && item.id == nID)
            return &item;
        if (item.subMenu) {
            if (CMenuItemRecord* found = FindItem(item.subMenu.get(), nID, nFlags))
                return found;
        }
    }
    return nullptr;
}

// Copies the records into Qt's menu, sub-menus recursively. Later changes to the records do not
// reach a menu already filled.
void Fill(QMenu* menu, const CMenuRecord* r) {
    for (const auto& item : r->items) {
        if (item.flags & MF_SEPARATOR) {
            menu->addSeparator();
            continue;
        }
        QString text = AfxToQString(item.text);
        text.replace(QLatin1Char('\t'), QLatin1String("\t"));
        if (item.subMenu) {
            QMenu* sub = menu->addMenu(text);
            sub->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
            Fill(sub, item.subMenu.get());
            continue;
        }
        QAction* action = menu->addAction(text);
        // The command id rides on the action; TrackPopupMenu reads it back from the chosen one.
        action->setData(static_cast<uint>(item.id));
        action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
        if (item.flags & MF_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

} // namespace

HMENU CMenuRecord::Register(CMenuRecord* record) {
    std::lock_guard<std::mutex> lock(g_lock);
    Live().insert(record);
    return reinterpret_cast<HMENU>(record);
}

CMenuRecord* CMenuRecord::FromHandle(HMENU hMenu) {
    std::lock_guard<std::mutex> lock(g_lock);
    auto* r = reinterpret_cast<CMenuRecord*>(hMenu);
    // The address is merely compared, not followed, so a stale handle can be tested. The lock ends
    // with the return, so the caller must see to it that the menu is not destroyed while the
    // record is in use.
    return Live().count(r) ? r : nullptr;
}

void CMenuRecord::Unregister(CMenuRecord* record) {
    std::lock_guard<std::mutex> lock(g_lock);
    Live().erase(record);
}

CMenu::CMenu() = default;

CMenu::~CMenu() {
    // A wrapper that does not own its menu leaves the record alone.
    if (m_bOwned)
        DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
    // Objects for handles are made on demand and live as long as the thread.
    static thread_local std::vector<std::unique_ptr<CMenu>> temporaries;
    if (CMenuRecord::FromHandle(hMenu) == nullptr)
        return nullptr;
    for (auto& m : temporaries) {
        // The same handle gives the same object again on this thread. The list owns it, so callers
        // must not delete it.
        if (m->m_hMenu == hMenu)
            return m.get();
    }
    auto m = std::make_unique<CMenu>();
    m->m_hMenu = hMenu;
    temporaries.push_back(std::move(m));
    return temporaries.back().get();
}

BOOL CMenu::Attach(HMENU hMenu) {
    // Refuses when this object already holds a menu, which would otherwise be lost, and when the
    // handle is not registered.
    if (m_hMenu != nullptr || CMenuRecord::FromHandle(hMenu) == nullptr)
        return FALSE;
    m_hMenu = hMenu;
    m_bOwned = true;
    return TRUE;
}

// Gives up ownership without destroying the menu; the caller now has to. Pointers obtained from
// GetSubMenu die here.
HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    m_bOwned = false;
    m_subMenus.clear();
    return h;
}

BOOL CMenu::LoadMenu(UINT nIDResource) {
    // The old menu is destroyed before the lookup, so a failed load leaves this object empty.
    if (m_hMenu != nullptr)
        DestroyMenu();
    HMODULE module = AfxGetResourceHandle();
    const res::Menu* menu =
        module ? FindMenuResource(module, static_cast<int>(nIDResource)) : nullptr;
    if (menu == nullptr) {
        if (module == nullptr)
            SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return FALSE;
    }
    // From here on no smart pointer holds the root; DestroyMenu deletes it through its handle.
    CMenuRecord* record = FromResource(menu->items).release();
    RegisterTree(record);
    m_hMenu = reinterpret_cast<HMENU>(record);
    m_bOwned = true;
    return TRUE;
}

BOOL CMenu::CreateMenu() {
    // Menu bars and popups use the same kind of record.
    return CreatePopupMenu();
}

BOOL CMenu::CreatePopupMenu() {
    if (m_hMenu != nullptr)
        DestroyMenu();
    auto* record = new CMenuRecord();
    m_hMenu = CMenuRecord::Register(record);
    m_bOwned = true;
    return TRUE;
}

BOOL CMenu::DestroyMenu() {
    // The sub-menu wrappers go first, as their records disappear together with this one.
    m_subMenus.clear();
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    m_bOwned = false;
    return ::DestroyMenu(h);
}

BOOL DestroyMenu(HMENU hMenu) {
    CMenuRecord* r = CMenuRecord::FromHandle(hMenu);
    if (r == nullptr) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // This also covers a CMenu that still counts itself as owner after its menu was inserted into
    // another: its destructor comes here and frees nothing.
    if (r->parent != nullptr) {
        // A sub-menu goes with its parent.
        return TRUE;
    }
    // The handles of the entire tree leave the registry before the memory goes; deleting first
    // would leave freed addresses registered.
    UnregisterTree(r);
    delete r;
    return TRUE;
}

BOOL IsMenu(HMENU hMenu) {
    return CMenuRecord::FromHandle(hMenu) != nullptr ? TRUE : FALSE;
}

CMenu* CMenu::GetSubMenu(int nPos) const {
    CMenuRecord* r = CMenuRecord::FromHandle(m_hMenu);
    if (r == nullptr || nPos < 0 || static_cast<std::size_t>(nPos) >= r->items.size() ||
        !r->items[static_cast<std::size_t>(nPos)].subMenu)
        return nullptr;
    HMENU h = reinterpret_cast<HMENU>(r->items[static_cast<std::size_t>(nPos)].subMenu.get());
    // Wrappers are kept, so repeated calls return the same pointer. It stays valid until this
    // object is detached, destroyed or loaded anew.
    for (auto& m : m_subMenus) {
        if (m->m_hMenu == h)
            return m.get();
    }
    auto m = std::make_unique<CMenu>();
    m->m_hMenu = h;
    m_subMenus.push_back(std::move(m));
    return m_subMenus.back().get();
}

int CMenu::GetMenuItemCount() const {
    CMenuRecord* r = CMenuRecord::FromHandle(m_hMenu);
    return r ? static_cast<int>(r->items.size()) : -1;
}

UINT CMenu::GetMenuItemID(int nPos) const {
    CMenuRecord* r = CMenuRecord::FromHandle(m_hMenu);
    if (r == nullptr || nPos < 0 || static_cast<std::size_t>(nPos) >= r->items.size())
        return static_cast<UINT>(-1);
    const auto& item = r->items[static_cast<std::size_t>(nPos)];
    // A popup has no command id and gives the same -1 as a bad position; a separator gives 0.
    if (item.subMenu)
        return static_cast<UINT>(-1);
    if (item.flags & MF_SEPARATOR)
        return 0;
    return item.id;
}

int CMenu::GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const {
    CMenuItemRecord* item = FindItem(CMenuRecord::FromHandle(m_hMenu), nIDItem, nFlags);
    // Emptied before the result is known, so the caller finds a terminated string even when there
    // is no such item.
    if (lpString != nullptr && nMaxCount > 0)
        lpString[0] = '\0';
    if (item == nullptr)
        return 0;
    // Without a buffer the full length is returned, not counting the terminator.
    if (lpString == nullptr || nMaxCount <= 0)
        return static_cast<int>(item->text.size());
    // One place is kept for the terminator: "Open" with nMaxCount 4 is cut to "Ope" and gives 3.
    std::size_t n = std::min(item->text.size(), static_cast<std::size_t>(nMaxCount - 1));
    item->text.copy(lpString, n);
    lpString[n] = '\0';
    return static_cast<int>(n);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const {
    CMenuItemRecord* item = FindItem(CMenuRecord::FromHandle(m_hMenu), nID, nFlags);
    // A missing item gives -1, that is all bits set, so compare with it before testing single
    // flags.
    return item ? item->flags : static_cast<UINT>(-1);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    CMenuRecord* r = CMenuRecord::FromHandle(m_hMenu);
    if (r == nullptr)
        return FALSE;
    // Appending is inserting at the position just past the last item.
    return InsertMenu(static_cast<UINT>(r->items.size()), nFlags | MF_BYPOSITION, nIDNewItem,
                      lpszNewItem);
}

BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    CMenuRecord* r = CMenuRecord::FromHandle(m_hMenu);
    if (r == nullptr)
        return FALSE;
    CMenuItemRecord item;
    item.text = lpszNewItem ? lpszNewItem : "";
    // Only state bits are stored. MF_BYPOSITION describes the call, not the item, and MF_POPUP is
    // added below once the sub-menu is accepted.
    item.flags = nFlags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
    if (nFlags & MF_POPUP) {
        // The sub-menu moves into this menu (as on the target system, it is
        // destroyed with it).
        CMenuRecord* sub = CMenuRecord::FromHandle(reinterpret_cast<HMENU>(nIDNewItem));
        // An unknown menu, or one that already sits in another, is refused before anything
        // changes; taking it would give the record two owners.
        if (sub == nullptr || sub->parent != nullptr)
            return FALSE;
        sub->parent = r;
        item.subMenu.reset(sub);
        item.flags |= MF_POPUP;
    } else {
        item.id = static_cast<UINT>(nIDNewItem);
    }
    std::size_t pos = r->items.size();
    if (nFlags & MF_BYPOSITION) {
        // Positions past the end are cut back: 9 in a menu of 3 items becomes 3, which appends.
        pos = std::min<std::size_t>(nPosition, r->items.size());
    } else {
        for (std::size_t i = 0; i < r->items.size(); ++i) {
            // By command, the new item goes in front of the match; if no item matches, pos keeps
            // its starting value and the item is appended.
            if (r->items[i].id == nPosition && !r->items[i].subMenu) {
                pos = i;
                break;
            }
        }
    }
    r->items.insert(r->items.begin() + static_cast<std::ptrdiff_t>(pos), std::move(item));
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) {
    CMenuRecord* r = CMenuRecord::FromHandle(m_hMenu);
    if (r == nullptr)
        return FALSE;
    for (std::size_t i = 0; i < r->items.size(); ++i) {
        bool match = (nFlags & MF_BYPOSITION)
                         ? i == nPosition
                         : (!r->items[i].subMenu && r->items[i].id == nPosition);
        if (match) {
            // Erasing the item frees its sub-menu, so the handles inside must be unregistered
            // first.
            if (r->items[i].subMenu)
                UnregisterTree(r->items[i].subMenu.get());
            r->items.erase(r->items.begin() + static_cast<std::ptrdiff_t>(i));
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) {
    return DeleteMenu(nPosition, nFlags);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    // nEnable carries two things: how to find the item and its new state.
    CMenuItemRecord* item = FindItem(CMenuRecord::FromHandle(m_hMenu), nIDEnableItem, nEnable);
    if (item == nullptr)
        return static_cast<UINT>(-1);
    UINT previous = item->flags & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together. MF_ENABLED is 0, so passing it clears them; the bits held
    // before are returned, or -1 for a missing item.
    item->flags =
        (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (nEnable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    CMenuItemRecord* item = FindItem(CMenuRecord::FromHandle(m_hMenu), nIDCheckItem, nCheck);
    if (item == nullptr)
        return static_cast<UINT>(-1);
    UINT previous = item->flags & MF_CHECKED;
    // Works like EnableMenuItem with the check bit: MF_UNCHECKED is 0 and clears it.
    item->flags = (item->flags & ~MF_CHECKED) | (nCheck & MF_CHECKED);
    return previous;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT) {
    CMenuRecord* r = CMenuRecord::FromHandle(m_hMenu);
    if (r == nullptr || QApplication::instance() == nullptr) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    QMenu menu;
    // Must come before sizeHint, because the size used for the alignment depends on the items.
    Fill(&menu, r);
    QSize size = menu.sizeHint();
    QPoint at(x, y);
    // x and y name the edge or middle asked for, while Qt wants the top left corner. With x = 300
    // and a width of 120, right alignment starts at 180 and centring at 240.
    if (nFlags & TPM_RIGHTALIGN)
        at.rx() -= size.width();
    else if (nFlags & TPM_CENTERALIGN)
        at.rx() -= size.width() / 2;
    if (nFlags & TPM_BOTTOMALIGN)
        at.ry() -= size.height();
    else if (nFlags & TPM_VCENTERALIGN)
        at.ry() -= size.height() / 2;
    QAction* chosen = nullptr;
    {
        // The menu is on the modal stack exactly as long as exec runs; the block ends the scope
        // before the command is passed on.
        CModalScope scope(CModalStack::Kind::PopupMenu, &menu);
        chosen = menu.exec(at);
    }
    // Null means the menu was closed without a choice. An action without data carries no command
    // id.
    if (chosen == nullptr || !chosen->data().isValid())
        return FALSE;
    UINT id = chosen->data().toUInt();
    // The caller wants the id itself as the result, so no message is sent.
    if (nFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(id);
    if (pWnd != nullptr && pWnd->m_hWnd != nullptr && !(nFlags & TPM_NONOTIFY))
        pWnd->PostMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    return TRUE;
}

// What an HMENU names: the items of one menu, each with its own sub-menu.
#pragma once

#include <win32/WinTypes.h>

#include <memory>
#include <string>
#include <vector>

struct CMenuRecord;

struct CMenuItemRecord {
    std::string text;
    UINT id = 0;
    UINT flags = 0; // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
    std::unique_ptr<CMenuRecord> subMenu;
};

struct CMenuRecord {
    std::vector<CMenuItemRecord> items;
    CMenuRecord* parent = nullptr;

    // Live menus; a handle is valid while its record is listed.
    static HMENU Register(CMenuRecord* record);
    static CMenuRecord* FromHandle(HMENU hMenu);
    static void Unregister(CMenuRecord* record);
};

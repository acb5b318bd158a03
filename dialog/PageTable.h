// The page table: which pages the configuration dialog has, in tree order,
// with their tree labels and the caller flags that select them.
#pragma once

#include <win32/WinTypes.h>

struct CFP_PAGE {
    DWORD nLevel;       // 0 top level, 1 child of the last level-0 page, 2 of the last level-1
    DWORD nLabelID;     // string ID of the tree label
    DWORD nTemplateID;  // dialog template; selects the page class in the factory
    DWORD dwCallerMask; // used when it shares a bit with the caller flags
    DWORD dwReserved;   // 0; never read
};

#define CFP_PAGE_COUNT 14
extern const CFP_PAGE g_cfgPages[CFP_PAGE_COUNT];

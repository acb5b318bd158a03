// The control-panel applet protocol: a module exports CPlApplet, and a caller
// talks to it with the CPL_ messages below, as on the target system.
//
// The records keep the sizes they have there (244 bytes narrow, 468 wide),
// since a caller tells the two forms apart by the size field. For that the
// data word and the icon are 32-bit fields here, as in the target's 32-bit
// modules; the data value that a caller passes back with CPL_DBLCLK is an
// LPARAM.
#pragma once

#include <win32/WinTypes.h>

#include <cstddef>

#define CPL_INIT 1u
#define CPL_GETCOUNT 2u
#define CPL_INQUIRE 3u
#define CPL_SELECT 4u
#define CPL_DBLCLK 5u
#define CPL_STOP 6u
#define CPL_EXIT 7u
#define CPL_NEWINQUIRE 8u

// Exported under this exact name (C linkage) by an applet module.
#define CPL_APPLET_PROC_NAME "CPlApplet"

extern "C" {
using APPLET_PROC = LONG (*)(HWND hwndCPl, UINT uMsg, LPARAM lParam1, LPARAM lParam2);
}

struct NEWCPLINFOA {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHelpContext;
    LONG lData;
    DWORD hIcon;
    CHAR szName[32];
    CHAR szInfo[64];
    CHAR szHelpFile[128];
};

struct NEWCPLINFOW {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHelpContext;
    LONG lData;
    DWORD hIcon;
    char16_t szName[32];
    char16_t szInfo[64];
    char16_t szHelpFile[128];
};

static_assert(sizeof(NEWCPLINFOA) == 244, "narrow NEWCPLINFO keeps the target's size");
static_assert(sizeof(NEWCPLINFOW) == 468, "wide NEWCPLINFO keeps the target's size");
static_assert(offsetof(NEWCPLINFOA, lData) == 12 && offsetof(NEWCPLINFOW, lData) == 12);

// Notifications of the standard controls and the common controls' WM_NOTIFY
// header, with the numbers of the target system: buttons (and their
// messages and check states), edits, statics, trackbar scroll codes, the
// common NM_* codes and the header control's.
#pragma once

#include <win32/WinTypes.h>

// Button notifications (high word of WM_COMMAND's wParam) and messages.
#define BN_CLICKED 0u
#define BN_DOUBLECLICKED 5u
#define BM_GETCHECK 0x00F0u
#define BM_SETCHECK 0x00F1u
#define BM_CLICK 0x00F5u
#define BST_UNCHECKED 0x0u
#define BST_CHECKED 0x1u
#define BST_INDETERMINATE 0x2u

// Edit notifications.
#define EN_SETFOCUS 0x0100u
#define EN_KILLFOCUS 0x0200u
#define EN_CHANGE 0x0300u
#define EN_UPDATE 0x0400u
#define EN_MAXTEXT 0x0501u

// Static notifications (SS_NOTIFY).
#define STN_CLICKED 0u
#define STN_DBLCLK 1u

// Trackbar scroll codes (low word of WM_HSCROLL/WM_VSCROLL's wParam).
#define TB_LINEUP 0u
#define TB_LINEDOWN 1u
#define TB_PAGEUP 2u
#define TB_PAGEDOWN 3u
#define TB_THUMBPOSITION 4u
#define TB_THUMBTRACK 5u
#define TB_TOP 6u
#define TB_BOTTOM 7u
#define TB_ENDTRACK 8u

// Common control notifications (NMHDR::code).
#define NM_FIRST 0u
#define NM_CLICK (NM_FIRST - 2u)
#define NM_DBLCLK (NM_FIRST - 3u)
#define NM_RETURN (NM_FIRST - 4u)
#define NM_RCLICK (NM_FIRST - 5u)
#define NM_RDBLCLK (NM_FIRST - 6u)
#define NM_SETFOCUS (NM_FIRST - 7u)
#define NM_KILLFOCUS (NM_FIRST - 8u)
#define NM_CUSTOMDRAW (NM_FIRST - 12u)

// The header of every WM_NOTIFY record.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;

// Header control notifications.
#define HDN_FIRST (0u - 300u)
#define HDN_ITEMCLICKA (HDN_FIRST - 2u)
#define HDN_ITEMCLICK HDN_ITEMCLICKA

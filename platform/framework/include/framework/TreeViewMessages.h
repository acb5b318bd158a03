// The tree view's notifications, item handles, masks, states and records,
// with the numbers and layouts of the target system.
#pragma once

#include <framework/ControlNotifications.h>
#include <win32/WinTypes.h>

// Notification codes count down from here in unsigned arithmetic, which wraps: TVN_FIRST is
// 0xFFFFFE70 and TVN_SELCHANGED, two lower, is 0xFFFFFE6E. Compare them as 32-bit unsigned values;
// widened to a signed 64-bit type they are large positive numbers, not -402.
#define TVN_FIRST (0u - 400u)
#define TVN_SELCHANGINGA (TVN_FIRST - 1u)
#define TVN_SELCHANGEDA (TVN_FIRST - 2u)
#define TVN_GETDISPINFOA (TVN_FIRST - 3u)
#define TVN_ITEMEXPANDINGA (TVN_FIRST - 5u)
#define TVN_ITEMEXPANDEDA (TVN_FIRST - 6u)
#define TVN_DELETEITEMA (TVN_FIRST - 9u)
#define TVN_BEGINLABELEDITA (TVN_FIRST - 10u)
#define TVN_ENDLABELEDITA (TVN_FIRST - 11u)
#define TVN_KEYDOWN (TVN_FIRST - 12u)
#define TVN_ITEMCHANGINGA (TVN_FIRST - 16u)
#define TVN_ITEMCHANGEDA (TVN_FIRST - 18u)
#define TVN_SELCHANGING TVN_SELCHANGINGA
#define TVN_SELCHANGED TVN_SELCHANGEDA
#define TVN_GETDISPINFO TVN_GETDISPINFOA
#define TVN_ITEMEXPANDING TVN_ITEMEXPANDINGA
#define TVN_ITEMEXPANDED TVN_ITEMEXPANDEDA
#define TVN_DELETEITEM TVN_DELETEITEMA
#define TVN_BEGINLABELEDIT TVN_BEGINLABELEDITA
#define TVN_ENDLABELEDIT TVN_ENDLABELEDITA
#define TVN_ITEMCHANGING TVN_ITEMCHANGINGA
#define TVN_ITEMCHANGED TVN_ITEMCHANGEDA

// Special item handles.
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(-0x10000)))
// The negative constant is sign-extended to pointer width, giving 0xFFFFFFFFFFFF0001 with 64-bit
// pointers. These markers name no item record, so they may be compared but not dereferenced.
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(-0x0FFFD)))

// TVITEM masks.
#define TVIF_TEXT 0x0001u
#define TVIF_IMAGE 0x0002u
#define TVIF_PARAM 0x0004u
#define TVIF_STATE 0x0008u
#define TVIF_HANDLE 0x0010u
#define TVIF_SELECTEDIMAGE 0x0020u
#define TVIF_CHILDREN 0x0040u

// TVITEM::cChildren: the parent is asked (taken as "has children" here).
#define I_CHILDRENCALLBACK (-1)

// Item states.
#define TVIS_SELECTED 0x0002u
#define TVIS_CUT 0x0004u
#define TVIS_DROPHILITED 0x0008u
#define TVIS_BOLD 0x0010u
#define TVIS_EXPANDED 0x0020u
#define TVIS_EXPANDEDONCE 0x0040u
// The state image index sits in bits 12 to 15, so it ranges from 0 to 15: an unchecked box (1) is
// 0x1000 and a checked one (2) is 0x2000.
#define TVIS_STATEIMAGEMASK 0xF000u

// GetNextItem relations.
#define TVGN_ROOT 0x0000u
#define TVGN_NEXT 0x0001u
#define TVGN_PREVIOUS 0x0002u
#define TVGN_PARENT 0x0003u
#define TVGN_CHILD 0x0004u
#define TVGN_FIRSTVISIBLE 0x0005u
#define TVGN_NEXTVISIBLE 0x0006u
#define TVGN_PREVIOUSVISIBLE 0x0007u
#define TVGN_DROPHILITE 0x0008u
#define TVGN_CARET 0x0009u
#define TVGN_LASTVISIBLE 0x000Au

// Expand actions.
#define TVE_COLLAPSE 0x0001u
#define TVE_EXPAND 0x0002u
// Equals TVE_COLLAPSE | TVE_EXPAND, so compare the codes for equality; a bit test for TVE_EXPAND
// would also match a toggle.
#define TVE_TOGGLE 0x0003u

// Image list kinds of a tree.
#define TVSIL_NORMAL 0
#define TVSIL_STATE 2

// Why the selection changed (NMTREEVIEW::action).
#define TVC_UNKNOWN 0x0000u
#define TVC_BYMOUSE 0x0001u
#define TVC_BYKEYBOARD 0x0002u

struct TVITEMA {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    // Limits which bits of state count: state 0x2000 with stateMask 0xF000 checks the box and
    // leaves TVIS_BOLD as it was.
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
};
using TVITEM = TVITEMA;
using LPTVITEM = TVITEM*;

struct TVINSERTSTRUCTA {
    HTREEITEM hParent;
    HTREEITEM hInsertAfter;
    TVITEMA item;
};
using TVINSERTSTRUCT = TVINSERTSTRUCTA;

struct NMTREEVIEWA {
    // Must stay the first member, since a WM_NOTIFY handler receives a pointer to the header and
    // casts it to the full record.
    NMHDR hdr;
    // Read it only after hdr.code, because the value sets overlap: 1 is TVC_BYMOUSE in a selection
    // notification but TVE_COLLAPSE in an expansion one.
    UINT action;
    TVITEMA itemOld;
    TVITEMA itemNew;
    POINT ptDrag;
};
using NMTREEVIEW = NMTREEVIEWA;
using LPNMTREEVIEW = NMTREEVIEW*;

struct NMTVDISPINFOA {
    NMHDR hdr;
    TVITEMA item;
};
using NMTVDISPINFO = NMTVDISPINFOA;

struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey;
    UINT flags;
};

// TVN_ITEMCHANGING / TVN_ITEMCHANGED: an item's state changed (its check box).
struct NMTVITEMCHANGE {
    NMHDR hdr;
    UINT uChanged; // TVIF_STATE
    HTREEITEM hItem;
    // Checking a box takes the state image bits from 0x1000 in uStateOld to 0x2000 here; mask with
    // TVIS_STATEIMAGEMASK before comparing, as other state bits may be set.
    UINT uStateNew;
    UINT uStateOld;
    LPARAM lParam;
};

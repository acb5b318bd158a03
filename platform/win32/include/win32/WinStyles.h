// Window and control style bits, with the values of the target system, so that
// dialog templates written for it keep their meaning. The resource compiler
// knows these names; the dialog framework interprets the bits.
#pragma once

#include <win32/WinTypes.h>

// Window styles.
#define WS_OVERLAPPED 0x00000000u
#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_MINIMIZE 0x20000000u
#define WS_VISIBLE 0x10000000u
#define WS_DISABLED 0x08000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WS_MAXIMIZE 0x01000000u
// Equals WS_BORDER | WS_DLGFRAME (0x00800000 | 0x00400000 = 0x00C00000). Code that looks for a
// caption must compare both bits with the whole value, because a plain nonzero test also accepts a
// window that has only a border.
#define WS_CAPTION 0x00C00000u
#define WS_BORDER 0x00800000u
#define WS_DLGFRAME 0x00400000u
#define WS_VSCROLL 0x00200000u
#define WS_HSCROLL 0x00100000u
#define WS_SYSMENU 0x00080000u
#define WS_THICKFRAME 0x00040000u
// Shares 0x00020000 with WS_MINIMIZEBOX, as WS_TABSTOP shares 0x00010000 with WS_MAXIMIZEBOX. The
// bits mean group and tab stop on a control in a dialog, and caption buttons on a framed window,
// so the kind of window has to be known before they are read.
#define WS_GROUP 0x00020000u
#define WS_TABSTOP 0x00010000u
#define WS_MINIMIZEBOX 0x00020000u
#define WS_MAXIMIZEBOX 0x00010000u

// The extended styles are a separate word from the styles above and reuse the same values:
// 0x00010000 is WS_EX_CONTROLPARENT here but WS_TABSTOP there. The two sets must not be combined
// into one value.
#define WS_EX_DLGMODALFRAME 0x00000001u
#define WS_EX_TRANSPARENT 0x00000020u
#define WS_EX_CLIENTEDGE 0x00000200u
#define WS_EX_STATICEDGE 0x00020000u
#define WS_EX_CONTROLPARENT 0x00010000u
#define WS_EX_APPWINDOW 0x00040000u

// Dialog styles.
#define DS_SETFONT 0x40u
#define DS_MODALFRAME 0x80u
#define DS_3DLOOK 0x0004u
#define DS_FIXEDSYS 0x0008u
#define DS_CONTROL 0x0400u
#define DS_CENTER 0x0800u
// Works out to 0x48. Both bits must be present to count as the shell font; DS_SETFONT alone is an
// ordinary template font.
#define DS_SHELLFONT (DS_SETFONT | DS_FIXEDSYS)

// Button styles (the low four bits are the kind).
#define BS_PUSHBUTTON 0x0u
#define BS_DEFPUSHBUTTON 0x1u
#define BS_CHECKBOX 0x2u
#define BS_AUTOCHECKBOX 0x3u
#define BS_RADIOBUTTON 0x4u
#define BS_3STATE 0x5u
#define BS_AUTO3STATE 0x6u
#define BS_GROUPBOX 0x7u
#define BS_AUTORADIOBUTTON 0x9u
// The kinds are numbers, not flags: BS_AUTOCHECKBOX (3) contains the bits of BS_DEFPUSHBUTTON (1)
// and BS_CHECKBOX (2). Mask the style first, then compare for equality.
#define BS_TYPEMASK 0xFu
#define BS_LEFTTEXT 0x20u
#define BS_MULTILINE 0x2000u
#define BS_FLAT 0x8000u

// Edit styles.
#define ES_LEFT 0x0u
#define ES_CENTER 0x1u
#define ES_RIGHT 0x2u
#define ES_MULTILINE 0x4u
#define ES_UPPERCASE 0x8u
#define ES_LOWERCASE 0x10u
#define ES_PASSWORD 0x20u
#define ES_AUTOVSCROLL 0x40u
#define ES_AUTOHSCROLL 0x80u
#define ES_NOHIDESEL 0x100u
#define ES_READONLY 0x800u
#define ES_WANTRETURN 0x1000u
#define ES_NUMBER 0x2000u

// Static styles.
#define SS_LEFT 0x0u
#define SS_CENTER 0x1u
#define SS_RIGHT 0x2u
#define SS_ICON 0x3u
#define SS_BLACKRECT 0x4u
#define SS_GRAYRECT 0x5u
#define SS_WHITERECT 0x6u
#define SS_BLACKFRAME 0x7u
#define SS_GRAYFRAME 0x8u
#define SS_WHITEFRAME 0x9u
#define SS_LEFTNOWORDWRAP 0xCu
#define SS_BITMAP 0xEu
#define SS_ETCHEDHORZ 0x10u
#define SS_ETCHEDVERT 0x11u
#define SS_ETCHEDFRAME 0x12u
// Five bits wide, because the etched kinds start at 0x10; a four-bit mask would turn SS_ETCHEDHORZ
// into SS_LEFT.
#define SS_TYPEMASK 0x1Fu
#define SS_NOPREFIX 0x80u
#define SS_NOTIFY 0x100u
#define SS_CENTERIMAGE 0x200u
#define SS_SUNKEN 0x1000u
#define SS_ENDELLIPSIS 0x4000u
#define SS_PATHELLIPSIS 0x8000u
#define SS_WORDELLIPSIS 0xC000u
// The ellipsis kinds form a two-bit field: SS_WORDELLIPSIS is the end and path values together, so
// compare the masked value instead of testing single bits.
#define SS_ELLIPSISMASK 0xC000u

// List-view styles.
#define LVS_ICON 0x0u
#define LVS_REPORT 0x1u
#define LVS_SMALLICON 0x2u
#define LVS_LIST 0x3u
#define LVS_TYPEMASK 0x3u
#define LVS_SINGLESEL 0x4u
#define LVS_SHOWSELALWAYS 0x8u
#define LVS_SORTASCENDING 0x10u
#define LVS_SORTDESCENDING 0x20u
#define LVS_SHAREIMAGELISTS 0x40u
#define LVS_NOLABELWRAP 0x80u
#define LVS_AUTOARRANGE 0x100u
#define LVS_EDITLABELS 0x200u
#define LVS_NOSCROLL 0x2000u
#define LVS_NOCOLUMNHEADER 0x4000u
#define LVS_NOSORTHEADER 0x8000u

#define LVS_EX_GRIDLINES 0x1u
#define LVS_EX_SUBITEMIMAGES 0x2u
#define LVS_EX_CHECKBOXES 0x4u
#define LVS_EX_TRACKSELECT 0x8u
#define LVS_EX_HEADERDRAGDROP 0x10u
#define LVS_EX_FULLROWSELECT 0x20u

// Tree-view styles.
#define TVS_HASBUTTONS 0x1u
#define TVS_HASLINES 0x2u
#define TVS_LINESATROOT 0x4u
#define TVS_EDITLABELS 0x8u
#define TVS_DISABLEDRAGDROP 0x10u
#define TVS_SHOWSELALWAYS 0x20u
#define TVS_TRACKSELECT 0x200u
#define TVS_FULLROWSELECT 0x1000u
#define TVS_CHECKBOXES 0x100u

// Trackbar styles.
#define TBS_AUTOTICKS 0x1u
#define TBS_VERT 0x2u
// Zero, like TBS_BOTTOM, so it can only be recognised by the absence of TBS_VERT.
#define TBS_HORZ 0x0u
#define TBS_TOP 0x4u
#define TBS_BOTTOM 0x0u
#define TBS_BOTH 0x8u
#define TBS_NOTICKS 0x10u

// Window class names that templates use for controls.
#define WC_BUTTONA "Button"
#define WC_EDITA "Edit"
#define WC_STATICA "Static"
#define WC_LISTVIEWA "SysListView32"
#define WC_TREEVIEWA "SysTreeView32"
#define TRACKBAR_CLASSA "msctls_trackbar32"

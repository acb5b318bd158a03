// The maker's UI library: initialisation, the language module, image lists,
// skins, messages and help, plus the classes in the headers beside this one
// (CTarvoDlg, CCfgTab, CSkinListCtrl, CStatic3d) and the confirmation table
// g_uiConfirm (Confirm.h).
//
// On this system:
//  - usiInitLibrary makes the Qt application object when the front end has
//    none, and usiFreeLibrary deletes it again (only the one it made).
//  - The language module is "<program folder>/Lang/<id>/Lang.dll" for the
//    profile's Languages / Engine (default 1033); when that one is missing or
//    broken, English (1033) is loaded instead.
//  - A skin is a Qt style sheet "<program folder>/Skins/<name>.qss" chosen by
//    the profile's UserInterface / Skin (empty or absent: no skin). Its six
//    colours stand in a header comment of the sheet (see docs/ui.md).
//  - Help is the language's "Help/Help.chm", a small text format of topics
//    (docs/ui.md), shown in one modeless help window of this library.
//
// Everything here runs on the UI thread.
#pragma once

#include <win32/WinTypes.h>

class CImageList;

// Kinds of usiErrorMessage / usiMessage: the icon of the box.
#define USI_KIND_ERROR 1u
#define USI_KIND_WARNING 2u
#define USI_KIND_INFO 3u

// Number of images in each of the two image lists (indexes 0 to 95).
#define USI_IMAGE_COUNT 96

// Reference counted: the first call does the work, every call must be paired
// with usiFreeLibrary. 0 on success, else the code of the failed language
// module load (the library is then not initialised).
DWORD usiInitLibrary(DWORD dwFlags);
// Releases one initialisation; the last one frees the language module, the
// image lists, the help window and the Qt application object if this library
// made it. 0, or 0x7FFF0011 when the library was not initialised.
DWORD usiFreeLibrary();
// The language resource module (null while not initialised).
HINSTANCE usiGetLang();

// Image list 0 (16x16: tree and list icons) or 1 (32x32: caption icons), with
// the same indexes; null for another number or while not initialised. The
// lists belong to the library.
CImageList* usiGetImageList(int nList);

// Applies the active skin's style sheet to the window (dwFlags 0). FALSE when
// no skin is active or the window is gone.
BOOL usiApplySkin(HWND hWnd, DWORD dwFlags);
// Non-zero while a skin is active.
BOOL usiGetSkin();
// The six colours of the active skin: list text, list background, selected
// text, selected background, caption gradient start and end. FALSE (outputs
// untouched) when no skin is active. Any output may be null.
BOOL usiLoadCurrentSkinColors(COLORREF* pclr1, COLORREF* pclr2, COLORREF* pclr3, COLORREF* pclr4,
                              COLORREF* pclr5, COLORREF* pclr6);

// Sets the list-view extended styles (LVS_EX_*) of a list window; FALSE when
// hList is not a list view.
BOOL usiExtendedStyles(HWND hList, DWORD dwStyles);

// A modal message box owned by hParent: the text of string nStringID, then
// "Error code <code>: <meaning>" (the meaning where the system knows the
// code), then pszExtra when not empty. nKind: USI_KIND_*. nFlags: -1 (the
// default); reserved. Returns the button pressed (IDOK).
int usiErrorMessage(UINT nKind, DWORD dwCode, UINT nStringID, LPCSTR pszExtra, HWND hParent,
                    int nFlags);
// A modal message box owned by hParent showing pszText.
int usiMessage(UINT nKind, LPCSTR pszText, HWND hParent, int nFlags);

// Opens the help of the current language on the topic in the library's help
// window (made once, then re-used and brought to the front). A topic that the
// help file lacks shows string IDS_UI_NOTOPIC. FALSE when the help file cannot be read
// (the window then says so).
BOOL usiHelp(DWORD dwTopic, HWND hWnd);

// The maker's task library, kivTask: the scan-area browser.
//
// On this system:
//  - The browser is a modal dialog of the UI library (template
//    IDD_TASK_SCANAREAS of the language module, task/TaskResources.h) with a
//    tree of the file system: the root folder "/", the user's home folder and
//    the mounted removable media (mount points below /media and /run/media).
//    Folders are read when they are opened, on a thread of their own, and
//    shown in batches, so a folder of many thousand entries does not hold the
//    dialog up. Names that start with "." are shown only while "Show hidden
//    folders and files" is checked. Every folder and file has a check box.
//  - Paths use "/"; a folder's path has no "/" at its end, except the root
//    folder's, which is "/".
//
// Everything here runs on the UI thread, with the UI library initialised.
#pragma once

#include <win32/WinTypes.h>

extern "C" {

// The result of a browser that the user closed without OK (Cancel, Escape,
// the close box): the same number as the plug-in's "cancelled".
#define TSK_E_CANCELLED 42011u

// One picked area. The text is stored in the node itself, zero-terminated, in
// the process's code page; szArea runs on past its declared size.
struct TSK_AREA {
    TSK_AREA* pNext; // null at the end of the list
    char szArea[1];
};

// Shows the browser owned by hWndOwner (may be null). OK: returns 0 and sets
// *ppAreas to the checked folders and files in tree order (roots in the order
// above, each folder before its contents, entries by name, folders first),
// each path once, or to null when nothing was checked. Cancel: returns
// TSK_E_CANCELLED, *ppAreas null. Failures: 87 for a null ppAreas, 8 when
// memory runs out, 126 when the UI library has no language module, or the
// code of the dialog that could not be made (its template missing: 1814);
// *ppAreas is then null.
DWORD tskBrowseForScanAreas(HWND hWndOwner, TSK_AREA** ppAreas);

// Releases a list of tskBrowseForScanAreas and sets *ppAreas to null. 0, or 87
// for a null ppAreas.
DWORD tskFreeAreas(TSK_AREA** ppAreas);
}

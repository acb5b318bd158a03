// The maker's task library, kivTask: the set of recipients of an alert and
// the scan-area browser.
//
// The alert set. A caller starts with a null set handle and hands entries of
// the recipient list format to tskAddNetAlert one at a time: "TYPE:RECIPIENT"
// with TYPE one of WINPOPUP, MAPI, SMTP, PRNT, ICQ, Messenger, or the MAPI
// login entry "MAPIPROFILE:profile&stored password". The first accepted entry
// makes the set; basNetAlert (base/kivBase.h) sends to it; tskFreeNetAlert
// releases it.
//
// As on the target system every recipient entry adds one recipient, in the
// order given, and a later MAPI login entry replaces an earlier one. On this
// system each entry is checked for its type (basCheckAlertRecipient in
// base/NetAlert.h: a mail address for SMTP and MAPI, a print queue for PRNT,
// a computer name for WINPOPUP) and refused with a code that says why;
// ICQ and Messenger entries are refused with NETALERT_E_NOT_SUPPORTED, since
// those networks no longer exist.
//
// Differences on purpose: the type keyword must be whole (in any letter case);
// the shortened keywords that the recipient list reader accepts ("M:", "P:")
// are not, since every writer of entries writes them whole. The login entry is
// kept with its password in the stored form; the local mail system needs no
// login, so it is not used for delivery.
//
// The scan-area browser. On this system:
//  - The browser is a modal dialog of the UI library (template
//    IDD_TASK_SCANAREAS of the language module, task/TaskResource.h) with a
//    tree of the file system: the root folder "/", the user's home folder and
//    the mounted removable media (mount points below /media and /run/media).
//    Folders are read when they are opened, on a thread of their own, and
//    shown in batches, so a folder of many thousand entries does not hold the
//    dialog up. Names that start with "." are shown only while "Show hidden
//    folders and files" is checked. Every folder and file has a check box.
//  - Paths use "/"; a folder's path has no "/" at its end, except the root
//    folder's, which is "/".
//  - Everything runs on the UI thread, with the UI library initialised.
#pragma once

#include <base/NetAlert.h>
#include <win32/WinTypes.h>

extern "C" {

// ---- The alert set

// Adds the recipient or the MAPI login of one entry to *set, making the set
// when *set is null. 0; NETALERT_E_BAD_ENTRY (no ":", an unknown type),
// NETALERT_E_BAD_ADDRESS, NETALERT_E_BAD_QUEUE, NETALERT_E_BAD_HOST,
// NETALERT_E_NOT_SUPPORTED, NETALERT_E_BAD_LOGIN (no "&" or an empty profile
// name); 87 for a null entry or pointer; 8 when memory runs out. A refused
// entry leaves the set as it was (null stays null).
DWORD tskAddNetAlert(LPCSTR entry, HNETALERT* set);

// Releases *set and sets it to null; nothing for a null pointer or set.
void tskFreeNetAlert(HNETALERT* set);

// ---- The scan-area browser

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

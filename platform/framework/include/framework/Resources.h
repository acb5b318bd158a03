// Loading strings, icons and menus from the current resource module
// (AfxGetResourceHandle(): the language module for the plug-in).
//
// An HICON names a framework icon record that holds the image; icons made by
// the framework are freed with DestroyIcon. Menus are loaded through CMenu.
#pragma once

#include <win32/WinTypes.h>

#include <string>

// The string with that ID; FALSE and an empty text when the module has none.
BOOL AfxLoadString(UINT nID, std::string& rString);
// Same from an explicit module; copies at most nMaxBuf - 1 bytes and a
// terminator, returns the length copied (0 when absent).
int AfxLoadString(UINT nID, LPSTR lpszBuf, UINT nMaxBuf);
std::string AfxLoadStringOrEmpty(UINT nID);

// An icon resource of the current resource module, or null (last error set).
HICON AfxLoadIcon(UINT nIDResource);
// An icon resource of the given module, or null (last error set).
HICON LoadIconFromModule(HMODULE hModule, UINT nIDResource);
// Frees an icon made by the framework. FALSE for an unknown handle.
BOOL DestroyIcon(HICON hIcon);
// A second handle with the same image, to be freed separately.
HICON CopyIcon(HICON hIcon);

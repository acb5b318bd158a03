// Message boxes, modal and owned by the active window as on the target system.
// The MB_ type gives buttons, icon and default button; the result is the ID of
// the button pressed (IDOK, IDCANCEL, IDYES, ...). Closing the box with Escape
// or its close box gives IDCANCEL where the box has a Cancel button, else the
// single button's ID (IDOK for MB_OK). The owner is disabled while the box
// runs. Automation finds the box and presses its buttons.
#pragma once

#include <win32/WinTypes.h>

// Caption: the application object's name, else the Qt application's name.
int AfxMessageBox(LPCSTR lpszText, UINT nType = 0, UINT nIDHelp = 0);
// The text of string nIDPrompt of the current resource module.
int AfxMessageBox(UINT nIDPrompt, UINT nType = 0, UINT nIDHelp = static_cast<UINT>(-1));
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

// The window system as the layers below the dialog framework see it.
//
// On the target system window messages belong to the operating system: any
// library that is handed a window handle can send that window a message. Here
// the windows are records of the dialog framework, which sits above this
// layer, so the framework registers its message delivery when it is loaded.
// A library that may not depend on the framework (the base library) sends
// through Win32SendWindowMessage and so reaches a window it is given, its
// message map and its default handling, exactly as a SendMessage of the
// framework would.
#pragma once

#include <win32/WinTypes.h>

// Private message of the framework's edit controls: switches file-name
// completion on or off. wParam: the completion flags (0 switches it off, 0x1
// completes file and folder names); lParam: the address of a DWORD that the
// edit control sets to 0, or to the code of its failure. A window that does
// not know the message leaves the DWORD as the sender set it.
#define EM_SETFILECOMPLETION 0x1310u
#define FILECOMPLETION_FILESYSTEM 0x1u

using WIN32_SENDMESSAGEPROC = LRESULT (*)(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
using WIN32_ISWINDOWPROC = BOOL (*)(HWND hWnd);

// Registers the window system (the framework does it once while it loads);
// null procedures unregister it.
void Win32RegisterWindowSystem(WIN32_SENDMESSAGEPROC pfnSend, WIN32_ISWINDOWPROC pfnIsWindow);

// Sends the message to the window and stores the window's answer in
// *pResult (may be null). FALSE, with the last error ERROR_INVALID_WINDOW_HANDLE,
// when no window system is loaded or hWnd names no window.
BOOL Win32SendWindowMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                            LRESULT* pResult);

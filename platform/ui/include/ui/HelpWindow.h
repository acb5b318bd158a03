// The help window of the UI library, for automation (the host's scripts and
// the tests): what the user sees in it, and closing it.
//
// usiHelp shows one modeless help window; it is re-used for every topic and
// brought to the front. It belongs to the top-level window it was opened
// from, so that it stays usable while that dialog is modal, and it goes away
// with that window (or with usiFreeLibrary). The readers may be called from
// any thread (a script driver, say): they read what the window showed last.
// CloseHelpWindow from another thread waits for the UI thread to close it.
#pragma once

#include <win32/WinTypes.h>

#include <string>

namespace ui {

// True while the help window is shown (false once the user closed it).
bool HelpWindowVisible();
// The topic shown (the ID given to usiHelp), 0 when there is no window (it
// stays while the window is only hidden).
DWORD HelpWindowTopic();
// The window's title ("Help - <topic title>").
std::string HelpWindowTitle();
// The text shown, without markup.
std::string HelpWindowText();
// How many help windows were made in this process (it does not grow while
// the window is re-used).
int HelpWindowCreateCount();
// Closes and frees the help window, if any.
void CloseHelpWindow();

} // namespace ui

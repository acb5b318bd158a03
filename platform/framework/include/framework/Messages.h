// Window messages, notification codes and the records that come with them,
// with the numbers of the target system, so that code written for it keeps
// its meaning. The dialog framework sends these; message maps match them.
// This header brings them all; each group has a header of its own.
#pragma once

#include <framework/ControlNotifications.h>
#include <framework/FileDialogFlags.h>
#include <framework/ImageListFlags.h>
#include <framework/ListViewMessages.h>
#include <framework/MenuFlags.h>
#include <framework/MessageBoxFlags.h>
#include <framework/TreeViewMessages.h>
#include <framework/VirtualKeys.h>
#include <framework/WindowMessages.h>
#include <win32/WinError.h>
#include <win32/WinStyles.h>
#include <win32/WinTypes.h>

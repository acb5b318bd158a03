// Everything of the dialog framework at once.
#pragma once

#include <framework/Button.h>
#include <framework/CmdTarget.h>
#include <framework/Dialog.h>
#include <framework/Edit.h>
#include <framework/Exceptions.h>
#include <framework/FileDialog.h>
#include <framework/Menu.h>
#include <framework/MessageBox.h>
#include <framework/Messages.h>
#include <framework/ModuleState.h>
#include <framework/Object.h>
#include <framework/Resources.h>
#include <framework/SliderCtrl.h>
#include <framework/Static.h>
#include <framework/WaitCursor.h>
#include <framework/WinApp.h>
#include <framework/Wnd.h>
#if __has_include(<framework/ImageList.h>)
#include <framework/ImageList.h>
#endif
#if __has_include(<framework/HeaderCtrl.h>)
#include <framework/HeaderCtrl.h>
#endif
#if __has_include(<framework/ListCtrl.h>)
#include <framework/ListCtrl.h>
#endif
#if __has_include(<framework/TreeCtrl.h>)
#include <framework/TreeCtrl.h>
#endif

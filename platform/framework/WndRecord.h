// The framework's record of one window: what a window handle names.
#pragma once

#include <framework/ControlClass.h>
#include <framework/ModuleState.h>
#include <framework/Wnd.h>

#include <QtCore/QPointer>
#include <QtCore/QSize>
#include <QtGui/QFont>
#include <QtWidgets/QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QTimer;
namespace res {
struct DialogTemplate;
}

struct CWndRecord {
    HWND hWnd = nullptr;
    QPointer<QWidget> widget;
    // The widget the window table finds this record by (it may be gone).
    const QWidget* keyWidget = nullptr;
    // The caller's object (Attach, SubclassWindow, Create), else null.
    CWnd* pWnd = nullptr;
    // The framework's object of the window's class, for FromHandle.
    std::unique_ptr<CWnd> pDefault;
    // The class behaviour of a control; null for dialogs.
    std::unique_ptr<CControlImpl> impl;
    HWND hParent = nullptr; // the parent of a child window
    HWND hOwner = nullptr;  // the owner of a top-level window
    // In creation (template) order unless SetWindowPos moved one: the order
    // of the Tab key and of radio groups, as on the target system.
    std::vector<HWND> children;
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string className;
    std::string text; // the window text as set, "&" included
    bool isDialog = false;
    // The attached object made the window, so it destroys it when it dies.
    bool createdByObject = false;
    bool destroying = false;
    bool inDestroy = false;
    bool defaultDestroyDone = false;
    // A front end's own widget (FrontEndWindow.h): the framework never frees
    // it, and only cuts its own connection to it.
    bool foreign = false;
    QMetaObject::Connection foreignDestroyed;
    HICON iconSmall = nullptr;
    HICON iconBig = nullptr;
    // Dialogs: the font and its base units.
    QFont font;
    int baseX = 0;
    int baseY = 0;
    QSize lastClientSize{-1, -1};
    std::map<UINT_PTR, QTimer*> timers;
    AFX_MODULE_STATE* moduleState = nullptr;
    const res::DialogTemplate* pTemplate = nullptr;
    // Runs first when the window is destroyed (a modal dialog ends its loop).
    std::function<void()> onDestroy;

    // The object messages go to.
    CWnd* Target() const { return pWnd != nullptr ? pWnd : pDefault.get(); }
};

// The framework's window machinery behind CWnd: making records for widgets,
// sending messages through the objects, destroying windows, and the event
// filter that turns Qt input into the messages the target system sends.
#pragma once

#include "WndRecord.h"

#include <framework/ControlClass.h>

class CWndCore {
public:
    // A record for a widget: the default object from objectFactory (a plain
    // CWnd when empty), a place in the parent's children, the input filter,
    // and clean-up when Qt deletes the widget by itself.
    // The widget may be null and bound later with BindWidget.
    static CWndRecord* MakeRecord(QWidget* widget, HWND hParent, const std::string& className,
                                  DWORD style, int id, const ControlObjectFactory& objectFactory);
    static void BindWidget(CWndRecord* r, QWidget* widget);
    // Sends a message through the window's object, in its module context.
    static LRESULT Dispatch(CWndRecord* r, UINT message, WPARAM wParam, LPARAM lParam);
    // The UI thread's Send; from other threads the caller waits.
    static LRESULT Send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    static BOOL Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    static bool Destroy(HWND hWnd);
    // Sends WM_SIZE when the client size differs from the one last reported.
    static void NotifySizeIfChanged(CWndRecord* r);
    static bool OnUiThread();
    // Frees a widget now, or when the outermost user-input scope ends.
    static void FreeWidget(QWidget* widget);
    static void EnterInput();
    static void LeaveInput();
    // The modifiers of the input being handled.
    static Qt::KeyboardModifiers CurrentModifiers();
    static Qt::MouseButtons CurrentButtons();
    // Screen position of the input being delivered (GetMessagePos).
    static QPoint CurrentInputPos();
    static void InstallAppFilter();
    // Window text of a record (control text, or a top-level title).
    static std::string GetText(CWndRecord* r);
    static void SetText(CWndRecord* r, const std::string& text);
    // Children in creation order, searched for a control ID: direct
    // children first, then the children of child dialogs.
    static CWndRecord* FindChild(CWndRecord* r, int id, bool visibleDialogsOnly);
};

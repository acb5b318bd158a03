// The framework's Qt side, for the libraries that add controls and looks over
// it (the tree and list controls, the UI library, the toolkit). The plug-in
// does not use this header.
#pragma once

#include <framework/ControlClass.h>
#include <framework/Messages.h>

#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtGui/QFont>
#include <QtGui/QIcon>

#include <string>
#include <string_view>

class QWidget;
class CControlImpl;

// The widget of a window, or null for a handle that names no live window.
QWidget* AfxGetWidget(HWND hWnd);
// The window whose widget is exactly w, or null.
HWND AfxGetHwnd(const QWidget* w);
// The window of w or of its nearest ancestor that has one, or null.
HWND AfxFindHwnd(const QWidget* w);
// The class behaviour of a control window, or null (dialogs have none).
CControlImpl* AfxGetControlImpl(HWND hWnd);

// Gives an existing widget (an in-place editor, a widget made by a control)
// a window record as a child of hParent, with a control ID and a class name
// whose object factory makes the object FromHandle returns ("Edit" gives a
// CEdit). The record goes away when the widget is destroyed. Returns the
// handle.
HWND AfxAttachWidget(QWidget* w, HWND hParent, int nID, const std::string& className,
                     DWORD dwStyle = WS_CHILD | WS_VISIBLE);

// Sends WM_COMMAND (nCode, the control's ID, its handle) to the control's
// parent and returns the result.
LRESULT AfxCommandParent(HWND hCtl, UINT nCode);
// Fills pnm's header (hwndFrom, idFrom, code) and sends WM_NOTIFY to the
// control's parent; returns the handler's result (0 when none).
LRESULT AfxNotifyParent(HWND hCtl, NMHDR* pnm, UINT code);

// Marks the handling of user input: windows destroyed meanwhile are freed when
// the outermost scope ends, so that a widget is never deleted under its own
// event handler.
class CUserInputScope {
public:
    CUserInputScope();
    ~CUserInputScope();
    CUserInputScope(const CUserInputScope&) = delete;
    CUserInputScope& operator=(const CUserInputScope&) = delete;
};

// User input as a person gives it (synthesised Qt events, delivered at once,
// inside a user-input scope): a left click (or double click) at a point of the
// widget (the middle when pos is null), a key press and release, and typing
// a text character by character.
void AfxSimulateClick(QWidget* w, QPoint pos = QPoint(), Qt::KeyboardModifiers modifiers = {},
                      bool bDoubleClick = false);
void AfxSimulateKey(QWidget* w, int qtKey, Qt::KeyboardModifiers modifiers = {});
void AfxSimulateText(QWidget* w, const QString& text);

// Narrow texts (process code page, UTF-8) to Qt and back.
QString AfxToQString(std::string_view text);
std::string AfxFromQString(const QString& text);
// "&File" -> "File"; "&&" -> "&".
QString AfxStripMnemonic(const QString& text);

// Icons: the image of a framework icon handle (null icon for an unknown
// handle), and a new handle for an image (freed with DestroyIcon).
QIcon AfxGetQIcon(HICON hIcon);
HICON AfxCreateIcon(const QIcon& icon);

// The font of a dialog (the template's, else the desktop's dialog font).
QFont AfxGetDialogFont(HWND hDlg);

// Key codes between Qt and the target system's virtual keys (0 / Qt::Key_unknown
// when there is no counterpart).
UINT AfxVirtualKeyFromQt(int qtKey);
int AfxQtKeyFromVirtualKey(UINT vk);

// Window classes of controls: what a template's class name ("Button",
// "SysListView32", a custom name of the UI library) turns into.
//
// A class is registered with a factory that makes, for each new control, a
// CControlImpl: the Qt widget, the notifications the control sends to its
// parent, its default message handling, and its automation. That object plays
// the part of the class's window procedure on the target system; it lives as
// long as the window and is owned by the window record. An optional object
// factory makes the CWnd-derived object (CButton, CTreeCtrl, ...) that
// CWnd::FromHandle returns for a control nobody has subclassed.
//
// Built in: "Button", "Edit", "Static", "msctls_trackbar32". The tree, list
// and header controls register "SysTreeView32", "SysListView32" and
// "SysHeader32" from their own files; the UI library and toolkit register
// theirs. Names are compared without letter case. Registration is meant for
// load time (static initialisers) or the UI thread.
//
// Notifications: a control sends its WM_COMMAND / WM_NOTIFY through
// AfxCommandParent / AfxNotifyParent (QtBridge.h), which also mark the time
// of the call as user-input handling, so that a window destroyed from a
// handler is freed only when the handler has returned.
#pragma once

#include <framework/AutoResult.h>
#include <framework/Messages.h>

#include <QtCore/QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class CWnd;
namespace res {
struct DialogItem;
}

// What a factory is given.
struct CControlCreateInfo {
    const res::DialogItem* pItem = nullptr; // template entry: class, text, id, styles
    HWND hWnd = nullptr;                    // the new control's handle (its record exists)
    HWND hParent = nullptr;                 // the dialog that holds it
    QWidget* pParentWidget = nullptr;       // the dialog's widget, the Qt parent
};

class CControlImpl : public QObject {
public:
    CControlImpl(HWND hWnd, QWidget* pWidget) : m_hWnd(hWnd), m_pWidget(pWidget) {}
    ~CControlImpl() override;

    HWND m_hWnd;
    QWidget* m_pWidget; // child of the parent dialog's widget; freed by the framework

    // Default handling of a message that no map handled; true when handled.
    virtual bool DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The window text. The default keeps the text the framework stored and
    // shows it on buttons, labels, line edits and group boxes.
    virtual std::string GetText() const;
    virtual void SetText(const std::string& text);
    // Style bits changed through ModifyStyle (WS_DISABLED and WS_VISIBLE are
    // already applied).
    virtual void OnStyleChanged(DWORD dwOldStyle, DWORD dwNewStyle);
    // The control that receives the keyboard focus (the widget, or an inner
    // widget).
    virtual QWidget* FocusWidget() const { return m_pWidget; }

    // ---- automation: what a user does and sees. The framework calls these on
    // the UI thread after checking that the control is visible and enabled.
    // Default click: a left click in the middle of the widget.
    virtual CAutoResult AutoClick();
    // Check state as the user sees it (BST_*); default fails.
    virtual CAutoResult AutoGetCheck(int& nCheck) const;
    // Trackbar and similar: move to a position as by the user.
    virtual CAutoResult AutoSetPos(int nPos);
    virtual CAutoResult AutoGetPos(int& nPos) const;

    // Item controls (tree and list views) override these; the defaults fail
    // with "control <id> has no items". List items are addressed by index.
    virtual CAutoResult AutoGetItemCount(int& count) const;
    virtual CAutoResult AutoGetItemText(int item, int subItem, std::string& text) const;
    // LVIS_* bits including the state-image bits.
    virtual CAutoResult AutoGetItemState(int item, UINT& state) const;
    // As a user does: a plain click on the first, ctrl-clicks on the others;
    // an empty list clears the selection (a ctrl-click on each selected item).
    virtual CAutoResult AutoSelectItems(const std::vector<int>& items);
    // A click (or double click) on an item; bStateImage clicks its check box.
    virtual CAutoResult AutoClickItem(int item, bool bDoubleClick, bool bStateImage);
    // Types the text into the open in-place label editor and ends the edit
    // with Enter (bCommit) or Escape.
    virtual CAutoResult AutoEditLabel(const std::string& text, bool bCommit);
    // Trees: items are addressed by the path of their texts from the top,
    // joined by "/" ("Alerts/user@host").
    virtual CAutoResult AutoGetTreeItems(std::vector<std::string>& paths) const;
    virtual CAutoResult AutoSelectTreeItem(const std::string& path);
    virtual CAutoResult AutoGetSelectedTreeItem(std::string& path) const;
    // TVIS_* bits of the item.
    virtual CAutoResult AutoGetTreeItemState(const std::string& path, UINT& state) const;
    // Expands or collapses as by a click on the item's button.
    virtual CAutoResult AutoExpandTreeItem(const std::string& path, bool bExpand);
    // Clicks the item's check box when its state differs from bChecked.
    virtual CAutoResult AutoCheckTreeItem(const std::string& path, bool bChecked);
    // The texts of the item's children, in their order.
    virtual CAutoResult AutoGetTreeChildren(const std::string& path,
                                            std::vector<std::string>& texts) const;

protected:
    // "control <id> <what>" for failure texts.
    CAutoResult NotSupported(const char* what) const;
};

using ControlClassFactory = std::function<std::unique_ptr<CControlImpl>(const CControlCreateInfo&)>;
using ControlObjectFactory = std::function<CWnd*()>;

// Registers (or replaces) a window class. Returns TRUE.
BOOL RegisterControlClass(const std::string& className, ControlClassFactory factory,
                          ControlObjectFactory objectFactory = {});
BOOL IsControlClassRegistered(const std::string& className);

// Automation: finding and driving the framework's windows as a user does.
//
// A test or the host's script runner finds what is open (the active modal
// dialog and its template ID, a message box, a popup menu, a file dialog),
// finds controls by ID in the active dialog or in its visible child dialog
// (the page shown), acts on them with synthesised mouse and key events, so
// that the same notification paths run as for a person, and reads what the
// user sees. Every step returns a result with a clear failure text
// ("control 1043 not found in dialog 1034", "expected checked, found
// unchecked").
//
// Threads: the usual set-up is a driver thread that calls these functions
// while the UI thread sits in DoModal's nested loop. Each step runs on the UI
// thread and the driver waits for it at most the time-out. Input is delivered
// after the step has checked its target and returned, so a click that opens a
// nested modal dialog does not block the driver, which then answers that
// dialog. Called on the UI thread itself, steps run directly and waits spin
// the event loop. Waits poll for their condition up to the time-out of the
// call (default: the object's, 10 s); nothing waits for a fixed time.
#pragma once

#include <framework/AutoResult.h>
#include <framework/Messages.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAutomation {
public:
    // Modifier keys for PressKey and item clicks.
    enum : UINT { kShift = 0x1, kControl = 0x2, kAlt = 0x4 };

    explicit CAutomation(int nTimeoutMs = 10000);

    // Time-out of every step that does not get one.
    int m_nTimeoutMs;

    // ---- what is open. A time-out of -1 means m_nTimeoutMs.
    // Waits until a framework dialog is the active modal window (the top of
    // the modal stack), with that template ID unless nTemplateID is 0.
    CAutoValue<HWND> WaitForDialog(int nTemplateID = 0, int nTimeoutMs = -1);
    // Waits until no dialog with that template ID (0: no modal window at all)
    // is open.
    CAutoResult WaitForDialogClosed(int nTemplateID = 0, int nTimeoutMs = -1);
    // Template ID of the active modal dialog.
    CAutoValue<int> GetDialogID();
    // Title of the active modal window (dialog, message box or file dialog).
    CAutoValue<std::string> GetTitle();
    // Waits until a message box is the active modal window; its text.
    CAutoValue<std::string> WaitForMessageBox(int nTimeoutMs = -1);
    // Presses the button with that result ID (IDOK, IDYES, ...).
    CAutoResult AnswerMessageBox(int nButtonID = IDOK);
    // Waits until a popup menu is open; the texts of its items ("" for
    // separators), without "&".
    CAutoValue<std::vector<std::string>> WaitForPopupMenu(int nTimeoutMs = -1);
    // Chooses the item with that command in the open popup menu (sub-menus
    // included), as a click.
    CAutoResult ChooseMenuCommand(UINT nCommandID);
    CAutoResult DismissPopupMenu();
    // Waits until a file dialog is open.
    CAutoResult WaitForFileDialog(int nTimeoutMs = -1);
    // Types the path into the file-name field and presses Open / Save.
    CAutoResult AnswerFileDialog(const std::string& path);
    CAutoResult CancelFileDialog();
    // Presses the close box of the active modal window.
    CAutoResult CloseActiveWindow();

    // ---- acting on controls of the active dialog (or its page shown).
    CAutoResult Click(int nID);
    CAutoResult DoubleClick(int nID);
    // Clicks the box when its state differs.
    CAutoResult SetCheck(int nID, bool bChecked);
    // Focuses the control, selects all its text and types text, character by
    // character, replacing it.
    CAutoResult Type(int nID, const std::string& text);
    // Key press and release with modifiers on the control (nID 0: on the
    // control that has the focus, or the list a control's popup shows, such
    // as its completion, which takes the keys while open). Virtual keys: VK_SPACE, VK_RETURN,
    // VK_ESCAPE, VK_INSERT, VK_DELETE, VK_TAB, VK_UP, VK_DOWN, letters 'A'...
    CAutoResult PressKey(int nID, UINT vk, UINT modifiers = 0);
    CAutoResult SetFocus(int nID);
    CAutoResult SetTrackbarPos(int nID, int nPos);
    // List views.
    CAutoResult SelectListItems(int nID, const std::vector<int>& items);
    CAutoResult ClearListSelection(int nID) { return SelectListItems(nID, {}); }
    CAutoResult ClickListItem(int nID, int item, bool bDoubleClick = false,
                              bool bStateImage = false);
    CAutoResult EditLabel(int nID, const std::string& text, bool bCommit = true);
    // Trees (items by the path of their texts, joined by "/").
    CAutoResult SelectTreeItem(int nID, const std::string& path);
    CAutoResult ExpandTreeItem(int nID, const std::string& path, bool bExpand = true);
    // Clicks the item's check box when its state differs (TVS_CHECKBOXES).
    CAutoResult CheckTreeItem(int nID, const std::string& path, bool bChecked = true);
    // Waits until the tree has an item at that path: a tree that fills an
    // item when it is opened shows the children a moment later.
    CAutoResult WaitForTreeItem(int nID, const std::string& path, int nTimeoutMs = -1);
    // In-place editing and file-name completion. TypeLabel types into the
    // label editor open in list nID, replacing its text, without ending the
    // edit (PressKey(0, VK_RETURN or VK_ESCAPE) ends it).
    CAutoResult TypeLabel(int nID, const std::string& text);
    // Whether a label of list nID is being edited, and the text its editor
    // shows (a failure when none is open).
    CAutoValue<bool> IsEditingLabel(int nID);
    CAutoValue<std::string> GetLabelText(int nID);
    // Edit nID (or the label editor open in list nID) completes file names:
    // waits until it has read the folder of the typed text, then the proposals
    // its popup shows, in order ("name", "folder/"; none when it is closed).
    CAutoValue<std::vector<std::string>> GetCompletions(int nID, int nTimeoutMs = -1);
    // Takes one of the proposals shown, as the user does (arrow keys, Enter).
    CAutoResult ChooseCompletion(int nID, const std::string& proposal);

    // ---- reading what the user sees.
    CAutoValue<bool> IsChecked(int nID);
    CAutoValue<int> GetCheck(int nID);
    CAutoValue<bool> IsEnabled(int nID);
    // The control shows on the screen (itself and its parents shown).
    CAutoValue<bool> IsVisible(int nID);
    CAutoValue<bool> Exists(int nID);
    CAutoValue<std::string> GetText(int nID);
    CAutoValue<int> GetTrackbarPos(int nID);
    CAutoValue<int> GetItemCount(int nID);
    CAutoValue<std::string> GetItemText(int nID, int item, int subItem = 0);
    CAutoValue<UINT> GetItemState(int nID, int item);
    CAutoValue<std::vector<std::string>> GetTreeItems(int nID);
    CAutoValue<std::string> GetSelectedTreeItem(int nID);
    CAutoValue<UINT> GetTreeItemState(int nID, const std::string& path);
    // The texts of the children of the item at path, in their order.
    CAutoValue<std::vector<std::string>> GetTreeChildren(int nID, const std::string& path);
    // The ID of the control with the keyboard focus (0 when none has it).
    CAutoValue<int> GetFocusID();

    // ---- checks with a failure text that names what was found (AutoExpect.h).
    CAutoResult ExpectChecked(int nID, bool bChecked = true);
    CAutoResult ExpectEnabled(int nID, bool bEnabled = true);
    CAutoResult ExpectVisible(int nID, bool bVisible = true);
    CAutoResult ExpectText(int nID, const std::string& text);
    // Polls pred (run on the UI thread) until it holds or the time-out ends.
    CAutoResult WaitUntil(const std::function<bool()>& pred, const std::string& what,
                          int nTimeoutMs = -1);

    // A PNG picture of a window (null: the active modal window).
    CAutoResult Screenshot(const std::string& path, HWND hWnd = nullptr);
};

// A driver function running on its own thread (see RunDriver).
class CDriverHandle {
public:
    CDriverHandle() = default;
    CDriverHandle(CDriverHandle&&) noexcept;
    CDriverHandle& operator=(CDriverHandle&&) noexcept;
    ~CDriverHandle(); // joins
    // Waits for the driver to end. When the driver has ended but modal windows
    // it should have closed are still open, the test would hang in DoModal:
    // so when a driver returns, it closes every modal window that is left
    // (dialogs end with -1, boxes and menus are dismissed) and records that.
    void Join();
    // Text of the windows the driver left open and had to close ("" if none),
    // and of an exception that escaped the driver.
    std::string Problems();

private:
    struct CState;
    std::shared_ptr<CState> m_pState;
    friend CDriverHandle RunDriver(std::function<void(CAutomation&)> driver, int nTimeoutMs);
};

// Starts driver on a new thread with a CAutomation of that time-out; the
// caller goes on (typically into DoModal) and joins the handle afterwards.
CDriverHandle RunDriver(std::function<void(CAutomation&)> driver, int nTimeoutMs = 10000);

// The windows still open (visible top-level widgets and live top-level
// framework windows), one line each; empty when none. Closes them, so that a
// failed test leaves nothing behind for the next.
std::string AfxCloseLeftWindows();

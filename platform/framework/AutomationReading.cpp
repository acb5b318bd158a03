// Automation: reading what the user sees of a control.
#include "AutomationControls.h"
#include "AutomationWindows.h"
#include "ModalStack.h"
#include "WndCore.h"
#include "WndTable.h"

#include <framework/Automation.h>
#include <framework/QtBridge.h>

#include <QtWidgets/QApplication>

using namespace autostep;

// A control that cannot be checked gives a failure, not 0. A record may have no impl at all, and
// an impl may turn the question down, as a push button's does. Either way the reason goes back as
// the failed value, so check is read only after AutoGetCheck has succeeded.
CAutoValue<int> CAutomation::GetCheck(int nID) {
    return Read<int>(nID, m_nTimeoutMs, [](CWndRecord* r) -> CAutoValue<int> {
        int check = 0;
        if (!r->impl)
            return CAutoResult::Fail("control " + Str(r->id) + " has no check state");
        CAutoResult res = r->impl->AutoGetCheck(check);
        if (!res)
            return res;
        return CAutoValue<int>(check);
    });
}

// A failed read is passed on as a failure, so a missing control is not mistaken for an unchecked
// one. BST_INDETERMINATE gives false here; a caller that must tell the third state apart has to
// use GetCheck.
CAutoValue<bool> CAutomation::IsChecked(int nID) {
    CAutoValue<int> c = GetCheck(nID);
    if (!c)
        return CAutoResult(c);
    return CAutoValue<bool>(c.value == BST_CHECKED);
}

CAutoValue<bool> CAutomation::IsEnabled(int nID) {
    // Qt's isEnabled is the effective state: a control inside a disabled parent reads as disabled
    // even if it was not disabled itself.
    return Read<bool>(nID, m_nTimeoutMs,
                      [](CWndRecord* r) { return CAutoValue<bool>(r->widget->isEnabled()); });
}

// Looks the control up itself instead of going through Read. A hidden control is a valid answer,
// false, while an ID that the dialog does not have is a failure.
CAutoValue<bool> CAutomation::IsVisible(int nID) {
    return OnUi<bool>(
        [nID] {
            // With a message box, file dialog or menu on top this fails, even when a dialog that
            // holds the control is open beneath it.
            CAutoValue<CWndRecord*> d = ActiveDialog();
            if (!d)
                return CAutoValue<bool>(CAutoResult(d));
            CWndRecord* c = CWndCore::FindChild(d.value, nID, false);
            if (c == nullptr)
                return CAutoValue<bool>(CAutoResult::Fail(
                    "control " + Str(nID) + " not found in dialog " + Str(DialogId(d.value))));
            // Qt's isVisible is also false when a parent is hidden, but stays true for a control
            // that is merely covered by another window.
            return CAutoValue<bool>(c->widget->isVisible());
        },
        m_nTimeoutMs);
}

// Here a missing control is the answer false and not a failure, unlike in IsVisible. Only the lack
// of an active dialog, or of an answer from the UI thread, fails, so callers should test the
// result before its value.
CAutoValue<bool> CAutomation::Exists(int nID) {
    return OnUi<bool>(
        [nID] {
            CAutoValue<CWndRecord*> d = ActiveDialog();
            if (!d)
                return CAutoValue<bool>(CAutoResult(d));
            return CAutoValue<bool>(CWndCore::FindChild(d.value, nID, false) != nullptr);
        },
        m_nTimeoutMs);
}

CAutoValue<std::string> CAutomation::GetText(int nID) {
    // Needs no impl, so a control without one can still be asked for its text.
    return Read<std::string>(nID, m_nTimeoutMs, [](CWndRecord* r) {
        return CAutoValue<std::string>(CWndCore::GetText(r));
    });
}

// Works for whichever control's impl answers AutoGetPos; no test here ties it to one control
// class.
CAutoValue<int> CAutomation::GetTrackbarPos(int nID) {
    return Read<int>(nID, m_nTimeoutMs, [](CWndRecord* r) -> CAutoValue<int> {
        int pos = 0;
        if (!r->impl)
            return CAutoResult::Fail("control " + Str(r->id) + " has no position");
        CAutoResult res = r->impl->AutoGetPos(pos);
        if (!res)
            return res;
        return CAutoValue<int>(pos);
    });
}

CAutoValue<int> CAutomation::GetItemCount(int nID) {
    return Read<int>(nID, m_nTimeoutMs, [](CWndRecord* r) -> CAutoValue<int> {
        int count = 0;
        if (!r->impl)
            return CAutoResult::Fail("control " + Str(r->id) + " has no items");
        CAutoResult res = r->impl->AutoGetItemCount(count);
        if (!res)
            return res;
        return CAutoValue<int>(count);
    });
}

// Only item goes through CheckItems. subItem is handed to the impl as it is, so judging its range
// is left to the control's AutoGetItemText.
CAutoValue<std::string> CAutomation::GetItemText(int nID, int item, int subItem) {
    return Read<std::string>(nID, m_nTimeoutMs, [=](CWndRecord* r) -> CAutoValue<std::string> {
        // Has to come first: r->impl is used below without a test of its own.
        CAutoResult check = CheckItems(r, {item});
        if (!check)
            return check;
        std::string text;
        CAutoResult res = r->impl->AutoGetItemText(item, subItem, text);
        if (!res)
            return res;
        return CAutoValue<std::string>(text);
    });
}

// The bits are returned as the control's impl reports them, with no translation here. item is
// checked before the impl is asked, as in GetItemText.
CAutoValue<UINT> CAutomation::GetItemState(int nID, int item) {
    return Read<UINT>(nID, m_nTimeoutMs, [=](CWndRecord* r) -> CAutoValue<UINT> {
        CAutoResult check = CheckItems(r, {item});
        if (!check)
            return check;
        UINT state = 0;
        CAutoResult res = r->impl->AutoGetItemState(item, state);
        if (!res)
            return res;
        return CAutoValue<UINT>(state);
    });
}

CAutoValue<std::vector<std::string>> CAutomation::GetTreeItems(int nID) {
    return Read<std::vector<std::string>>(
        nID, m_nTimeoutMs, [](CWndRecord* r) -> CAutoValue<std::vector<std::string>> {
            if (!r->impl)
                return CAutoResult::Fail("control " + Str(r->id) + " is not a tree");
            std::vector<std::string> paths;
            // paths is handed out only when the whole call succeeds; a list that was partly filled
            // before a failure is dropped.
            CAutoResult res = r->impl->AutoGetTreeItems(paths);
            if (!res)
                return res;
            return CAutoValue<std::vector<std::string>>(paths);
        });
}

CAutoValue<std::string> CAutomation::GetSelectedTreeItem(int nID) {
    return Read<std::string>(nID, m_nTimeoutMs, [](CWndRecord* r) -> CAutoValue<std::string> {
        if (!r->impl)
            return CAutoResult::Fail("control " + Str(r->id) + " is not a tree");
        std::string path;
        // An impl that succeeds without setting path makes this a successful read of an empty
        // string, so callers should be ready for one.
        CAutoResult res = r->impl->AutoGetSelectedTreeItem(path);
        if (!res)
            return res;
        return CAutoValue<std::string>(path);
    });
}

CAutoValue<UINT> CAutomation::GetTreeItemState(int nID, const std::string& path) {
    // The lambda holds its own copy of path, so it does not depend on the caller's string.
    return Read<UINT>(nID, m_nTimeoutMs, [path](CWndRecord* r) -> CAutoValue<UINT> {
        CAutoResult check = CheckTreePath(r, path);
        if (!check)
            return check;
        UINT state = 0;
        CAutoResult res = r->impl->AutoGetTreeItemState(path, state);
        if (!res)
            return res;
        return CAutoValue<UINT>(state);
    });
}

CAutoValue<std::vector<std::string>> CAutomation::GetTreeChildren(int nID,
                                                                  const std::string& path) {
    return Read<std::vector<std::string>>(
        nID, m_nTimeoutMs, [path](CWndRecord* r) -> CAutoValue<std::vector<std::string>> {
            // The path is checked before r->impl is used, the same order as in GetTreeItemState.
            CAutoResult check = CheckTreePath(r, path);
            if (!check)
                return check;
            std::vector<std::string> texts;
            CAutoResult res = r->impl->AutoGetTreeChildren(path, texts);
            if (!res)
                return res;
            return CAutoValue<std::vector<std::string>>(texts);
        });
}

// Having no focused framework control is not a failure: the result is then 0. A failure means that
// the UI thread could not be asked.
CAutoValue<int> CAutomation::GetFocusID() {
    return OnUi<int>(
        [] {
            // Qt reports no focus widget while none of the application's windows is active, as
            // when another program is in front. The innermost modal window still remembers which
            // of its children has the focus, so that one is used instead.
            QWidget* f = QApplication::focusWidget();
            if (f == nullptr) {
                if (QWidget* top = CModalStack::TopWidget())
                    f = top->focusWidget();
            }
            CWndRecord* r = CWndTable::Lookup(AfxFindHwnd(f));
            return CAutoValue<int>(r ? r->id : 0);
        },
        m_nTimeoutMs);
}

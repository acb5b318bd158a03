// Controls of the active dialog (or of its page shown), for the automation's
// steps: finding them, acting on them as a user does, reading them. UI thread
// only, except ActOn and Read, which a driver thread calls.
#pragma once

#include "AutomationThreads.h"
#include "WndRecord.h"

#include <framework/AutoResult.h>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace autostep {

// A control of the active dialog or of its page shown.
CAutoValue<CWndRecord*> FindControl(int id);
// The control, when a user could act on it (shown and enabled).
CAutoValue<CWndRecord*> FindUsable(int id);
// The widget that takes the control's focus and typing.
QWidget* FocusTarget(CWndRecord* c);
// The control has items, and those indexes among them.
CAutoResult CheckItems(CWndRecord* r, const std::vector<int>& items);
// The control is a tree with an item at that path.
CAutoResult CheckTreePath(CWndRecord* r, const std::string& path);

// A step that acts on a usable control: check it (optional), then deliver
// act as user input, when the control still exists.
CAutoResult ActOn(int id, int timeout, const std::function<CAutoResult(CWndRecord*)>& check,
                  const std::function<void(HWND)>& act);
// A step that reads a control.
template <typename T>
CAutoValue<T> Read(int id, int timeout, const std::function<CAutoValue<T>(CWndRecord*)>& read) {
    return OnUi<T>(
        [=] {
            CAutoValue<CWndRecord*> c = FindControl(id);
            if (!c)
                return CAutoValue<T>(CAutoResult(c));
            return read(c.value);
        },
        timeout);
}

} // namespace autostep

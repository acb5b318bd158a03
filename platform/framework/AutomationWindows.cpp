// Automation: what is open. The active dialog and its title, waiting for
// dialogs to open and close, closing the active window, pictures of windows,
// and closing what a driver or a test left open.
#include "AutomationWindows.h"
#include "AutomationThreads.h"
#include "WndTable.h"

#include <framework/Automation.h>
#include <framework/Dialog.h>
#include <framework/QtBridge.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

using namespace autostep;

namespace autostep {

// The names carry their article because callers build sentences around them, as in "expected a
// dialog, but a message box is open". The return after the switch serves a kind that has no case.
const char* KindName(CModalStack::Kind kind) {
    switch (kind) {
    case CModalStack::Kind::Dialog:
        return "a dialog";
    case CModalStack::Kind::MessageBox:
        return "a message box";
    case CModalStack::Kind::FileDialog:
        return "a file dialog";
    case CModalStack::Kind::PopupMenu:
        return "a popup menu";
    }
    return "a window";
}

// Accepts null, so the top of an empty stack can be passed straight in.
std::string Describe(const CModalStack::Entry* e) {
    if (e == nullptr)
        return "no window is open";
    std::string s = KindName(e->kind);
    if (e->kind == CModalStack::Kind::Dialog)
        s += " (" + Str(e->templateId) + ")";
    // Goes by the widget's type, not by the entry's kind. If the widget is already gone the cast
    // gives null and the kind alone is named.
    if (auto* box = qobject_cast<QMessageBox*>(e->widget.data()))
        s += " (\"" + AfxFromQString(box->text()) + "\")";
    return s + " is open";
}

// If there is a modal window, it alone decides. A message box over a dialog makes this fail
// instead of reaching the dialog beneath, which a user could not operate either.
CAutoValue<CWndRecord*> ActiveDialog() {
    const CModalStack::Entry* top = CModalStack::Top();
    if (top != nullptr) {
        if (top->kind != CModalStack::Kind::Dialog)
            return CAutoResult::Fail(Describe(top) + ", not a dialog");
        // An entry can still be on the stack when its window record is gone, so the lookup may
        // come back empty.
        CWndRecord* r = CWndTable::Lookup(top->hWnd);
        if (r == nullptr)
            return CAutoResult::Fail("the active dialog is closing");
        return CAutoValue<CWndRecord*>(r);
    }
    std::vector<HWND> tops = CWndTable::TopLevels();
    // Walks from the back of the list, passing over hidden dialogs and top-level windows that are
    // not dialogs.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        CWndRecord* r = CWndTable::Lookup(*it);
        if (r != nullptr && r->isDialog && r->widget->isVisible())
            return CAutoValue<CWndRecord*>(r);
    }
    return CAutoResult::Fail("no dialog is open");
}

int DialogId(CWndRecord* dlg) {
    if (auto* d = dynamic_cast<CDialog*>(dlg->Target()))
        return static_cast<int>(d->m_nIDTemplate);
    return 0;
}

// With dialog 1034 on top and a message box wanted, the failure reads "expected a message box, but
// a dialog (1034) is open". The returned pointer does not keep the widget alive, so use it within
// the same step.
CAutoValue<QWidget*> TopOfKind(CModalStack::Kind kind) {
    const CModalStack::Entry* top = CModalStack::Top();
    if (top == nullptr || top->kind != kind)
        return CAutoResult::Fail(std::string("expected ") + KindName(kind) + ", but " +
                                 Describe(top));
    return CAutoValue<QWidget*>(top->widget.data());
}

std::string CloseModalWindows() {
    std::string closed;
    // Works on a copy, since ending a window can change the stack during the loop. For the same
    // reason an entry's widget may be gone by the time its turn comes, and is then skipped.
    std::vector<CModalStack::Entry> entries = CModalStack::Entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->widget.isNull())
            continue;
        // The description must be taken before the window is ended, because a message box's text
        // is read from its widget.
        closed += std::string(closed.empty() ? "" : "; ") + Describe(&*it);
        switch (it->kind) {
        case CModalStack::Kind::Dialog:
            // A framework dialog is ended through EndDialog with the result -1; the Qt dialogs
            // below are rejected and a menu is simply closed.
            if (auto* d = dynamic_cast<CDialog*>(CWnd::FromHandle(it->hWnd)))
                d->EndDialog(-1);
            break;
        case CModalStack::Kind::MessageBox:
        case CModalStack::Kind::FileDialog:
            if (auto* dlg = qobject_cast<QDialog*>(it->widget.data()))
                dlg->reject();
            break;
        case CModalStack::Kind::PopupMenu:
            it->widget->close();
            break;
        }
    }
    return closed;
}

} // namespace autostep

// Only the innermost modal window counts, so a wanted dialog under a message box does not satisfy
// the wait. A template ID of 0 accepts any framework dialog.
CAutoValue<HWND> CAutomation::WaitForDialog(int nTemplateID, int nTimeoutMs) {
    HWND found = nullptr;
    std::string seen;
    CAutoResult r = WaitUntil(
        [&] {
            const CModalStack::Entry* top = CModalStack::Top();
            // Noted on each poll so that a time-out can say what was there instead, such as "timed
            // out after 500 ms waiting for dialog 1034 (no window is open)".
            seen = Describe(top);
            if (top == nullptr || top->kind != CModalStack::Kind::Dialog)
                return false;
            if (nTemplateID != 0 && top->templateId != nTemplateID)
                return false;
            found = top->hWnd;
            // Being on the stack is not enough: the dialog must also have its record and be
            // visible, as the steps that follow look it up through that record.
            return CWndTable::Lookup(found) != nullptr && top->widget->isVisible();
        },
        nTemplateID ? "dialog " + Str(nTemplateID) : std::string("a dialog"), nTimeoutMs);
    if (!r)
        return CAutoResult::Fail(r.error + " (" + seen + ")");
    return CAutoValue<HWND>(found);
}

// Searches the whole stack, so a dialog covered by another window still counts as open. With 0,
// modal windows of every kind must be gone. Modeless dialogs are not on the stack and do not delay
// the wait.
CAutoResult CAutomation::WaitForDialogClosed(int nTemplateID, int nTimeoutMs) {
    return WaitUntil(
        [&] {
            for (const auto& e : CModalStack::Entries()) {
                if (e.widget.isNull())
                    continue;
                if (nTemplateID == 0 ||
                    (e.kind == CModalStack::Kind::Dialog && e.templateId == nTemplateID))
                    return false;
            }
            return true;
        },
        nTemplateID ? "dialog " + Str(nTemplateID) + " to close"
                    : std::string("every modal window to close"),
        nTimeoutMs);
}

CAutoValue<int> CAutomation::GetDialogID() {
    return OnUi<int>(
        [] {
            CAutoValue<CWndRecord*> d = ActiveDialog();
            if (!d)
                return CAutoValue<int>(CAutoResult(d));
            return CAutoValue<int>(DialogId(d.value));
        },
        m_nTimeoutMs);
}

// Unlike GetDialogID this also answers for message boxes and other modal windows. The active
// dialog is asked only when the stack is empty.
CAutoValue<std::string> CAutomation::GetTitle() {
    return OnUi<std::string>(
        [] {
            const CModalStack::Entry* top = CModalStack::Top();
            if (top == nullptr) {
                CAutoValue<CWndRecord*> d = ActiveDialog();
                if (!d)
                    return CAutoValue<std::string>(CAutoResult(d));
                return CAutoValue<std::string>(AfxFromQString(d.value->widget->windowTitle()));
            }
            return CAutoValue<std::string>(AfxFromQString(top->widget->windowTitle()));
        },
        m_nTimeoutMs);
}

// Success means that the close request was handed over, not that the window has closed; a window
// may refuse, or ask first. Use WaitForDialogClosed to learn the outcome of a modal one.
CAutoResult CAutomation::CloseActiveWindow() {
    return OnUi<bool>(
        [] {
            QWidget* target = CModalStack::TopWidget();
            if (target == nullptr) {
                CAutoValue<CWndRecord*> d = ActiveDialog();
                if (!d)
                    return CAutoValue<bool>(CAutoResult(d));
                target = d.value->widget;
            }
            // For a driver the close runs after this step has returned, and the window may be
            // destroyed in between. The guarded pointer then turns null and nothing is closed.
            QPointer<QWidget> w(target);
            Deliver([w] {
                if (w)
                    w->close();
            });
            return CAutoValue<bool>(true);
        },
        m_nTimeoutMs);
}

// A null hWnd means the innermost modal window, or the active dialog if there is none.
CAutoResult CAutomation::Screenshot(const std::string& path, HWND hWnd) {
    return OnUi<bool>(
        [path, hWnd] {
            QWidget* w = nullptr;
            if (hWnd != nullptr) {
                w = AfxGetWidget(hWnd);
                if (w == nullptr)
                    return CAutoValue<bool>(CAutoResult::Fail("the window is gone"));
            } else {
                w = CModalStack::TopWidget();
                if (w == nullptr) {
                    CAutoValue<CWndRecord*> d = ActiveDialog();
                    if (!d)
                        return CAutoValue<bool>(CAutoResult(d));
                    w = d.value->widget;
                }
            }
            // grab renders the widget and its children themselves, so windows lying over it do not
            // show up in the picture.
            QPixmap picture = w->grab();
            if (picture.isNull() || !picture.save(AfxToQString(path), "PNG"))
                return CAutoValue<bool>(CAutoResult::Fail("cannot write the picture to " + path));
            return CAutoValue<bool>(true);
        },
        m_nTimeoutMs);
}

// An empty result means that nothing was left open; otherwise there is one line for each window.
std::string AfxCloseLeftWindows() {
    std::string left;
    auto add = [&](const std::string& s) { left += (left.empty() ? "" : "\n") + s; };
    for (HWND h : CWndTable::TopLevels()) {
        // Destroying one window can take others with it, so a handle from the list may have no
        // record any more.
        CWndRecord* r = CWndTable::Lookup(h);
        if (r == nullptr)
            continue;
        add("framework window \"" + AfxFromQString(r->widget->windowTitle()) + "\"" +
            (r->isDialog ? " (dialog " + Str(DialogId(r)) + ")" : std::string()));
        CWndCore::Destroy(h);
    }
    if (QApplication::instance() != nullptr) {
        // The second pass finds visible Qt windows that the first did not remove. Menus are passed
        // over, and the rest are only hidden, since their owners may still hold and delete them.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && !w->inherits("QMenu")) {
                add(std::string("widget ") + w->metaObject()->className() + " \"" +
                    AfxFromQString(w->windowTitle()) + "\"");
                w->hide();
            }
        }
    }
    return left;
}

// Automation: finding the controls of the active dialog and acting on them as
// a user does, with synthesised clicks, keys and typing.
#include "AutomationControls.h"
#include "AutomationWindows.h"
#include "WndCore.h"
#include "WndTable.h"

#include <framework/Automation.h>
#include <framework/QtBridge.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QSlider>

#include <algorithm>

using namespace autostep;

namespace autostep {

// Finds controls of the active dialog and turns each user action into a check followed by
// synthesised input. Most steps run through ActOn: FindUsable picks the control, the step's check
// refuses what cannot work, and the act is handed to Deliver with a window handle. Acts rely on
// what their check established, such as a non-null impl, so the two must be changed together.
// Success means that the input was handed over; nothing the act does is reported back. PressKey
// without a control and WaitForTreeItem take their own routes.
CAutoValue<CWndRecord*> FindControl(int id) {
    CAutoValue<CWndRecord*> dlg = ActiveDialog();
    if (!dlg)
        return CAutoResult(dlg);
    if (CWndRecord* c = CWndCore::FindChild(dlg.value, id, true))
        return CAutoValue<CWndRecord*>(c);
    // The second search includes pages that are not shown. It never yields a control and serves
    // only to tell a wrong page from a wrong id.
    if (CWndCore::FindChild(dlg.value, id, false) != nullptr)
        return CAutoResult::Fail("control " + Str(id) + " of dialog " + Str(DialogId(dlg.value)) +
                                 " is on a page that is not shown");
    return CAutoResult::Fail("control " + Str(id) + " not found in dialog " +
                             Str(DialogId(dlg.value)));
}

// Visibility is tested first, so a control both hidden and disabled is reported as hidden. Qt
// counts a widget as hidden or disabled when a parent is, so a disabled group box also blocks the
// controls inside it.
CAutoValue<CWndRecord*> FindUsable(int id) {
    CAutoValue<CWndRecord*> c = FindControl(id);
    if (!c)
        return c;
    if (!c.value->widget->isVisible())
        return CAutoResult::Fail("control " + Str(id) + " is hidden");
    if (!c.value->widget->isEnabled())
        return CAutoResult::Fail("control " + Str(id) + " is disabled");
    return c;
}

// An impl may name another widget for focus, such as an inner editor; a control without an impl
// takes the focus itself.
QWidget* FocusTarget(CWndRecord* c) {
    return c->impl ? c->impl->FocusWidget() : c->widget.data();
}

// Valid indexes run from 0 to count - 1: with 3 items, 2 passes while 3 and -1 fail. An empty list
// passes as long as the item count can be read.
CAutoResult CheckItems(CWndRecord* r, const std::vector<int>& items) {
    if (!r->impl)
        return CAutoResult::Fail("control " + Str(r->id) + " has no items");
    int count = 0;
    CAutoResult c = r->impl->AutoGetItemCount(count);
    if (!c)
        return c;
    for (int i : items) {
        if (i < 0 || i >= count)
            return CAutoResult::Fail("control " + Str(r->id) + " has no item " + Str(i) + " (" +
                                     Str(count) + " items)");
    }
    return CAutoResult::Ok();
}

// Fetches the paths of the tree's items and looks for an exact match, so the caller must spell the
// path as AutoGetTreeItems does.
CAutoResult CheckTreePath(CWndRecord* r, const std::string& path) {
    if (!r->impl)
        return CAutoResult::Fail("control " + Str(r->id) + " is not a tree");
    std::vector<std::string> paths;
    CAutoResult c = r->impl->AutoGetTreeItems(paths);
    if (!c)
        return c;
    if (std::find(paths.begin(), paths.end(), path) == paths.end())
        return CAutoResult::Fail("tree " + Str(r->id) + " has no item \"" + path + "\"");
    return CAutoResult::Ok();
}

CAutoResult ActOn(int id, int timeout, const std::function<CAutoResult(CWndRecord*)>& check,
                  const std::function<void(HWND)>& act) {
    return OnUi<bool>(
        [=] {
            CAutoValue<CWndRecord*> c = FindUsable(id);
            if (!c)
                return CAutoValue<bool>(CAutoResult(c));
            // Steps that need no more than a usable control pass {} here, and an empty
            // std::function must not be called.
            if (check) {
                CAutoResult r = check(c.value);
                if (!r)
                    return CAutoValue<bool>(r);
            }
            // The act keeps the handle, not the record pointer, because the control may be
            // destroyed before the act runs. Lookup then gives null and the input is dropped,
            // which is why the acts can use their own Lookup result without testing it.
            HWND h = c.value->hWnd;
            Deliver([act, h] {
                if (CWndTable::Lookup(h) != nullptr)
                    act(h);
            });
            return CAutoValue<bool>(true);
        },
        timeout);
}

} // namespace autostep

namespace {

Qt::KeyboardModifiers ToQt(UINT modifiers) {
    Qt::KeyboardModifiers m;
    if (modifiers & CAutomation::kShift)
        m |= Qt::ShiftModifier;
    if (modifiers & CAutomation::kControl)
        m |= Qt::ControlModifier;
    if (modifiers & CAutomation::kAlt)
        m |= Qt::AltModifier;
    return m;
}

} // namespace

CAutoResult CAutomation::Click(int nID) {
    return ActOn(nID, m_nTimeoutMs, {}, [](HWND h) {
        CWndRecord* r = CWndTable::Lookup(h);
        if (r->impl)
            r->impl->AutoClick();
        else
            AfxSimulateClick(r->widget);
    });
}

CAutoResult CAutomation::DoubleClick(int nID) {
    return ActOn(nID, m_nTimeoutMs, {}, [](HWND h) {
        AfxSimulateClick(CWndTable::Lookup(h)->widget, QPoint(), {}, true);
    });
}

// Clicks only when the present state differs from the wanted one, so repeating the step does not
// toggle the control back.
CAutoResult CAutomation::SetCheck(int nID, bool bChecked) {
    return ActOn(
        nID, m_nTimeoutMs,
        [](CWndRecord* r) -> CAutoResult {
            int check = 0;
            if (!r->impl)
                return CAutoResult::Fail("control " + Str(r->id) + " has no check state");
            // Only the result matters here: it shows whether the control can report a check state.
            // The act reads the value again, as it may have changed since.
            return r->impl->AutoGetCheck(check);
        },
        [bChecked](HWND h) {
            CWndRecord* r = CWndTable::Lookup(h);
            int check = 0;
            r->impl->AutoGetCheck(check);
            // Any state other than BST_CHECKED counts as unchecked.
            if ((check == BST_CHECKED) != bChecked)
                r->impl->AutoClick();
        });
}

CAutoResult CAutomation::Type(int nID, const std::string& text) {
    return ActOn(
        nID, m_nTimeoutMs,
        [](CWndRecord* r) -> CAutoResult {
            // The editor may be an inner widget of the control, so the type and the read-only flag
            // are tested on the focus target, the same widget the act types into.
            QWidget* f = FocusTarget(r);
            auto* line = qobject_cast<QLineEdit*>(f);
            auto* multi = qobject_cast<QPlainTextEdit*>(f);
            if (line == nullptr && multi == nullptr)
                return CAutoResult::Fail("control " + Str(r->id) + " takes no typing");
            if ((line && line->isReadOnly()) || (multi && multi->isReadOnly()))
                return CAutoResult::Fail("control " + Str(r->id) + " is read-only");
            return CAutoResult::Ok();
        },
        [text](HWND h) {
            QWidget* f = FocusTarget(CWndTable::Lookup(h));
            f->setFocus(Qt::TabFocusReason);
            if (auto* line = qobject_cast<QLineEdit*>(f))
                line->selectAll();
            else if (auto* multi = qobject_cast<QPlainTextEdit*>(f))
                multi->selectAll();
            // Typing replaces the selected content; with empty text there is no key to do that, so
            // Delete clears the field.
            if (text.empty())
                AfxSimulateKey(f, Qt::Key_Delete);
            else
                AfxSimulateText(f, AfxToQString(text));
        });
}

// The virtual key is translated before any UI step, so an unknown one fails at once without
// waiting for a control. An nID of 0 means no particular control: the key goes to the widget that
// would receive it from the keyboard.
CAutoResult CAutomation::PressKey(int nID, UINT vk, UINT modifiers) {
    int key = AfxQtKeyFromVirtualKey(vk);
    if (key == Qt::Key_unknown)
        return CAutoResult::Fail("virtual key " + Str(static_cast<int>(vk)) + " is not known");
    Qt::KeyboardModifiers mods = ToQt(modifiers);
    if (nID != 0) {
        return ActOn(nID, m_nTimeoutMs, {}, [key, mods](HWND h) {
            QWidget* f = FocusTarget(CWndTable::Lookup(h));
            f->setFocus(Qt::OtherFocusReason);
            AfxSimulateKey(f, key, mods);
        });
    }
    return OnUi<bool>(
        [key, mods] {
            // The top modal window comes first, and the active dialog is asked only when there is
            // none.
            QWidget* top = CModalStack::TopWidget();
            if (top == nullptr) {
                CAutoValue<CWndRecord*> d = ActiveDialog();
                if (!d)
                    return CAutoValue<bool>(CAutoResult(d));
                top = d.value->widget;
            }
            // An open popup of a control (a completion list) takes the keys,
            // as it grabs the keyboard for a person.
            QWidget* target = QApplication::activePopupWidget();
            // A QMenu popup is passed over here. The search goes on with the focus widget inside
            // top, then that of the application, then top itself, which is not null at this point,
            // so a target is always found.
            if (target == nullptr || target->inherits("QMenu"))
                target = top->focusWidget();
            if (target == nullptr)
                target = QApplication::focusWidget();
            if (target == nullptr)
                target = top;
            // The QPointer turns null if the target is destroyed before delivery, and the key is
            // then dropped.
            QPointer<QWidget> t(target);
            Deliver([t, key, mods] {
                if (t)
                    AfxSimulateKey(t, key, mods);
            });
            return CAutoValue<bool>(true);
        },
        m_nTimeoutMs);
}

CAutoResult CAutomation::SetFocus(int nID) {
    return ActOn(nID, m_nTimeoutMs, {},
                 [](HWND h) { FocusTarget(CWndTable::Lookup(h))->setFocus(Qt::TabFocusReason); });
}

CAutoResult CAutomation::SetTrackbarPos(int nID, int nPos) {
    return ActOn(
        nID, m_nTimeoutMs,
        [nPos](CWndRecord* r) -> CAutoResult {
            auto* s = qobject_cast<QSlider*>(r->widget.data());
            if (s == nullptr || !r->impl)
                return CAutoResult::Fail("control " + Str(r->id) + " is not a trackbar");
            // Both ends are allowed: with a range of 0..10, position 10 passes and 11 fails. The
            // error names the range.
            if (nPos < s->minimum() || nPos > s->maximum())
                return CAutoResult::Fail("position " + Str(nPos) + " is outside " +
                                         Str(s->minimum()) + ".." + Str(s->maximum()));
            return CAutoResult::Ok();
        },
        [nPos](HWND h) { CWndTable::Lookup(h)->impl->AutoSetPos(nPos); });
}

CAutoResult CAutomation::SelectListItems(int nID, const std::vector<int>& items) {
    return ActOn(
        nID, m_nTimeoutMs, [items](CWndRecord* r) { return CheckItems(r, items); },
        [items](HWND h) { CWndTable::Lookup(h)->impl->AutoSelectItems(items); });
}

CAutoResult CAutomation::ClickListItem(int nID, int item, bool bDoubleClick, bool bStateImage) {
    // The single index goes through CheckItems as a list of one, so it gets the same range test
    // and message as a selection.
    return ActOn(
        nID, m_nTimeoutMs, [item](CWndRecord* r) { return CheckItems(r, {item}); },
        [=](HWND h) {
            CWndTable::Lookup(h)->impl->AutoClickItem(item, bDoubleClick, bStateImage);
        });
}

CAutoResult CAutomation::EditLabel(int nID, const std::string& text, bool bCommit) {
    return ActOn(
        nID, m_nTimeoutMs,
        [](CWndRecord* r) {
            return r->impl ? CAutoResult::Ok()
                           : CAutoResult::Fail("control " + Str(r->id) + " has no label editing");
        },
        [=](HWND h) { CWndTable::Lookup(h)->impl->AutoEditLabel(text, bCommit); });
}

CAutoResult CAutomation::SelectTreeItem(int nID, const std::string& path) {
    return ActOn(
        nID, m_nTimeoutMs, [path](CWndRecord* r) { return CheckTreePath(r, path); },
        [path](HWND h) { CWndTable::Lookup(h)->impl->AutoSelectTreeItem(path); });
}

CAutoResult CAutomation::ExpandTreeItem(int nID, const std::string& path, bool bExpand) {
    return ActOn(
        nID, m_nTimeoutMs, [path](CWndRecord* r) { return CheckTreePath(r, path); },
        [=](HWND h) { CWndTable::Lookup(h)->impl->AutoExpandTreeItem(path, bExpand); });
}

CAutoResult CAutomation::CheckTreeItem(int nID, const std::string& path, bool bChecked) {
    return ActOn(
        nID, m_nTimeoutMs,
        [path](CWndRecord* r) {
            CAutoResult c = CheckTreePath(r, path);
            UINT state = 0;
            // No state image means no check box. A state of 0x1000 has image 1 and passes, while
            // 0x0020, the expanded flag alone, leaves 0 under the mask and fails.
            if (c && r->impl->AutoGetTreeItemState(path, state) &&
                (state & TVIS_STATEIMAGEMASK) == 0)
                return CAutoResult::Fail("tree item \"" + path + "\" has no check box");
            return c;
        },
        [=](HWND h) { CWndTable::Lookup(h)->impl->AutoCheckTreeItem(path, bChecked); });
}

// Polls with FindControl, not FindUsable, so the tree may still be disabled while it fills. A
// missing dialog or control does not end the wait either, as it may yet appear.
CAutoResult CAutomation::WaitForTreeItem(int nID, const std::string& path, int nTimeoutMs) {
    std::string seen;
    CAutoResult r = WaitUntil(
        [&] {
            CAutoValue<CWndRecord*> c = FindControl(nID);
            seen = c ? std::string() : c.error;
            return c && CheckTreePath(c.value, path).ok;
        },
        "item \"" + path + "\" of tree " + Str(nID), nTimeoutMs);
    // The last lookup error is added to the timeout message. If the tree was found but lacked the
    // item, seen is empty and the plain timeout error is returned.
    return r || seen.empty() ? r : CAutoResult::Fail(r.error + " (" + seen + ")");
}

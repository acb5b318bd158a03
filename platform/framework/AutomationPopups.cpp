// Automation of the modal windows that are not dialogs: message boxes, popup
// menus and file dialogs.
#include "AutomationThreads.h"
#include "AutomationWindows.h"

#include <framework/Automation.h>
#include <framework/QtBridge.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

using namespace autostep;

namespace {

// Waits for and answers message boxes, popup menus and file dialogs, working on the top entry of
// the modal stack. The WaitFor methods poll until such a window is on top and visible, while the
// others ask TopOfKind and fail if it gives none, so a script waits first and answers afterwards.
// Answers are checked first and then passed to Deliver, with a QPointer to the window or button in
// case it closes in between. For menus, a depth-first search finds the command and records the
// sub-menus leading to it.
QAction* FindMenuAction(QMenu* menu, UINT id, std::vector<QAction*>& path) {
    for (QAction* a : menu->actions()) {
        // An entry with a sub-menu is only searched, never matched itself. For the others data()
        // must be valid, because an unset value converts to 0 and would match a command id of 0.
        if (a->menu() != nullptr) {
            path.push_back(a);
            if (QAction* found = FindMenuAction(a->menu(), id, path))
                return found;
            // Undoes the push when the branch lacks the command, so path ends up with just the
            // entries to open, outermost first. It stays empty for a command of the root menu.
            path.pop_back();
        } else if (a->data().isValid() && a->data().toUInt() == id) {
            return a;
        }
    }
    return nullptr;
}

} // namespace

CAutoValue<std::string> CAutomation::WaitForMessageBox(int nTimeoutMs) {
    std::string text;
    CAutoResult r = WaitUntil(
        [&] {
            const CModalStack::Entry* top = CModalStack::Top();
            auto* box = top ? qobject_cast<QMessageBox*>(top->widget.data()) : nullptr;
            // The box must be both on top and visible; until then the poll goes on, also when the
            // stack is empty or another kind of window covers the box.
            if (box == nullptr || !box->isVisible())
                return false;
            text = AfxFromQString(box->text());
            return true;
        },
        "a message box", nTimeoutMs);
    if (!r)
        return r;
    return CAutoValue<std::string>(text);
}

CAutoResult CAutomation::AnswerMessageBox(int nButtonID) {
    return OnUi<bool>(
        [nButtonID] {
            CAutoValue<QWidget*> w = TopOfKind(CModalStack::Kind::MessageBox);
            if (!w)
                return CAutoValue<bool>(CAutoResult(w));
            auto* box = static_cast<QMessageBox*>(w.value);
            for (QAbstractButton* b : box->buttons()) {
                // Buttons are matched by the result number stored on them, not by their label, so
                // the step does not depend on the wording or language.
                if (b->property("cfgpResult").toInt() == nButtonID) {
                    QPointer<QAbstractButton> button(b);
                    Deliver([button] {
                        if (button)
                            AfxSimulateClick(button);
                    });
                    return CAutoValue<bool>(true);
                }
            }
            return CAutoValue<bool>(
                CAutoResult::Fail("the message box has no button " + Str(nButtonID)));
        },
        m_nTimeoutMs);
}

CAutoValue<std::vector<std::string>> CAutomation::WaitForPopupMenu(int nTimeoutMs) {
    std::vector<std::string> items;
    CAutoResult r = WaitUntil(
        [&] {
            const CModalStack::Entry* top = CModalStack::Top();
            auto* menu = top ? qobject_cast<QMenu*>(top->widget.data()) : nullptr;
            if (menu == nullptr || !menu->isVisible())
                return false;
            items.clear();
            // Separators stay in the list as empty strings, so positions match the menu: Cut, a
            // separator and Paste give three entries with the second one empty.
            for (QAction* a : menu->actions())
                items.push_back(a->isSeparator() ? std::string()
                                                 : AfxFromQString(AfxStripMnemonic(a->text())));
            return true;
        },
        "a popup menu", nTimeoutMs);
    if (!r)
        return r;
    return CAutoValue<std::vector<std::string>>(items);
}

CAutoResult CAutomation::ChooseMenuCommand(UINT nCommandID) {
    return OnUi<bool>(
        [nCommandID] {
            CAutoValue<QWidget*> w = TopOfKind(CModalStack::Kind::PopupMenu);
            if (!w)
                return CAutoValue<bool>(CAutoResult(w));
            auto* menu = static_cast<QMenu*>(w.value);
            std::vector<QAction*> path;
            QAction* action = FindMenuAction(menu, nCommandID, path);
            if (action == nullptr)
                return CAutoValue<bool>(CAutoResult::Fail("the popup menu has no command " +
                                                          Str(static_cast<int>(nCommandID))));
            // Refused here because the key presses sent later could not report that nothing was
            // chosen.
            if (!action->isEnabled())
                return CAutoValue<bool>(CAutoResult::Fail(
                    "menu command " + Str(static_cast<int>(nCommandID)) + " is disabled"));
            QPointer<QMenu> root(menu);
            Deliver([root, path, action] {
                // As a user does with the keyboard: into each sub-menu, then
                // Enter on the item.
                QMenu* current = root;
                // With path {A, B}, A is made active and Right opens its menu, then the same is
                // done with B inside that menu, and Return goes to the menu of B. With an empty
                // path Return goes straight to the root menu.
                for (QAction* step : path) {
                    if (current == nullptr)
                        return;
                    current->setActiveAction(step);
                    AfxSimulateKey(current, Qt::Key_Right);
                    current = step->menu();
                }
                if (current == nullptr)
                    return;
                // Return triggers the active entry of a menu, so the action must be made active
                // first.
                current->setActiveAction(action);
                AfxSimulateKey(current, Qt::Key_Return);
            });
            return CAutoValue<bool>(true);
        },
        m_nTimeoutMs);
}

CAutoResult CAutomation::DismissPopupMenu() {
    return OnUi<bool>(
        [] {
            CAutoValue<QWidget*> w = TopOfKind(CModalStack::Kind::PopupMenu);
            if (!w)
                return CAutoValue<bool>(CAutoResult(w));
            QPointer<QWidget> menu(w.value);
            // Escape goes to the menu as a key press, so it closes without a command being chosen.
            Deliver([menu] {
                if (menu)
                    AfxSimulateKey(menu, Qt::Key_Escape);
            });
            return CAutoValue<bool>(true);
        },
        m_nTimeoutMs);
}

CAutoResult CAutomation::WaitForFileDialog(int nTimeoutMs) {
    return WaitUntil(
        [] {
            const CModalStack::Entry* top = CModalStack::Top();
            // The kind is compared before the widget is used, so a message box on top simply keeps
            // the wait going.
            return top != nullptr && top->kind == CModalStack::Kind::FileDialog &&
                   top->widget->isVisible();
        },
        "a file dialog", nTimeoutMs);
}

CAutoResult CAutomation::AnswerFileDialog(const std::string& path) {
    return OnUi<bool>(
        [path] {
            CAutoValue<QWidget*> w = TopOfKind(CModalStack::Kind::FileDialog);
            if (!w)
                return CAutoValue<bool>(CAutoResult(w));
            QPointer<QFileDialog> dialog(static_cast<QFileDialog*>(w.value));
            // Looked up before delivery because a missing field can still be reported here. The
            // delivered part finds the field again by the same object name, so the two names must
            // stay equal.
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (edit == nullptr)
                return CAutoValue<bool>(CAutoResult::Fail("the file dialog has no name field"));
            Deliver([dialog, path] {
                if (!dialog)
                    return;
                auto* e = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                e->setFocus(Qt::OtherFocusReason);
                e->selectAll();
                // The path is set in one go, not typed key by key, and replaces whatever name the
                // dialog offered.
                e->setText(AfxToQString(path));
                auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                QPushButton* accept = nullptr;
                if (buttons != nullptr) {
                    // QDialogButtonBox::button gives null for a button the box does not have, so a
                    // dialog without Open is tried for Save.
                    accept = buttons->button(QDialogButtonBox::Open);
                    if (accept == nullptr)
                        accept = buttons->button(QDialogButtonBox::Save);
                }
                // Without an enabled button the dialog is accepted directly. The call goes by name
                // through the meta-object because accept is protected in QFileDialog.
                if (accept != nullptr && accept->isEnabled())
                    AfxSimulateClick(accept);
                else
                    QMetaObject::invokeMethod(dialog, "accept");
            });
            return CAutoValue<bool>(true);
        },
        m_nTimeoutMs);
}

CAutoResult CAutomation::CancelFileDialog() {
    return OnUi<bool>(
        [] {
            CAutoValue<QWidget*> w = TopOfKind(CModalStack::Kind::FileDialog);
            if (!w)
                return CAutoValue<bool>(CAutoResult(w));
            QPointer<QFileDialog> dialog(static_cast<QFileDialog*>(w.value));
            Deliver([dialog] {
                // Rejecting the dialog directly needs no Cancel button to be found or enabled.
                if (dialog)
                    dialog->reject();
            });
            return CAutoValue<bool>(true);
        },
        m_nTimeoutMs);
}

/*
 * Drives the application's Qt windows from code much as a user would, and reads back what they
 * show. Requests run on the UI thread through OnUi, either inline or as a queued step that the
 * calling thread waits for. Input is checked first and then passed to Deliver, which queues it
 * when the driver sits on another thread, so success there means accepted, not yet carried out.
 * CModalStack names the window to work on, with CWndTable as the fallback when nothing is modal.
 * RunDriver puts a driver on its own thread, and the handle's Join must come before Problems for a
 * final answer.
 */
#include "ModalStack.h"
#include "UiHandover.h"
#include "WndCore.h"
#include "WndTable.h"

#include <framework/Automation.h>
#include <framework/Dialog.h>
#include <framework/QtBridge.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMetaObject>
#include <QtCore/QThread>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Empty, since the timeout is all the constructor below stores besides it; the definition still
// has to stand here because make_shared needs a complete type.
struct CAutomation::CImpl {};

namespace {

std::string Str(int v) {
    return std::to_string(v);
}

// True while the UI thread runs a step for a driver on another thread.
thread_local bool t_bDriverStep = false;

// Runs fn on the UI thread and waits for its result at most timeoutMs. fn may
// refer to the caller's frame, so a step that has not started when the wait
// gives up is cancelled, and one that has started is waited for to its end:
// the UI thread never runs a step whose caller has returned.
template <typename T> CAutoValue<T> OnUi(std::function<CAutoValue<T>()> fn, int timeoutMs) {
    // Without an application object there is no event loop target to queue the step on, so the
    // caller would only wait for the timeout.
    if (QCoreApplication::instance() == nullptr)
        return CAutoResult::Fail("there is no application object");
    // On the UI thread the step must run inline: waiting here for a queued call would block the
    // very thread that has to run it. timeoutMs plays no part in this case.
    if (CWndCore::OnUiThread())
        return fn();
    // Handshake between the waiting caller and the queued step. Every field is read and written
    // under lock; started and cancelled exclude each other, because whichever side takes the lock
    // first decides.
    struct CState {
        std::mutex lock;
        std::condition_variable done;
        bool started = false;
        bool finished = false;
        bool cancelled = false;
        CAutoValue<T> result;
    };
    // Shared ownership, because after a timeout the caller returns while the queued call still
    // sits in the event queue and will look at cancelled later.
    auto state = std::make_shared<CState>();
    InvokeHanded(
        QCoreApplication::instance(),
        [state, fn] {
            {
                std::lock_guard<std::mutex> g(state->lock);
                // The caller has given up and its frame may be gone, so fn, which may hold
                // references into it, must not be touched.
                if (state->cancelled)
                    return;
                state->started = true;
            }
            // Tells Deliver that a driver on another thread is waiting for this step, so that
            // input gets queued instead of being run inside it.
            t_bDriverStep = true;
            // fn runs without the lock held; otherwise the caller could not wake from its timed
            // wait to see whether the step has started.
            CAutoValue<T> r = fn();
            t_bDriverStep = false;
            std::lock_guard<std::mutex> g(state->lock);
            state->result = std::move(r);
            state->finished = true;
            state->done.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> g(state->lock);
    // The timeout bounds the start of the step, not its length. With timeoutMs 5000, a step not
    // begun by then is cancelled, while one begun at 4990 that takes 300 ms makes the caller wait
    // about 5290 ms.
    if (!state->done.wait_for(g, std::chrono::milliseconds(timeoutMs),
                              [&] { return state->finished; })) {
        // wait_for returns with the lock held, so started cannot change between this test and
        // setting cancelled.
        if (!state->started) {
            state->cancelled = true;
            return CAutoResult::Fail("the UI thread did not answer within " + Str(timeoutMs) +
                                     " ms");
        }
        state->done.wait(g, [&] { return state->finished; });
    }
    return state->result;
}

// Input is delivered after the step that checked it has returned, so that a
// nested modal loop it opens does not hold up the driver.
void Deliver(std::function<void()> fn) {
    // A caller that is itself on the UI thread gets its input carried out at once, and returns
    // only when fn does, including any modal loop fn opens. Inside a driver's step the flag is set
    // and the input goes to the queue instead.
    if (CWndCore::OnUiThread() && !t_bDriverStep) {
        CUserInputScope scope;
        fn();
        return;
    }
    InvokeHanded(
        QCoreApplication::instance(),
        [fn = std::move(fn)] {
            // The scope is opened inside the queued call, so it surrounds the input itself and not
            // the step that queued it.
            CUserInputScope scope;
            fn();
        },
        Qt::QueuedConnection);
}

void PauseBetweenPolls() {
    // On the UI thread nothing else would handle events while WaitUntil polls, so the awaited
    // window could never appear; events are pumped here for up to 5 ms. Another thread just sleeps
    // and leaves the UI thread free.
    if (CWndCore::OnUiThread()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents();
        QThread::msleep(2);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The names carry their article so that they fit straight into the sentences built by Describe and
// TopOfKind.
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

// Yields a full clause for error texts, such as "a dialog (120) is open" or, with the text of the
// box added, "a message box ("Save?") is open". Null, meaning an empty modal stack, is a valid
// argument.
std::string Describe(const CModalStack::Entry* e) {
    if (e == nullptr)
        return "no window is open";
    std::string s = KindName(e->kind);
    if (e->kind == CModalStack::Kind::Dialog)
        s += " (" + Str(e->templateId) + ")";
    if (auto* box = qobject_cast<QMessageBox*>(e->widget.data()))
        s += " (\"" + AfxFromQString(box->text()) + "\")";
    return s + " is open";
}

// The dialog the steps work on: the innermost modal framework dialog, or
// without modal windows the newest visible top-level framework dialog.
CAutoValue<CWndRecord*> ActiveDialog() {
    const CModalStack::Entry* top = CModalStack::Top();
    if (top != nullptr) {
        // A message box, file dialog or menu on top blocks the dialog below it, so the steps are
        // refused instead of reaching past it, as a user could not either.
        if (top->kind != CModalStack::Kind::Dialog)
            return CAutoResult::Fail(Describe(top) + ", not a dialog");
        // The stack entry can outlast the window's record, hence the lookup by handle before the
        // record is used.
        CWndRecord* r = CWndTable::Lookup(top->hWnd);
        if (r == nullptr)
            return CAutoResult::Fail("the active dialog is closing");
        return CAutoValue<CWndRecord*>(r);
    }
    std::vector<HWND> tops = CWndTable::TopLevels();
    // Walks from the back of the list so that the last matching window wins; windows that are
    // hidden or are no dialogs are passed over.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        CWndRecord* r = CWndTable::Lookup(*it);
        if (r != nullptr && r->isDialog && r->widget->isVisible())
            return CAutoValue<CWndRecord*>(r);
    }
    return CAutoResult::Fail("no dialog is open");
}

// Gives 0 when the record's target is not a CDialog, so 0 in an error text or from GetDialogID
// means a dialog without a known template.
int DialogId(CWndRecord* dlg) {
    if (auto* d = dynamic_cast<CDialog*>(dlg->Target()))
        return static_cast<int>(d->m_nIDTemplate);
    return 0;
}

// A control of the active dialog or of its page shown.
CAutoValue<CWndRecord*> FindControl(int id) {
    CAutoValue<CWndRecord*> dlg = ActiveDialog();
    if (!dlg)
        return CAutoResult(dlg);
    // The first search covers only what is shown. The second, wider one serves the error text
    // alone: it tells a control on a page not shown apart from an id that does not exist.
    if (CWndRecord* c = CWndCore::FindChild(dlg.value, id, true))
        return CAutoValue<CWndRecord*>(c);
    if (CWndCore::FindChild(dlg.value, id, false) != nullptr)
        return CAutoResult::Fail("control " + Str(id) + " of dialog " + Str(DialogId(dlg.value)) +
                                 " is on a page that is not shown");
    return CAutoResult::Fail("control " + Str(id) + " not found in dialog " +
                             Str(DialogId(dlg.value)));
}

// The control, when a user could act on it.
CAutoValue<CWndRecord*> FindUsable(int id) {
    CAutoValue<CWndRecord*> c = FindControl(id);
    if (!c)
        return c;
    // QWidget::isVisible and isEnabled take the parents into account, so a control inside a hidden
    // or disabled parent is refused too. Hidden is reported before disabled when both hold.
    if (!c.value->widget->isVisible())
        return CAutoResult::Fail("control " + Str(id) + " is hidden");
    if (!c.value->widget->isEnabled())
        return CAutoResult::Fail("control " + Str(id) + " is disabled");
    return c;
}

// Type, PressKey and SetFocus all go through here, so the widget whose type and read-only state
// get checked is chosen the same way as the one that later receives focus and keys.
QWidget* FocusTarget(CWndRecord* c) {
    return c->impl ? c->impl->FocusWidget() : c->widget.data();
}

// Only the innermost modal window counts, even if one of the wanted kind lies beneath it. The
// error names both sides, for example "expected a message box, but a dialog (120) is open".
// Callers cast the returned widget to the Qt class that belongs to the kind, so the stack must
// record kinds truthfully.
CAutoValue<QWidget*> TopOfKind(CModalStack::Kind kind) {
    const CModalStack::Entry* top = CModalStack::Top();
    if (top == nullptr || top->kind != kind)
        return CAutoResult::Fail(std::string("expected ") + KindName(kind) + ", but " +
                                 Describe(top));
    return CAutoValue<QWidget*>(top->widget.data());
}

// Searches depth first and returns the first item whose data equals id. On success path holds the
// sub-menu actions to open, outermost first; for an item in the menu itself it stays empty. On
// failure path is as it was on entry.
QAction* FindMenuAction(QMenu* menu, UINT id, std::vector<QAction*>& path) {
    for (QAction* a : menu->actions()) {
        if (a->menu() != nullptr) {
            // Pushed before the descent and popped only when the branch has no match, so dead
            // branches leave no trace. If A holds B and the item is in a later sub-menu C, path
            // goes A, A B, A, empty, C.
            path.push_back(a);
            if (QAction* found = FindMenuAction(a->menu(), id, path))
                return found;
            // An action that has a sub-menu is never a match itself, even if it carries data; only
            // leaf items are commands.
            path.pop_back();
        } else if (a->data().isValid() && a->data().toUInt() == id) {
            return a;
        }
    }
    return nullptr;
}

// The modifiers are a bit set, so several can apply at once; bits other than these three are
// ignored.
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

// nTimeoutMs has two uses: it is the default for waits called with a negative timeout, and the
// time each single step may take to get started on the UI thread.
CAutomation::CAutomation(int nTimeoutMs)
    : m_nTimeoutMs(nTimeoutMs), m_pImpl(std::make_shared<CImpl>()) {}

// Polls pred on the UI thread until it holds or the time is up. pred may capture the caller's
// locals by reference, since OnUi never runs it after returning. At least one poll is made,
// whatever the timeout.
CAutoResult CAutomation::WaitUntil(const std::function<bool()>& pred, const std::string& what,
                                   int nTimeoutMs) {
    int timeout = nTimeoutMs < 0 ? m_nTimeoutMs : nTimeoutMs;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        // A wait of 0 still asks the UI thread once; the answer itself may take
        // as long as any other step.
        CAutoValue<bool> r = OnUi<bool>([&pred] { return CAutoValue<bool>(pred()); },
                                        std::max(timeout, m_nTimeoutMs));
        // A step that failed, for instance because the UI thread was busy, counts like a false
        // answer: the loop goes on until the time is up, and its own error text is dropped.
        if (r && r.value)
            return CAutoResult::Ok();
        if (clock.elapsed() >= timeout)
            return CAutoResult::Fail("timed out after " + Str(timeout) + " ms waiting for " + what);
        PauseBetweenPolls();
    }
}

// Template id 0 accepts any dialog. Only the innermost modal window is looked at, so a dialog
// covered by a message box is not found until the box is gone, and a modeless dialog is not found
// at all.
CAutoValue<HWND> CAutomation::WaitForDialog(int nTemplateID, int nTimeoutMs) {
    HWND found = nullptr;
    std::string seen;
    CAutoResult r = WaitUntil(
        [&] {
            const CModalStack::Entry* top = CModalStack::Top();
            // Recorded on every poll, so that the timeout error can say what was open at the last
            // look instead of the dialog asked for.
            seen = Describe(top);
            if (top == nullptr || top->kind != CModalStack::Kind::Dialog)
                return false;
            if (nTemplateID != 0 && top->templateId != nTemplateID)
                return false;
            // Set before the window is known to be visible; that does no harm because found is
            // used only when the wait succeeds.
            found = top->hWnd;
            return CWndTable::Lookup(found) != nullptr && top->widget->isVisible();
        },
        nTemplateID ? "dialog " + Str(nTemplateID) : std::string("a dialog"), nTimeoutMs);
    if (!r)
        return CAutoResult::Fail(r.error + " (" + seen + ")");
    return CAutoValue<HWND>(found);
}

// Searches the whole stack and not just its top, so a dialog hidden beneath another modal window
// still counts as open. With id 0 any live modal window does, menus and message boxes included. If
// none is open at the start, the first poll succeeds.
CAutoResult CAutomation::WaitForDialogClosed(int nTemplateID, int nTimeoutMs) {
    return WaitUntil(
        [&] {
            for (const auto& e : CModalStack::Entries()) {
                // The widget is already destroyed although its entry is still listed; such a
                // window counts as closed.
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

// Unlike the control steps, this accepts any kind of modal window, so the title of a message box
// or file dialog can be read. ActiveDialog serves only when nothing is modal.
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

// The text is taken in the same step that sees the box visible, so it belongs to that box even if
// the box closes right afterwards.
CAutoValue<std::string> CAutomation::WaitForMessageBox(int nTimeoutMs) {
    std::string text;
    CAutoResult r = WaitUntil(
        [&] {
            const CModalStack::Entry* top = CModalStack::Top();
            auto* box = top ? qobject_cast<QMessageBox*>(top->widget.data()) : nullptr;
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
                // Buttons are matched by the result number stored in this property, not by Qt's
                // standard button values or by caption.
                if (b->property("cfgpResult").toInt() == nButtonID) {
                    // The click is delivered later, when the box may have gone by other means; the
                    // QPointer is null then and the click is dropped. Success was already
                    // returned, so a driver that depends on the box being gone has to wait for
                    // that.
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

// Lists only the innermost menu's own level; items of sub-menus that are not open do not appear.
CAutoValue<std::vector<std::string>> CAutomation::WaitForPopupMenu(int nTimeoutMs) {
    std::vector<std::string> items;
    CAutoResult r = WaitUntil(
        [&] {
            const CModalStack::Entry* top = CModalStack::Top();
            auto* menu = top ? qobject_cast<QMenu*>(top->widget.data()) : nullptr;
            if (menu == nullptr || !menu->isVisible())
                return false;
            items.clear();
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

// The command is searched through all sub-menus and checked for being enabled before any key is
// sent, so an unknown or disabled command leaves the menu open and untouched.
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
            if (!action->isEnabled())
                return CAutoValue<bool>(CAutoResult::Fail(
                    "menu command " + Str(static_cast<int>(nCommandID)) + " is disabled"));
            // The keys go out after this step has returned, because the command chosen may open a
            // modal dialog whose loop would otherwise hold the driver up.
            QPointer<QMenu> root(menu);
            Deliver([root, path, action] {
                // As a user does with the keyboard: into each sub-menu, then
                // Enter on the item.
                QMenu* current = root;
                for (QAction* step : path) {
                    if (current == nullptr)
                        return;
                    // Marks the sub-menu's entry and presses Right to open it, then moves on to
                    // that menu. For an item two levels down this runs twice before Return is sent
                    // to the innermost menu.
                    current->setActiveAction(step);
                    AfxSimulateKey(current, Qt::Key_Right);
                    current = step->menu();
                }
                if (current == nullptr)
                    return;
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
            // Escape goes to the innermost menu; the step reports success once the key is queued.
            CAutoValue<QWidget*> w = TopOfKind(CModalStack::Kind::PopupMenu);
            if (!w)
                return CAutoValue<bool>(CAutoResult(w));
            QPointer<QWidget> menu(w.value);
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
            return top != nullptr && top->kind == CModalStack::Kind::FileDialog &&
                   top->widget->isVisible();
        },
        "a file dialog", nTimeoutMs);
}

// Enters path into the name field and accepts the dialog. path is captured by value, first by the
// step and again by the delivered input, which can run after the caller's string has gone.
CAutoResult CAutomation::AnswerFileDialog(const std::string& path) {
    return OnUi<bool>(
        [path] {
            CAutoValue<QWidget*> w = TopOfKind(CModalStack::Kind::FileDialog);
            if (!w)
                return CAutoValue<bool>(CAutoResult(w));
            QPointer<QFileDialog> dialog(static_cast<QFileDialog*>(w.value));
            // Relies on the object names used inside Qt's own widget-based file dialog; a dialog
            // without such a field is refused here, before anything is queued.
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (edit == nullptr)
                return CAutoValue<bool>(CAutoResult::Fail("the file dialog has no name field"));
            Deliver([dialog, path] {
                if (!dialog)
                    return;
                auto* e = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                e->setFocus(Qt::OtherFocusReason);
                e->selectAll();
                e->setText(AfxToQString(path));
                // A dialog for opening has an Open button and one for saving a Save button, so the
                // second is tried when the first is absent.
                auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                QPushButton* accept = nullptr;
                if (buttons != nullptr) {
                    accept = buttons->button(QDialogButtonBox::Open);
                    if (accept == nullptr)
                        accept = buttons->button(QDialogButtonBox::Save);
                }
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
                if (dialog)
                    dialog->reject();
            });
            return CAutoValue<bool>(true);
        },
        m_nTimeoutMs);
}

// Sends a normal close request to the innermost modal window of any kind, or else to the active
// modeless dialog. The window's close handling still applies and may keep it open, so success does
// not mean it has closed.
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
            QPointer<QWidget> w(target);
            Deliver([w] {
                if (w)
                    w->close();
            });
            return CAutoValue<bool>(true);
        },
        m_nTimeoutMs);
}

// ---- controls

namespace {

// Common path of the steps that act on a control. The check runs at once and its error goes back
// to the driver; act is delivered afterwards and can report nothing. An empty check means that
// being visible and enabled is enough.
CAutoResult ActOn(int id, int timeout, const std::function<CAutoResult(CWndRecord*)>& check,
                  const std::function<void(HWND)>& act) {
    return OnUi<bool>(
        [=] {
            CAutoValue<CWndRecord*> c = FindUsable(id);
            if (!c)
                return CAutoValue<bool>(CAutoResult(c));
            if (check) {
                CAutoResult r = check(c.value);
                if (!r)
                    return CAutoValue<bool>(r);
            }
            // The handle is kept instead of the record, because the record may be gone when the
            // input runs. The lookup just before act is what lets the act functions use
            // CWndTable::Lookup(h) without a null test.
            HWND h = c.value->hWnd;
            Deliver([act, h] {
                if (CWndTable::Lookup(h) != nullptr)
                    act(h);
            });
            return CAutoValue<bool>(true);
        },
        timeout);
}

// Common path of the reading methods. It uses FindControl and not FindUsable, so hidden and
// disabled controls can be read as well, as long as they are not on a page that is out of view.
// Nothing is delivered: the value is final when the call returns.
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

} // namespace

CAutoResult CAutomation::Click(int nID) {
    return ActOn(nID, m_nTimeoutMs, {}, [](HWND h) {
        CWndRecord* r = CWndTable::Lookup(h);
        // A control with an impl decides itself what a click means; without one, a plain mouse
        // click goes to its widget.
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

CAutoResult CAutomation::SetCheck(int nID, bool bChecked) {
    return ActOn(
        nID, m_nTimeoutMs,
        [](CWndRecord* r) -> CAutoResult {
            int check = 0;
            if (!r->impl)
                return CAutoResult::Fail("control " + Str(r->id) + " has no check state");
            // The state read here is thrown away; the call only finds out whether the control has
            // one, so that the driver gets the error before anything is queued.
            return r->impl->AutoGetCheck(check);
        },
        [bChecked](HWND h) {
            CWndRecord* r = CWndTable::Lookup(h);
            int check = 0;
            // Read again at delivery, since earlier queued input may have changed it since the
            // check.
            r->impl->AutoGetCheck(check);
            // Clicks once, and only if the state differs, so that the control reacts as it does to
            // a user. BST_INDETERMINATE counts as not checked: asked for checked it gets one
            // click, asked for unchecked it is left alone.
            if ((check == BST_CHECKED) != bChecked)
                r->impl->AutoClick();
        });
}

// Replaces the whole content instead of adding to it. Only single-line and plain multi-line edits
// that are not read-only are accepted.
CAutoResult CAutomation::Type(int nID, const std::string& text) {
    return ActOn(
        nID, m_nTimeoutMs,
        [](CWndRecord* r) -> CAutoResult {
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
            // With everything selected, the first character typed removes the old text.
            if (auto* line = qobject_cast<QLineEdit*>(f))
                line->selectAll();
            else if (auto* multi = qobject_cast<QPlainTextEdit*>(f))
                multi->selectAll();
            // Typing an empty text would send no keys and leave the old content standing, so
            // Delete clears the selection instead.
            if (text.empty())
                AfxSimulateKey(f, Qt::Key_Delete);
            else
                AfxSimulateText(f, AfxToQString(text));
        });
}

CAutoResult CAutomation::PressKey(int nID, UINT vk, UINT modifiers) {
    // The key is translated before any UI step, so an unknown one fails at once, even when no
    // window is open.
    int key = AfxQtKeyFromVirtualKey(vk);
    if (key == Qt::Key_unknown)
        return CAutoResult::Fail("virtual key " + Str(static_cast<int>(vk)) + " is not known");
    Qt::KeyboardModifiers mods = ToQt(modifiers);
    // An id directs the key to that control, which takes the focus first. Id 0 leaves the focus
    // alone and sends the key to wherever it is now.
    if (nID != 0) {
        return ActOn(nID, m_nTimeoutMs, {}, [key, mods](HWND h) {
            QWidget* f = FocusTarget(CWndTable::Lookup(h));
            f->setFocus(Qt::OtherFocusReason);
            AfxSimulateKey(f, key, mods);
        });
    }
    return OnUi<bool>(
        [key, mods] {
            QWidget* top = CModalStack::TopWidget();
            if (top == nullptr) {
                CAutoValue<CWndRecord*> d = ActiveDialog();
                if (!d)
                    return CAutoValue<bool>(CAutoResult(d));
                top = d.value->widget;
            }
            // The window's own focus widget comes first, since the application reports none while
            // its windows are not active. The window itself is the last resort, so there is always
            // a receiver.
            QWidget* target = top->focusWidget();
            if (target == nullptr)
                target = QApplication::focusWidget();
            if (target == nullptr)
                target = top;
            QPointer<QWidget> t(target);
            Deliver([t, key, mods] {
                if (t)
                    AfxSimulateKey(t, key, mods);
            });
            return CAutoValue<bool>(true);
        },
        m_nTimeoutMs);
}

// Uses the tab reason, so the control reacts as if it had been reached with the Tab key, which for
// a line edit selects its text.
CAutoResult CAutomation::SetFocus(int nID) {
    return ActOn(nID, m_nTimeoutMs, {},
                 [](HWND h) { FocusTarget(CWndTable::Lookup(h))->setFocus(Qt::TabFocusReason); });
}

CAutoResult CAutomation::SetTrackbarPos(int nID, int nPos) {
    return ActOn(
        nID, m_nTimeoutMs,
        [nPos](CWndRecord* r) -> CAutoResult {
            // The slider type and the impl are both tested here, because act goes through impl
            // without asking again. Both ends of the range are allowed: for 0..100, position 100
            // passes and 101 is refused.
            auto* s = qobject_cast<QSlider*>(r->widget.data());
            if (s == nullptr || !r->impl)
                return CAutoResult::Fail("control " + Str(r->id) + " is not a trackbar");
            if (nPos < s->minimum() || nPos > s->maximum())
                return CAutoResult::Fail("position " + Str(nPos) + " is outside " +
                                         Str(s->minimum()) + ".." + Str(s->maximum()));
            return CAutoResult::Ok();
        },
        [nPos](HWND h) { CWndTable::Lookup(h)->impl->AutoSetPos(nPos); });
}

namespace {
// Shared by acting and reading methods; success also assures them that impl is not null. With 3
// items the valid indexes are 0 to 2. An empty list passes, provided that the control can count
// its items.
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

CAutoResult CheckTreePath(CWndRecord* r, const std::string& path) {
    if (!r->impl)
        return CAutoResult::Fail("control " + Str(r->id) + " is not a tree");
    std::vector<std::string> paths;
    CAutoResult c = r->impl->AutoGetTreeItems(paths);
    if (!c)
        return c;
    // path must equal one of the strings the control lists, character for character; a partial
    // path or other case does not match.
    if (std::find(paths.begin(), paths.end(), path) == paths.end())
        return CAutoResult::Fail("tree " + Str(r->id) + " has no item \"" + path + "\"");
    return CAutoResult::Ok();
}
} // namespace

// All indexes are checked before anything is selected, so one bad index leaves the selection as it
// was.
CAutoResult CAutomation::SelectListItems(int nID, const std::vector<int>& items) {
    return ActOn(
        nID, m_nTimeoutMs, [items](CWndRecord* r) { return CheckItems(r, items); },
        [items](HWND h) { CWndTable::Lookup(h)->impl->AutoSelectItems(items); });
}

CAutoResult CAutomation::ClickListItem(int nID, int item, bool bDoubleClick, bool bStateImage) {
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
            // Only the presence of an impl is checked. Whether a label can be edited at that
            // moment shows up later, in the delivered call, whose outcome does not reach the
            // driver.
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

// ---- reading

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

CAutoValue<bool> CAutomation::IsChecked(int nID) {
    CAutoValue<int> c = GetCheck(nID);
    if (!c)
        return CAutoResult(c);
    return CAutoValue<bool>(c.value == BST_CHECKED);
}

// Asks about the control in its surroundings: it is false as well when a parent is disabled. A
// control on a page that is not shown gives an error, as with every use of Read.
CAutoValue<bool> CAutomation::IsEnabled(int nID) {
    return Read<bool>(nID, m_nTimeoutMs,
                      [](CWndRecord* r) { return CAutoValue<bool>(r->widget->isEnabled()); });
}

CAutoValue<bool> CAutomation::IsVisible(int nID) {
    // Does not go through Read, because FindControl fails for a control on a page that is not
    // shown, whereas here that is a valid answer: the wide search finds it and isVisible says
    // false.
    return OnUi<bool>(
        [nID] {
            CAutoValue<CWndRecord*> d = ActiveDialog();
            if (!d)
                return CAutoValue<bool>(CAutoResult(d));
            CWndRecord* c = CWndCore::FindChild(d.value, nID, false);
            if (c == nullptr)
                return CAutoValue<bool>(CAutoResult::Fail(
                    "control " + Str(nID) + " not found in dialog " + Str(DialogId(d.value))));
            return CAutoValue<bool>(c->widget->isVisible());
        },
        m_nTimeoutMs);
}

// A missing control is the successful answer false; an error means only that no dialog could be
// asked. Pages that are not shown are searched too.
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
    return Read<std::string>(nID, m_nTimeoutMs, [](CWndRecord* r) {
        return CAutoValue<std::string>(CWndCore::GetText(r));
    });
}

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

CAutoValue<std::string> CAutomation::GetItemText(int nID, int item, int subItem) {
    return Read<std::string>(nID, m_nTimeoutMs, [=](CWndRecord* r) -> CAutoValue<std::string> {
        // Checked first so that a bad index gets an error with the item count. subItem is not
        // checked here but passed on to the impl, which may refuse it.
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

CAutoValue<UINT> CAutomation::GetItemState(int nID, int item) {
    return Read<UINT>(nID, m_nTimeoutMs, [=](CWndRecord* r) -> CAutoValue<UINT> {
        // The same index check as in GetItemText, so both report an invalid item in the same
        // words.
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
        CAutoResult res = r->impl->AutoGetSelectedTreeItem(path);
        if (!res)
            return res;
        return CAutoValue<std::string>(path);
    });
}

CAutoValue<UINT> CAutomation::GetTreeItemState(int nID, const std::string& path) {
    return Read<UINT>(nID, m_nTimeoutMs, [path](CWndRecord* r) -> CAutoValue<UINT> {
        // The path is looked for among the listed items first, so a wrong one fails with a text
        // that names it before the state is asked for.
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

CAutoValue<int> CAutomation::GetFocusID() {
    return OnUi<int>(
        [] {
            QWidget* f = QApplication::focusWidget();
            // The application has no focus widget while none of its windows is active; the
            // innermost modal window still remembers which of its children would have the focus.
            if (f == nullptr) {
                if (QWidget* top = CModalStack::TopWidget())
                    f = top->focusWidget();
            }
            CWndRecord* r = CWndTable::Lookup(AfxFindHwnd(f));
            // 0 stands for no framework window found for the focus, and is a successful answer,
            // not an error.
            return CAutoValue<int>(r ? r->id : 0);
        },
        m_nTimeoutMs);
}

// The Expect methods take one reading and compare; they do not wait for the state to come about.
// An error in reading is passed on unchanged, so it can be told from a mismatch, which names both
// the expected and the found value.
CAutoResult CAutomation::ExpectChecked(int nID, bool bChecked) {
    CAutoValue<bool> v = IsChecked(nID);
    if (!v)
        return v;
    if (v.value != bChecked)
        return CAutoResult::Fail("control " + Str(nID) + ": expected " +
                                 (bChecked ? "checked" : "unchecked") + ", found " +
                                 (v.value ? "checked" : "unchecked"));
    return CAutoResult::Ok();
}

CAutoResult CAutomation::ExpectEnabled(int nID, bool bEnabled) {
    CAutoValue<bool> v = IsEnabled(nID);
    if (!v)
        return v;
    if (v.value != bEnabled)
        return CAutoResult::Fail("control " + Str(nID) + ": expected " +
                                 (bEnabled ? "enabled" : "disabled") + ", found " +
                                 (v.value ? "enabled" : "disabled"));
    return CAutoResult::Ok();
}

CAutoResult CAutomation::ExpectVisible(int nID, bool bVisible) {
    CAutoValue<bool> v = IsVisible(nID);
    if (!v)
        return v;
    if (v.value != bVisible)
        return CAutoResult::Fail("control " + Str(nID) + ": expected " +
                                 (bVisible ? "visible" : "hidden") + ", found " +
                                 (v.value ? "visible" : "hidden"));
    return CAutoResult::Ok();
}

// Compares the whole text exactly, and quotes both strings so that differences in blanks at the
// ends can be seen.
CAutoResult CAutomation::ExpectText(int nID, const std::string& text) {
    CAutoValue<std::string> v = GetText(nID);
    if (!v)
        return v;
    if (v.value != text)
        return CAutoResult::Fail("control " + Str(nID) + ": expected \"" + text + "\", found \"" +
                                 v.value + "\"");
    return CAutoResult::Ok();
}

// hWnd null means the innermost modal window or else the active dialog; a handle given explicitly
// can name any window that still has a widget.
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
            // grab paints the widget into a pixmap instead of copying the screen, so windows lying
            // over it do not show in the picture.
            QPixmap picture = w->grab();
            // The format is fixed to PNG whatever ending path has. A null picture, as from a
            // widget of zero size, is reported like a failed write.
            if (picture.isNull() || !picture.save(AfxToQString(path), "PNG"))
                return CAutoValue<bool>(CAutoResult::Fail("cannot write the picture to " + path));
            return CAutoValue<bool>(true);
        },
        m_nTimeoutMs);
}

// ---- drivers

struct CDriverHandle::CState {
    std::thread thread;
    std::mutex lock;
    std::string problems;
    bool finished = false;
};

// A handle that was moved from has a null m_pState; Join then returns at once and Problems gives
// an empty text.
CDriverHandle::CDriverHandle(CDriverHandle&&) noexcept = default;
CDriverHandle& CDriverHandle::operator=(CDriverHandle&&) noexcept = default;

// Waits for the driver, so letting a handle go out of scope blocks until the driver is done,
// including the closing of windows it left open.
CDriverHandle::~CDriverHandle() {
    Join();
}

void CDriverHandle::Join() {
    // After the first join the thread is no longer joinable, so calling Join again, or from the
    // destructor, does nothing.
    if (!m_pState || !m_pState->thread.joinable())
        return;
    // The driver may still need the UI thread (its last steps, closing what it
    // left open), so a UI thread that waits keeps handling events.
    if (CWndCore::OnUiThread()) {
        for (;;) {
            {
                // The lock is held only for the look at finished. It must be free while events are
                // handled, because the driver needs it to store its result.
                std::lock_guard<std::mutex> g(m_pState->lock);
                if (m_pState->finished)
                    break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents();
            QThread::msleep(1);
        }
    }
    // On the UI thread the driver has by now set finished as its last act, so this waits only for
    // the thread to wind down. Any other thread waits here for the driver's whole run.
    m_pState->thread.join();
}

// The text is written once, at the very end of the driver's run; before that it is empty, which
// looks the same as a run without problems.
std::string CDriverHandle::Problems() {
    if (!m_pState)
        return std::string();
    std::lock_guard<std::mutex> g(m_pState->lock);
    return m_pState->problems;
}

namespace {

// Ends every modal window still open, innermost first; their names.
std::string CloseModalWindows() {
    std::string closed;
    // A copy, because ending a window can change the stack during the walk.
    std::vector<CModalStack::Entry> entries = CModalStack::Entries();
    // A nested window's loop has to return before the one beneath it can, hence from the back.
    // With a message box over dialog 120, the result reads "a message box ("Save?") is open; a
    // dialog (120) is open".
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // An earlier round may have taken this window down with it.
        if (it->widget.isNull())
            continue;
        closed += std::string(closed.empty() ? "" : "; ") + Describe(&*it);
        switch (it->kind) {
        case CModalStack::Kind::Dialog:
            // A framework dialog is ended through its own EndDialog, with -1 as result, while Qt's
            // dialogs are rejected. A menu is no QDialog and is simply closed.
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

} // namespace

// Starts driver on a new thread and returns at once. Exceptions from the driver must not leave the
// thread function, as that would end the process, so they become text in problems.
CDriverHandle RunDriver(std::function<void(CAutomation&)> driver, int nTimeoutMs) {
    CDriverHandle handle;
    handle.m_pState = std::make_shared<CDriverHandle::CState>();
    auto state = handle.m_pState;
    // The thread holds its own reference to the state, so the lock and the result stay valid for
    // it regardless of the handle.
    state->thread = std::thread([state, driver = std::move(driver), nTimeoutMs] {
        CAutomation automation(nTimeoutMs);
        std::string problems;
        try {
            driver(automation);
        } catch (const std::exception& e) {
            problems = std::string("the driver failed: ") + e.what();
        } catch (...) {
            problems = "the driver failed with an exception";
        }
        // Let the last delivered input take effect before anything counts as
        // left open.
        CAutoResult closed = automation.WaitForDialogClosed(0, nTimeoutMs);
        if (!closed) {
            // Closing has to happen on the UI thread. If that thread does not answer either, the
            // error of the step is reported in place of the window names.
            CAutoValue<std::string> left = OnUi<std::string>(
                [] { return CAutoValue<std::string>(CloseModalWindows()); }, nTimeoutMs);
            std::string text = left ? left.value : left.error;
            // Empty when the windows closed by themselves after the wait gave up, and then nothing
            // is reported. Otherwise a driver that threw "x" with dialog 120 open yields "the
            // driver failed: x; left open: a dialog (120) is open".
            if (!text.empty())
                problems += (problems.empty() ? "" : "; ") + std::string("left open: ") + text;
        }
        // problems and finished are set under one lock, so whoever sees finished also sees the
        // final text. Nothing may follow that needs the UI thread, since Join stops handling
        // events once finished is set.
        std::lock_guard<std::mutex> g(state->lock);
        state->problems = problems;
        state->finished = true;
    });
    return handle;
}

// Removes what is still open and returns one line per window, or an empty text if there was none.
// It works on widgets directly, without OnUi, so it has to be called on the UI thread.
std::string AfxCloseLeftWindows() {
    std::string left;
    auto add = [&](const std::string& s) { left += (left.empty() ? "" : "\n") + s; };
    for (HWND h : CWndTable::TopLevels()) {
        // Destroying one window may have removed another that is still on the list, so each handle
        // is looked up afresh.
        CWndRecord* r = CWndTable::Lookup(h);
        if (r == nullptr)
            continue;
        // The title and dialog id are read before Destroy, which ends the record they come from.
        add("framework window \"" + AfxFromQString(r->widget->windowTitle()) + "\"" +
            (r->isDialog ? " (dialog " + Str(DialogId(r)) + ")" : std::string()));
        CWndCore::Destroy(h);
    }
    if (QApplication::instance() != nullptr) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The second pass covers visible top-level widgets that remain after the framework
            // windows. They are hidden and not deleted, as their owners may still refer to them;
            // menus are neither reported nor hidden.
            if (w->isVisible() && !w->inherits("QMenu")) {
                add(std::string("widget ") + w->metaObject()->className() + " \"" +
                    AfxFromQString(w->windowTitle()) + "\"");
                w->hide();
            }
        }
    }
    return left;
}

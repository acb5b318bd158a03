/*
 * Carries a window record from creation to destruction and brings messages to the object behind
 * it. MakeRecord builds the record and BindWidget ties it to its Qt widget; Send, Post and the
 * size notice end in Dispatch, which calls the target's WindowProc in its module context. The
 * event filter hands mouse and key input to OnWndMsg directly. Send and Post move calls from other
 * threads to the UI thread. Open CUserInputScope objects are counted in g_inputDepth, and widgets
 * freed meanwhile wait in a list until the outermost scope ends.
 */
#include "WndCore.h"

#include "UiHandover.h"
#include "WndTable.h"

#include <framework/QtBridge.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <algorithm>

namespace {

// The number of open CUserInputScope objects. Above zero, FreeWidget hides and queues a widget
// instead of deleting it.
int g_inputDepth = 0;
// QPointer entries turn null when Qt deletes a widget first, for instance along with its parent,
// and deleting null does nothing.
std::vector<QPointer<QWidget>>& PendingDeletes() {
    static std::vector<QPointer<QWidget>> pending;
    return pending;
}
Qt::KeyboardModifiers g_modifiers;
Qt::MouseButtons g_buttons;
QPoint g_inputPos;
// False until the first key press or mouse button event; until then CurrentInputPos asks for the
// live cursor position.
bool g_bInputPos = false;

// Records the modifiers of the input being delivered (for GetKeyState), and
// gives subclassing objects the mouse and key messages of their control.
class CInputFilter : public QObject {
public:
    // Installed on the application object, so it sees the events of its objects before they do. It
    // returns false on every path, which lets Qt go on with its own handling.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            g_modifiers = static_cast<QKeyEvent*>(event)->modifiers();
            // A key carries no position: the mouse's at that moment, as on
            // the target system.
            if (event->type() == QEvent::KeyPress) {
                g_inputPos = QCursor::pos();
                g_bInputPos = true;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            g_modifiers = static_cast<QMouseEvent*>(event)->modifiers();
            g_buttons = static_cast<QMouseEvent*>(event)->buttons();
            g_inputPos = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            g_bInputPos = true;
            break;
        default:
            break;
        }
        // Qt delivers input to window objects that are not widgets too. Their events update the
        // state above, but have no record to be forwarded to.
        if (!watched->isWidgetType())
            return false;
        return ForwardToObject(static_cast<QWidget*>(watched), event);
    }

private:
    static bool ForwardToObject(QWidget* w, QEvent* event) {
        UINT message = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(event);
            // Other buttons are left to Qt alone.
            if (me->button() != Qt::LeftButton)
                return false;
            message = event->type() == QEvent::MouseButtonPress     ? WM_LBUTTONDOWN
                      : event->type() == QEvent::MouseButtonRelease ? WM_LBUTTONUP
                                                                    : WM_LBUTTONDBLCLK;
            if (me->modifiers() & Qt::ShiftModifier)
                wParam |= MK_SHIFT;
            if (me->modifiers() & Qt::ControlModifier)
                wParam |= MK_CONTROL;
            if (event->type() == QEvent::MouseButtonPress)
                wParam |= MK_LBUTTON;
            QPoint p = me->position().toPoint();
            // Widget coordinates with x in the low word and y in the high word: (10, 20) becomes
            // 0x0014000A.
            lParam = MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()));
            break;
        }
        case QEvent::KeyPress: {
            auto* ke = static_cast<QKeyEvent*>(event);
            message = WM_KEYDOWN;
            wParam = AfxVirtualKeyFromQt(ke->key());
            // A repeat count of 1; the scan code and flag bits stay zero.
            lParam = 1;
            if (wParam == 0)
                return false;
            break;
        }
        default:
            return false;
        }
        CWndRecord* r = CWndTable::FromWidget(w);
        // Windows with only their default object, and dialogs, get no raw input.
        if (r == nullptr || r->pWnd == nullptr || r->isDialog)
            return false;
        // Only objects of the caller see raw input; the control's own
        // behaviour (Qt's) runs in any case, as a subclass calling the
        // default would.
        CUserInputScope scope;
        CWnd* target = r->pWnd;
        LRESULT result = 0;
        CModuleContextGuard guard(target->m_pModuleState);
        // Calls OnWndMsg instead of WindowProc, so that no default procedure runs beside Qt's own
        // handling. The result is not used.
        target->OnWndMsg(message, wParam, lParam, &result);
        return false;
    }
};

CInputFilter* g_pFilter = nullptr;

} // namespace

// False as well when no application object exists, which sends callers down the path for other
// threads.
bool CWndCore::OnUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

// May be called any number of times, as MakeRecord does for each window. The application owns the
// filter, and the pointer is cleared when it goes, so a later application object gets a new one.
void CWndCore::InstallAppFilter() {
    if (g_pFilter != nullptr || QCoreApplication::instance() == nullptr)
        return;
    g_pFilter = new CInputFilter();
    g_pFilter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(g_pFilter);
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed,
                     [] { g_pFilter = nullptr; });
}

Qt::KeyboardModifiers CWndCore::CurrentModifiers() {
    return g_modifiers;
}
QPoint CWndCore::CurrentInputPos() {
    return g_bInputPos ? g_inputPos : QCursor::pos();
}

Qt::MouseButtons CWndCore::CurrentButtons() {
    return g_buttons;
}

void CWndCore::EnterInput() {
    ++g_inputDepth;
}

void CWndCore::LeaveInput() {
    if (--g_inputDepth > 0)
        return;
    g_inputDepth = 0;
    // The list is taken over before anything is deleted, because a widget's destruction can run
    // code that opens and closes a scope and so comes back here; it then finds an empty list.
    auto pending = std::move(PendingDeletes());
    PendingDeletes().clear();
    for (auto& w : pending)
        delete w.data();
}

void CWndCore::FreeWidget(QWidget* widget) {
    if (widget == nullptr)
        return;
    if (g_inputDepth > 0) {
        // Hidden at once, so that the widget disappears from the screen although its deletion has
        // to wait.
        widget->hide();
        PendingDeletes().emplace_back(widget);
        return;
    }
    delete widget;
}

// The object made here belongs to the record as pDefault and carries the handle from the start;
// pWnd is not set. A parent that is not found leaves the window in no list of children.
CWndRecord* CWndCore::MakeRecord(QWidget* widget, HWND hParent, const std::string& className,
                                 DWORD style, int id, const ControlObjectFactory& objectFactory) {
    InstallAppFilter();
    CWndRecord* r = CWndTable::Create(widget);
    r->className = className;
    r->style = style;
    r->id = id;
    r->hParent = hParent;
    r->moduleState = AfxGetModuleState();
    CWnd* obj = objectFactory ? objectFactory() : nullptr;
    if (obj == nullptr)
        obj = new CWnd();
    obj->m_hWnd = r->hWnd;
    r->pDefault.reset(obj);
    if (CWndRecord* parent = CWndTable::Lookup(hParent))
        parent->children.push_back(r->hWnd);
    if (widget != nullptr)
        BindWidget(r, widget);
    return r;
}

void CWndCore::BindWidget(CWndRecord* r, QWidget* widget) {
    CWndTable::SetWidget(r, widget);
    // The connection captures the handle, not the record, since the record may be gone by the time
    // the widget dies.
    HWND h = r->hWnd;
    // Qt may delete a widget without DestroyWindow (its Qt parent went away
    // first); the record then goes without messages.
    // The widget is half gone when it says so: the record forgets it first,
    // so that it is not freed a second time.
    QObject::connect(widget, &QObject::destroyed, [h] {
        if (CWndRecord* r = CWndTable::LookupRaw(h))
            r->widget.clear();
        CWndCore::Destroy(h);
    });
}

LRESULT CWndCore::Dispatch(CWndRecord* r, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* target = r->Target();
    if (target == nullptr)
        return 0;
    // The object's own module state comes first; the record's, taken when the window was made,
    // fills in for an object without one.
    CModuleContextGuard guard(target->m_pModuleState ? target->m_pModuleState : r->moduleState);
    return target->WindowProc(message, wParam, lParam);
}

LRESULT CWndCore::Send(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (OnUiThread()) {
        CWndRecord* r = CWndTable::Lookup(hWnd);
        if (r == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        return Dispatch(r, message, wParam, lParam);
    }
    // Another thread only asks whether the handle is alive. The record itself is looked up on the
    // UI thread.
    if (!CWndTable::IsAlive(hWnd) || QCoreApplication::instance() == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LRESULT result = 0;
    CHandoverPoint done;
    // The lambda can use this function's locals by reference, because the blocking connection
    // holds the caller until it has run. On the UI thread the same call would deadlock, which is
    // why that case dispatches directly above.
    InvokeHanded(
        QCoreApplication::instance(),
        [&] {
            CUserInputScope scope;
            // The window may have gone while the call was queued; the result then stays 0.
            if (CWndRecord* r = CWndTable::Lookup(hWnd))
                result = Dispatch(r, message, wParam, lParam);
            // Comes after result is written; the waiting thread calls Receive before it reads it.
            done.Publish();
        },
        Qt::BlockingQueuedConnection);
    done.Receive();
    return result;
}

// Success means the message was queued, not that it was handled. Since the caller goes on at once,
// anything lParam points to must live until delivery, and the handler's result is dropped.
BOOL CWndCore::Post(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!CWndTable::IsAlive(hWnd) || app == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bool queued = InvokeHanded(
        app,
        [hWnd, message, wParam, lParam] {
            CUserInputScope scope;
            // Looked up at delivery: a message for a window destroyed in the meantime is dropped.
            if (CWndRecord* r = CWndTable::Lookup(hWnd))
                Dispatch(r, message, wParam, lParam);
        },
        Qt::QueuedConnection);
    if (!queued) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

void CWndCore::NotifySizeIfChanged(CWndRecord* r) {
    if (r == nullptr || r->widget.isNull() || r->destroying)
        return;
    QSize s = r->widget->size();
    if (s == r->lastClientSize)
        return;
    // Stored before the dispatch, so that a WM_SIZE handler leading back here with the same size
    // does not send the message again.
    r->lastClientSize = s;
    UINT kind = r->widget->isMinimized()   ? SIZE_MINIMIZED
                : r->widget->isMaximized() ? SIZE_MAXIMIZED
                                           : SIZE_RESTORED;
    // Width goes in the low word and height in the high word: 640 by 480 arrives as 0x01E00280.
    Dispatch(r, WM_SIZE, kind,
             MAKELPARAM(static_cast<WORD>(s.width()), static_cast<WORD>(s.height())));
}

// Tears a window down in a fixed order: its own WM_DESTROY, then the children, timers, parent link
// and control, then the record, the widget and finally PostNcDestroy. Returns false only when the
// handle has no record.
bool CWndCore::Destroy(HWND hWnd) {
    CWndRecord* r = CWndTable::LookupRaw(hWnd);
    if (r == nullptr)
        return false;
    if (r->widget.isNull()) {
        // Qt deleted the widget under the record: drop the record quietly.
        if (r->pWnd != nullptr)
            r->pWnd->m_hWnd = nullptr;
        if (CWndRecord* parent = CWndTable::LookupRaw(r->hParent)) {
            auto& list = parent->children;
            list.erase(std::remove(list.begin(), list.end(), hWnd), list.end());
        }
        for (auto& [id, timer] : r->timers)
            delete timer;
        r->timers.clear();
        r->impl.reset();
        CWndTable::Remove(hWnd);
        return true;
    }
    // A handler may ask for destruction again while it is under way; the outer call finishes the
    // work.
    if (r->destroying || r->inDestroy)
        return true;
    r->inDestroy = true;
    // Open until this function returns, so the FreeWidget calls here and for the children only
    // hide and queue. The widgets are deleted after PostNcDestroy, or later if an outer scope is
    // still open.
    CUserInputScope scope;
    if (r->onDestroy)
        r->onDestroy();
    // WM_DESTROY goes to the window first, then to its children.
    Dispatch(r, WM_DESTROY, 0, 0);
    // A WM_DESTROY handler that did not call the default leaves the control's own part undone; it
    // is run here.
    if (r->impl && !r->defaultDestroyDone) {
        r->defaultDestroyDone = true;
        LRESULT ignored = 0;
        r->impl->DefWindowProc(WM_DESTROY, 0, 0, &ignored);
    }
    // Set only after WM_DESTROY was handled, so that handlers can still find and read the child
    // controls. From here on FindChild passes over this record.
    r->destroying = true;
    // A copy, because destroying a child can erase its handle from the original list during the
    // walk.
    std::vector<HWND> children = r->children;
    for (HWND child : children)
        Destroy(child);
    for (auto& [id, timer] : r->timers)
        delete timer;
    r->timers.clear();
    if (CWndRecord* parent = CWndTable::Lookup(r->hParent)) {
        auto& list = parent->children;
        list.erase(std::remove(list.begin(), list.end(), hWnd), list.end());
    }
    QWidget* widget = r->widget.data();
    // Cuts the connection made in BindWidget, so the coming deletion does not call Destroy for
    // this handle again.
    if (widget != nullptr)
        QObject::disconnect(widget, nullptr, nullptr, nullptr);
    r->impl.reset();
    CWnd* object = r->pWnd;
    if (object != nullptr)
        object->m_hWnd = nullptr;
    if (r->pDefault)
        r->pDefault->m_hWnd = nullptr;
    CWndTable::Remove(hWnd);
    // Child widgets go with their Qt parent; a child whose parent is not
    // being destroyed is freed here.
    FreeWidget(widget);
    // Last, because an override may delete the object; nothing touches it afterwards.
    if (object != nullptr)
        object->PostNcDestroy();
    return true;
}

std::string CWndCore::GetText(CWndRecord* r) {
    if (r->impl)
        return r->impl->GetText();
    return r->text;
}

void CWndCore::SetText(CWndRecord* r, const std::string& text) {
    if (r->impl) {
        r->impl->SetText(text);
        return;
    }
    r->text = text;
    // Only a top-level widget has a title to set; for others without an implementation the text
    // lives in the record alone.
    if (!r->widget.isNull() && r->widget->isWindow())
        r->widget->setWindowTitle(AfxToQString(text));
}

// A direct child wins over one in a child dialog, even if that dialog was created earlier.
// visibleDialogsOnly limits only which dialogs are searched: a hidden dialog whose own ID matches
// is still returned.
CWndRecord* CWndCore::FindChild(CWndRecord* r, int id, bool visibleDialogsOnly) {
    if (r == nullptr)
        return nullptr;
    for (HWND h : r->children) {
        CWndRecord* c = CWndTable::Lookup(h);
        if (c != nullptr && c->id == id && !c->destroying)
            return c;
    }
    for (HWND h : r->children) {
        CWndRecord* c = CWndTable::Lookup(h);
        if (c == nullptr || !c->isDialog || c->destroying)
            continue;
        if (visibleDialogsOnly && (c->widget.isNull() || !c->widget->isVisible()))
            continue;
        if (CWndRecord* found = FindChild(c, id, visibleDialogsOnly))
            return found;
    }
    return nullptr;
}

CUserInputScope::CUserInputScope() {
    CWndCore::EnterInput();
}
CUserInputScope::~CUserInputScope() {
    CWndCore::LeaveInput();
}

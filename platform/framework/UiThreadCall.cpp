#include "WndCore.h"

#include "UiHandover.h"
#include <framework/QtBridge.h>
#include <framework/UiThreadCall.h>
#include <win32/ThreadCancel.h>
#include <win32/WinError.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace {

struct SCallState {
    std::function<void()> call;
    std::mutex lock;
    std::condition_variable changed;
    bool started = false;
    bool finished = false;
    bool abandoned = false; // cancelled, or dropped with the application object
    std::exception_ptr failure;
};

// Lives as long as the queued functor: when Qt deletes the functor without
// running it (the application object is destroyed with the call still
// queued), the waiting thread is let go.
struct SDropGuard {
    std::shared_ptr<SCallState> state;
    ~SDropGuard() {
        if (!state)
            return;
        std::lock_guard<std::mutex> guard(state->lock);
        if (!state->started) {
            state->abandoned = true;
            state->changed.notify_all();
        }
    }
};

} // namespace

DWORD AfxCallOnUiThread(std::function<void()> call) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || CWndCore::OnUiThread()) {
        call();
        return 0;
    }
    auto state = std::make_shared<SCallState>();
    state->call = std::move(call);
    const UINT_PTR cookie = Win32BeginCancellableWait([state] {
        std::lock_guard<std::mutex> guard(state->lock);
        state->abandoned = true;
        state->changed.notify_all();
    });
    if (cookie == 0)
        return ERROR_CANCELLED;
    auto dropGuard = std::make_shared<SDropGuard>();
    dropGuard->state = state;
    const bool queued = InvokeHanded(
        app,
        [state, dropGuard] {
            {
                std::lock_guard<std::mutex> guard(state->lock);
                if (state->abandoned)
                    return;
                state->started = true;
            }
            std::exception_ptr failure;
            try {
                CUserInputScope scope;
                state->call();
            } catch (...) {
                failure = std::current_exception();
            }
            // The callable goes while the caller still waits: its code may
            // belong to a module the caller unloads once it has the answer.
            std::function<void()> spent;
            {
                std::lock_guard<std::mutex> guard(state->lock);
                spent = std::move(state->call);
            }
            spent = nullptr;
            std::lock_guard<std::mutex> guard(state->lock);
            state->failure = failure;
            state->finished = true;
            state->changed.notify_all();
        },
        Qt::QueuedConnection);
    dropGuard.reset();
    DWORD result = ERROR_CANCELLED;
    std::exception_ptr failure;
    std::function<void()> unused;
    {
        std::unique_lock<std::mutex> guard(state->lock);
        if (queued)
            state->changed.wait(guard, [&] { return state->finished || state->abandoned; });
        if (state->finished) {
            result = 0;
            failure = state->failure;
        } else if (!state->started) {
            // Never to run: it goes here, not later on the UI thread.
            unused = std::move(state->call);
        }
    }
    unused = nullptr;
    Win32EndCancellableWait(cookie);
    if (failure)
        std::rethrow_exception(failure);
    return result;
}

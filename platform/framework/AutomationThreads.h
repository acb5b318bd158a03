// How an automation step runs. The usual set-up is a driver thread that
// calls CAutomation while the UI thread sits in DoModal's nested loop: each
// step is handed to the UI thread and the driver waits for its answer at most
// the time-out. Input that a step decides on is delivered after the step has
// returned, so that a nested modal loop it opens does not hold up the driver.
// On the UI thread itself steps run directly and waits spin the event loop.
#pragma once

#include "UiHandover.h"
#include "WndCore.h"

#include <framework/AutoResult.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace autostep {

std::string Str(int v);

// Marks the UI thread's run of a step for a driver on another thread.
class CDriverStepScope {
public:
    CDriverStepScope();
    ~CDriverStepScope();
    CDriverStepScope(const CDriverStepScope&) = delete;
    CDriverStepScope& operator=(const CDriverStepScope&) = delete;
};

// Runs fn on the UI thread and waits for its result at most timeoutMs. fn may
// refer to the caller's frame, so a step that has not started when the wait
// gives up is cancelled, and one that has started is waited for to its end:
// the UI thread never runs a step whose caller has returned.
template <typename T> CAutoValue<T> OnUi(std::function<CAutoValue<T>()> fn, int timeoutMs) {
    if (QCoreApplication::instance() == nullptr)
        return CAutoResult::Fail("there is no application object");
    if (CWndCore::OnUiThread())
        return fn();
    struct CState {
        std::mutex lock;
        std::condition_variable done;
        bool started = false;
        bool finished = false;
        bool cancelled = false;
        CAutoValue<T> result;
    };
    auto state = std::make_shared<CState>();
    InvokeHanded(
        QCoreApplication::instance(),
        [state, fn] {
            {
                std::lock_guard<std::mutex> g(state->lock);
                if (state->cancelled)
                    return;
                state->started = true;
            }
            CAutoValue<T> r = [&] {
                CDriverStepScope step;
                return fn();
            }();
            std::lock_guard<std::mutex> g(state->lock);
            state->result = std::move(r);
            state->finished = true;
            state->done.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> g(state->lock);
    if (!state->done.wait_for(g, std::chrono::milliseconds(timeoutMs),
                              [&] { return state->finished; })) {
        if (!state->started) {
            state->cancelled = true;
            return CAutoResult::Fail("the UI thread did not answer within " + Str(timeoutMs) +
                                     " ms");
        }
        state->done.wait(g, [&] { return state->finished; });
    }
    return state->result;
}

// Runs fn as user input: at once on the UI thread outside a driver's step,
// otherwise queued to the UI thread, after the step that decided on it.
void Deliver(std::function<void()> fn);
// Between two polls of a wait: the UI thread handles events, a driver
// thread sleeps a little, or less when a modal window opens or closes after
// the poll that saw the count of changes seen.
void PauseBetweenPolls(unsigned seen);

} // namespace autostep

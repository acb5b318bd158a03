// Automation: steps handed from a driver thread to the UI thread, waits that
// poll their condition, and the driver threads themselves.
#include "AutomationThreads.h"
#include "AutomationWindows.h"
#include "WindowChanges.h"

#include <framework/Automation.h>
#include <framework/QtBridge.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

#include <algorithm>
#include <thread>

using namespace autostep;

namespace {

// True while the UI thread runs a step for a driver on another thread.
thread_local bool t_bDriverStep = false;

} // namespace

namespace autostep {

std::string Str(int v) {
    return std::to_string(v);
}

CDriverStepScope::CDriverStepScope() {
    t_bDriverStep = true;
}

CDriverStepScope::~CDriverStepScope() {
    t_bDriverStep = false;
}

void Deliver(std::function<void()> fn) {
    if (CWndCore::OnUiThread() && !t_bDriverStep) {
        CUserInputScope scope;
        fn();
        return;
    }
    InvokeHanded(
        QCoreApplication::instance(),
        [fn = std::move(fn)] {
            CUserInputScope scope;
            fn();
        },
        Qt::QueuedConnection);
}

void PauseBetweenPolls(unsigned seen) {
    if (CWndCore::OnUiThread()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents();
        QThread::msleep(2);
    } else {
        windowchanges::WaitForChange(seen, 5);
    }
}

} // namespace autostep

CAutomation::CAutomation(int nTimeoutMs) : m_nTimeoutMs(nTimeoutMs) {}

CAutoResult CAutomation::WaitUntil(const std::function<bool()>& pred, const std::string& what,
                                   int nTimeoutMs) {
    int timeout = nTimeoutMs < 0 ? m_nTimeoutMs : nTimeoutMs;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const unsigned seen = windowchanges::Count();
        // A wait of 0 still asks the UI thread once; the answer itself may take
        // as long as any other step.
        CAutoValue<bool> r = OnUi<bool>([&pred] { return CAutoValue<bool>(pred()); },
                                        std::max(timeout, m_nTimeoutMs));
        if (r && r.value)
            return CAutoResult::Ok();
        if (clock.elapsed() >= timeout)
            return CAutoResult::Fail("timed out after " + Str(timeout) + " ms waiting for " + what);
        PauseBetweenPolls(seen);
    }
}

// ---- drivers

struct CDriverHandle::CState {
    std::thread thread;
    std::mutex lock;
    std::string problems;
    bool finished = false;
};

CDriverHandle::CDriverHandle(CDriverHandle&&) noexcept = default;
CDriverHandle& CDriverHandle::operator=(CDriverHandle&&) noexcept = default;

CDriverHandle::~CDriverHandle() {
    Join();
}

void CDriverHandle::Join() {
    if (!m_pState || !m_pState->thread.joinable())
        return;
    // The driver may still need the UI thread (its last steps, closing what it
    // left open), so a UI thread that waits keeps handling events.
    if (CWndCore::OnUiThread()) {
        for (;;) {
            {
                std::lock_guard<std::mutex> g(m_pState->lock);
                if (m_pState->finished)
                    break;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QCoreApplication::sendPostedEvents();
            QThread::msleep(1);
        }
    }
    m_pState->thread.join();
}

std::string CDriverHandle::Problems() {
    if (!m_pState)
        return std::string();
    std::lock_guard<std::mutex> g(m_pState->lock);
    return m_pState->problems;
}

CDriverHandle RunDriver(std::function<void(CAutomation&)> driver, int nTimeoutMs) {
    CDriverHandle handle;
    handle.m_pState = std::make_shared<CDriverHandle::CState>();
    auto state = handle.m_pState;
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
            CAutoValue<std::string> left = OnUi<std::string>(
                [] { return CAutoValue<std::string>(CloseModalWindows()); }, nTimeoutMs);
            std::string text = left ? left.value : left.error;
            if (!text.empty())
                problems += (problems.empty() ? "" : "; ") + std::string("left open: ") + text;
        }
        std::lock_guard<std::mutex> g(state->lock);
        state->problems = problems;
        state->finished = true;
    });
    return handle;
}

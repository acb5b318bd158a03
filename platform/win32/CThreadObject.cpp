/*
 * Runs a start routine on a detached std::thread and lets others wait for its end. Start returns
 * once Run has published the thread id; Run then holds back until the suspend count is zero, calls
 * the routine and records the result. The state is guarded by m_lock, and one condition variable
 * announces each change, hence notify_all.
 */
#include "CThreadObject.h"

#include <system_error>
#include <thread>

std::shared_ptr<CThreadObject> CThreadObject::Start(LPTHREAD_START_ROUTINE start, LPVOID parameter,
                                                    bool suspended) {
    auto object = std::make_shared<CThreadObject>();
    object->m_suspendCount = suspended ? 1 : 0;
    try {
        // The thread keeps its own reference, so that the object outlives
        // a handle closed while it still runs.
        std::thread([object, start, parameter] { object->Run(start, parameter); }).detach();
    } catch (const std::system_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::unique_lock<std::mutex> lk(object->m_lock);
    // A suspended thread gets this far too, as Run sets the id before it waits for Resume.
    object->m_cv.wait(lk, [&] { return object->m_threadId != 0; });
    return object;
}

void CThreadObject::Run(LPTHREAD_START_ROUTINE start, LPVOID parameter) {
    {
        std::unique_lock<std::mutex> lk(m_lock);
        m_threadId = GetCurrentThreadId();
        m_cv.notify_all();
        m_cv.wait(lk, [this] { return m_suspendCount == 0; });
    }
    // Called without m_lock, so that Wait, ExitCode and ThreadId work meanwhile.
    const DWORD code = start(parameter);
    std::lock_guard<std::mutex> lk(m_lock);
    m_exitCode = code;
    m_finished = true;
    m_cv.notify_all();
}

DWORD CThreadObject::Wait(DWORD milliseconds) {
    std::unique_lock<std::mutex> lk(m_lock);
    auto finished = [this] { return m_finished; };
    if (milliseconds == INFINITE) {
        m_cv.wait(lk, finished);
        return WAIT_OBJECT_0;
    }
    return m_cv.wait_for(lk, std::chrono::milliseconds(milliseconds), finished) ? WAIT_OBJECT_0
                                                                                : WAIT_TIMEOUT;
}

DWORD CThreadObject::Resume() {
    std::lock_guard<std::mutex> lk(m_lock);
    const DWORD previous = m_suspendCount;
    // Just the step from 1 to 0 wakes the thread; at 0 nothing changes and 0 is returned.
    if (m_suspendCount > 0 && --m_suspendCount == 0) {
        m_cv.notify_all();
    }
    return previous;
}

DWORD CThreadObject::ExitCode() {
    std::lock_guard<std::mutex> lk(m_lock);
    return m_exitCode;
}

DWORD CThreadObject::ThreadId() {
    std::lock_guard<std::mutex> lk(m_lock);
    return m_threadId;
}

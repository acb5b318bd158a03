#include "CMutexObject.h"

#include <win32/Sync.h>

#include <thread>

DWORD CMutexObject::Wait(DWORD milliseconds) {
    CWaitDeadline deadline(milliseconds);
    const DWORD me = GetCurrentThreadId();
    std::unique_lock<std::mutex> lk(m_lock);
    if (m_owner == me && m_recursion > 0) {
        ++m_recursion;
        return WAIT_OBJECT_0;
    }
    auto free = [this] { return m_owner == 0; };
    if (deadline.Infinite()) {
        m_cv.wait(lk, free);
    } else if (!m_cv.wait_until(lk, deadline.End(), free)) {
        return WAIT_TIMEOUT;
    }
    m_owner = me;
    if (!m_file) {
        m_recursion = 1;
        return WAIT_OBJECT_0;
    }
    // Other threads of this process queue on m_cv while this one competes
    // with the other processes.
    lk.unlock();
    bool abandoned = false;
    const bool acquired = AcquireFile(deadline, abandoned);
    lk.lock();
    if (!acquired) {
        m_owner = 0;
        m_cv.notify_all();
        return WAIT_TIMEOUT;
    }
    m_recursion = 1;
    return abandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
}

bool CMutexObject::AcquireFile(CWaitDeadline& deadline, bool& abandoned) {
    for (;;) {
        if (m_file->TryLockMutex()) {
            // The marker is set by every owner and cleared on release: found
            // set, it was left by an owner that is gone. Only the owner of
            // the mutex lock reads or writes it.
            CObjectFile::SRecord& record = m_file->Record();
            abandoned = record.mutexOwned != 0;
            record.mutexOwned = 1;
            return true;
        }
        if (deadline.Passed()) {
            return false;
        }
        std::this_thread::sleep_for(deadline.NextPause());
    }
}

bool CMutexObject::Release() {
    std::lock_guard<std::mutex> lk(m_lock);
    if (m_owner != GetCurrentThreadId() || m_recursion == 0) {
        SetLastError(ERROR_NOT_OWNER);
        return false;
    }
    if (--m_recursion > 0) {
        return true;
    }
    if (m_file) {
        m_file->Record().mutexOwned = 0;
        m_file->UnlockMutex();
    }
    m_owner = 0;
    m_cv.notify_all();
    return true;
}

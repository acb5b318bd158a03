#include "CSemaphoreObject.h"

#include "CWaitDeadline.h"

#include <win32/Sync.h>

#include <algorithm>

DWORD CSemaphoreObject::Wait(DWORD milliseconds) {
    CWaitDeadline deadline(milliseconds);
    std::unique_lock<std::mutex> lk(m_lock);
    for (;;) {
        switch (TryTake()) {
        case kTaken:
            return WAIT_OBJECT_0;
        case kFailed:
            return WAIT_FAILED;
        case kNone:
            break;
        }
        if (deadline.Passed()) {
            return WAIT_TIMEOUT;
        }
        // A release in this process wakes the waiter at once; one in another
        // process is seen at the next poll.
        if (m_file) {
            m_cv.wait_for(lk, deadline.NextPause());
        } else if (deadline.Infinite()) {
            m_cv.wait(lk);
        } else {
            m_cv.wait_until(lk, deadline.End());
        }
    }
}

CSemaphoreObject::ETake CSemaphoreObject::TryTake() {
    if (m_file) {
        return TryTakeShared();
    }
    if (m_count == 0) {
        return kNone;
    }
    --m_count;
    return kTaken;
}

CSemaphoreObject::ETake CSemaphoreObject::TryTakeShared() {
    // Nothing is allocated under the guard: an allocation that fails there
    // would leave every process of the product locked out.
    m_file->LockGuard();
    CObjectFile::SRecord& record = m_file->Record();
    for (int i = 0; i < record.entriesUsed; ++i) {
        const LONG held = m_file->Entry(i);
        if (i != m_entry && held > 0 && m_file->TryLockEntry(i)) {
            const long long restored = static_cast<long long>(record.count) + held;
            record.count = static_cast<LONG>(std::min<long long>(restored, record.maximum));
            m_file->Entry(i) = 0;
            m_file->UnlockEntry(i);
        }
    }
    ETake result = kNone;
    if (record.count > 0) {
        for (int i = 0; m_entry < 0 && i < CObjectFile::kEntries; ++i) {
            if (m_file->Entry(i) == 0 && m_file->TryLockEntry(i)) {
                m_entry = i;
                record.entriesUsed = std::max<LONG>(record.entriesUsed, i + 1);
            }
        }
        if (m_entry < 0) {
            SetLastError(ERROR_BUSY);
            result = kFailed;
        } else {
            // Recorded as held before it leaves the count: a process that
            // dies in between is given back one count too many (never above
            // the maximum), not one too few.
            m_file->Entry(m_entry) = ++m_held;
            --record.count;
            result = kTaken;
        }
    }
    m_file->UnlockGuard();
    return result;
}

bool CSemaphoreObject::Release(LONG releaseCount, LONG* previousCount) {
    if (releaseCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    std::lock_guard<std::mutex> lk(m_lock);
    if (m_file) {
        if (!ReleaseShared(releaseCount, previousCount)) {
            return false;
        }
    } else {
        if (static_cast<long long>(m_count) + releaseCount > m_maximum) {
            SetLastError(ERROR_TOO_MANY_POSTS);
            return false;
        }
        if (previousCount != nullptr) {
            *previousCount = m_count;
        }
        m_count += releaseCount;
    }
    m_cv.notify_all();
    return true;
}

bool CSemaphoreObject::ReleaseShared(LONG releaseCount, LONG* previousCount) {
    m_file->LockGuard();
    CObjectFile::SRecord& record = m_file->Record();
    if (static_cast<long long>(record.count) + releaseCount > record.maximum) {
        m_file->UnlockGuard();
        SetLastError(ERROR_TOO_MANY_POSTS);
        return false;
    }
    if (previousCount != nullptr) {
        *previousCount = record.count;
    }
    // Back in the count before it leaves the entry, for the same reason as
    // in a take. A release counts first against what this process holds; the
    // rest is a release on behalf of others (a producer that never waited).
    record.count += releaseCount;
    if (m_entry >= 0) {
        m_held -= std::min(m_held, releaseCount);
        m_file->Entry(m_entry) = m_held;
    }
    m_file->UnlockGuard();
    return true;
}

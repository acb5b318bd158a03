#include "CSemaphoreObject.h"

#include "CWaitDeadline.h"

#include <win32/Sync.h>

#include <algorithm>
#include <vector>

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
    // Made before the guard is taken: an allocation that fails under it
    // would leave every process of the product locked out.
    std::vector<LONG> held(CObjectFile::kEntries);
    m_file->LockGuard();
    CObjectFile::SState state;
    if (!m_file->ReadState(state) || !m_file->ReadEntries(held)) {
        m_file->UnlockGuard();
        SetLastError(ERROR_INVALID_DATA);
        return kFailed;
    }
    bool changed = false;
    for (int i = 0; i < CObjectFile::kEntries; ++i) {
        if (i != m_entry && held[i] > 0 && m_file->TryLockEntry(i)) {
            const long long restored = static_cast<long long>(state.count) + held[i];
            state.count = static_cast<LONG>(std::min<long long>(restored, state.maximum));
            held[i] = 0;
            m_file->WriteEntry(i, 0);
            m_file->UnlockEntry(i);
            changed = true;
        }
    }
    ETake result = kNone;
    if (state.count > 0) {
        for (int i = 0; m_entry < 0 && i < CObjectFile::kEntries; ++i) {
            if (held[i] == 0 && m_file->TryLockEntry(i)) {
                m_entry = i;
            }
        }
        if (m_entry < 0) {
            SetLastError(ERROR_BUSY);
            result = kFailed;
        } else {
            --state.count;
            ++m_held;
            m_file->WriteEntry(m_entry, m_held);
            changed = true;
            result = kTaken;
        }
    }
    if (changed) {
        m_file->WriteState(state);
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
    CObjectFile::SState state;
    if (!m_file->ReadState(state)) {
        m_file->UnlockGuard();
        SetLastError(ERROR_INVALID_DATA);
        return false;
    }
    if (static_cast<long long>(state.count) + releaseCount > state.maximum) {
        m_file->UnlockGuard();
        SetLastError(ERROR_TOO_MANY_POSTS);
        return false;
    }
    if (previousCount != nullptr) {
        *previousCount = state.count;
    }
    state.count += releaseCount;
    // A release counts first against what this process holds; the rest is a
    // release on behalf of others (a producer that never waited).
    if (m_entry >= 0) {
        m_held -= std::min(m_held, releaseCount);
        m_file->WriteEntry(m_entry, m_held);
        if (m_held == 0) {
            m_file->UnlockEntry(m_entry);
            m_entry = -1;
        }
    }
    m_file->WriteState(state);
    m_file->UnlockGuard();
    return true;
}

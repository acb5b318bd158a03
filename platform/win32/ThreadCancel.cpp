/*
 * Keeps, by thread ID and under one lock, the callbacks that can end a thread's waits. A thread
 * registers a callback before it waits and removes it by cookie afterwards. A canceller takes the
 * target's callbacks out and marks its entry, so that later registrations are cancelled at once.
 * Callbacks run after the lock is released, so they may call into this registry themselves.
 */
#include "CHandleTable.h"
#include "CThreadObject.h"

#include <win32/ThreadCancel.h>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The waits of one thread, by its thread ID. A thread ID is reused once its
// thread has ended, so a cancellation counts only while the thread object it
// was made for still runs.
struct SThreadWaits {
    // Weak, so that a remembered cancellation does not keep an ended thread's object alive.
    std::weak_ptr<CThreadObject> cancelledThread;
    bool cancelled = false;
    std::map<UINT_PTR, std::function<void()>> waits;
};

std::mutex g_lock;
std::map<DWORD, SThreadWaits> g_threads;
// Starts at 1 because 0 tells the caller that its wait was cancelled at once.
UINT_PTR g_nextCookie = 1;

// Call with g_lock held. A stale mark is cleared on the way: if thread 500 was cancelled and has
// ended, a new thread with ID 500 starts uncancelled.
bool StillCancelled(SThreadWaits& entry, DWORD threadId) {
    if (!entry.cancelled)
        return false;
    std::shared_ptr<CThreadObject> thread = entry.cancelledThread.lock();
    if (thread && thread->ThreadId() == threadId && thread->Wait(0) == WAIT_TIMEOUT)
        return true;
    entry.cancelled = false;
    entry.cancelledThread.reset();
    return false;
}

// Drops entries that hold no wait and no cancellation that still counts.
void Prune() {
    for (auto it = g_threads.begin(); it != g_threads.end();) {
        if (it->second.waits.empty() && !StillCancelled(it->second, it->first))
            it = g_threads.erase(it);
        else
            ++it;
    }
}

} // namespace

UINT_PTR Win32BeginCancellableWait(std::function<void()> onCancel) {
    const DWORD me = GetCurrentThreadId();
    {
        std::lock_guard<std::mutex> guard(g_lock);
        SThreadWaits& entry = g_threads[me];
        if (!StillCancelled(entry, me)) {
            const UINT_PTR cookie = g_nextCookie++;
            entry.waits.emplace(cookie, std::move(onCancel));
            return cookie;
        }
    }
    if (onCancel)
        onCancel();
    return 0;
}

void Win32EndCancellableWait(UINT_PTR cookie) {
    if (cookie == 0)
        return;
    std::lock_guard<std::mutex> guard(g_lock);
    auto it = g_threads.find(GetCurrentThreadId());
    if (it == g_threads.end())
        return;
    it->second.waits.erase(cookie);
    // A cancelled entry stays even without waits, since it must still refuse the thread's next
    // one.
    if (it->second.waits.empty() && !it->second.cancelled)
        g_threads.erase(it);
}

BOOL Win32CancelThreadWaits(HANDLE handle) {
    auto thread = std::dynamic_pointer_cast<CThreadObject>(CHandleTable::Instance().Find(handle));
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::vector<std::function<void()>> toCancel;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        Prune();
        if (thread->Wait(0) != WAIT_TIMEOUT)
            return TRUE; // ended: nothing waits any more
        SThreadWaits& entry = g_threads[thread->ThreadId()];
        entry.cancelled = true;
        entry.cancelledThread = thread;
        // Moved out and cleared under the lock, so a second cancellation cannot run the same
        // callback again.
        for (auto& [cookie, onCancel] : entry.waits)
            toCancel.push_back(std::move(onCancel));
        entry.waits.clear();
    }
    for (auto& onCancel : toCancel) {
        if (onCancel)
            onCancel();
    }
    return TRUE;
}

// A thread started by CreateThread. Its handle is waitable (signalled once
// the thread has ended) and keeps the exit code until the last handle is
// closed. A thread created suspended waits before its start routine until it
// is resumed.
#pragma once

#include "CKernelObject.h"

#include <win32/Thread.h>

#include <condition_variable>
#include <memory>
#include <mutex>

class CThreadObject : public CKernelObject {
public:
    // The started thread, or null with the last error set.
    static std::shared_ptr<CThreadObject> Start(LPTHREAD_START_ROUTINE start, LPVOID parameter,
                                                bool suspended);

    DWORD Wait(DWORD milliseconds) override;
    // The previous suspend count.
    DWORD Resume();
    // STILL_ACTIVE while the thread runs.
    DWORD ExitCode();
    DWORD ThreadId();

private:
    void Run(LPTHREAD_START_ROUTINE start, LPVOID parameter);

    std::mutex m_lock;
    std::condition_variable m_cv;
    DWORD m_suspendCount = 0;
    bool m_finished = false;
    DWORD m_exitCode = STILL_ACTIVE;
    DWORD m_threadId = 0;
};

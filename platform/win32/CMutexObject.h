// A mutex: owned by one thread at a time, recursively. A named mutex is also
// exclusive between processes through its object file; when a process dies
// (or closes its last handle) while owning it, the next owner's wait returns
// WAIT_ABANDONED, as on the target system. Unlike the target system, a thread
// that ends while owning a mutex does not abandon it: ownership passes on
// only when the thread releases it or its process ends.
#pragma once

#include "CKernelObject.h"
#include "CObjectFile.h"
#include "CWaitDeadline.h"

#include <condition_variable>
#include <memory>
#include <mutex>

class CMutexObject : public CKernelObject {
public:
    // file is null for a mutex private to the process.
    explicit CMutexObject(std::unique_ptr<CObjectFile> file) : m_file(std::move(file)) {}

    DWORD Wait(DWORD milliseconds) override;
    // False with ERROR_NOT_OWNER when the calling thread does not own it.
    bool Release();
    std::unique_ptr<CObjectFile> TakeFile() override { return std::move(m_file); }

private:
    bool AcquireFile(CWaitDeadline& deadline, bool& abandoned);

    std::unique_ptr<CObjectFile> m_file;
    std::mutex m_lock;
    std::condition_variable m_cv;
    DWORD m_owner = 0;   // thread that owns or is acquiring it; 0 for none
    int m_recursion = 0; // 0 while the owner is still acquiring
};

// A semaphore: a count between 0 and a maximum; a wait takes one, a release
// gives counts back. A named semaphore keeps its count in its object file and
// is shared by every process that has it open.
//
// On purpose unlike the target system: counts that a process took and has not
// given back are returned when that process dies or closes its last handle to
// the semaphore. On the target system they are lost, so one crashed holder of
// a lock semaphore would lock every other process out for good. Each process
// records what it holds in a holder entry of the file, which it claims with
// its first wait and keeps locked until it closes the semaphore; a waiter
// that finds an entry with counts whose lock is free knows its holder is gone
// and puts the counts back (never above the maximum). An uncontended wait or
// release is one guard lock and unlock around a change of the mapped state.
#pragma once

#include "CKernelObject.h"
#include "CObjectFile.h"

#include <condition_variable>
#include <memory>
#include <mutex>

class CSemaphoreObject : public CKernelObject {
public:
    // file is null for a semaphore private to the process; then the counts
    // given here are its state.
    CSemaphoreObject(std::unique_ptr<CObjectFile> file, LONG initialCount, LONG maximumCount)
        : m_file(std::move(file)), m_count(initialCount), m_maximum(maximumCount) {}

    DWORD Wait(DWORD milliseconds) override;
    // False with ERROR_TOO_MANY_POSTS when the count would pass the maximum,
    // ERROR_INVALID_PARAMETER when releaseCount is not positive.
    bool Release(LONG releaseCount, LONG* previousCount);
    // The counts still held go back with the entry's lock, as when the
    // process dies.
    std::unique_ptr<CObjectFile> TakeFile() override { return std::move(m_file); }

private:
    enum ETake { kTaken, kNone, kFailed };
    ETake TryTake();
    ETake TryTakeShared();
    bool ReleaseShared(LONG releaseCount, LONG* previousCount);

    std::unique_ptr<CObjectFile> m_file;
    std::mutex m_lock;
    std::condition_variable m_cv;
    LONG m_count;     // private semaphore only
    LONG m_maximum;   // private semaphore only
    int m_entry = -1; // holder entry of this process, -1 before its first take
    LONG m_held = 0;  // counts this process holds
};

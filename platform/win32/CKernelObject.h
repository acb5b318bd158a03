// The object behind a handle: a mutex, a semaphore or a thread. Handles share
// the object; it lives until its last handle is closed (and, for a thread,
// until the thread has ended).
#pragma once

#include "CObjectFile.h"

#include <win32/WinTypes.h>

#include <memory>

class CKernelObject {
public:
    virtual ~CKernelObject() = default;
    // WAIT_OBJECT_0, WAIT_ABANDONED, WAIT_TIMEOUT or WAIT_FAILED (last error
    // set). Time-out in milliseconds or INFINITE.
    virtual DWORD Wait(DWORD milliseconds) = 0;
    // The object file of a named object, taken when its last handle has
    // been closed; null for other objects.
    virtual std::unique_ptr<CObjectFile> TakeFile() { return nullptr; }
};

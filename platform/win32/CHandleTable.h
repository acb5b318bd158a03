// The process's one table of kernel-object handles. A handle is a number
// chosen here, never a pointer, so that a stale or forged handle is refused
// instead of followed. Thread-safe.
#pragma once

#include "CKernelObject.h"

#include <win32/WinTypes.h>

#include <memory>
#include <mutex>
#include <unordered_map>

class CHandleTable {
public:
    static CHandleTable& Instance();

    // A new handle to the object; null only when out of memory.
    HANDLE Add(std::shared_ptr<CKernelObject> object);
    // The object, or null (last error ERROR_INVALID_HANDLE).
    std::shared_ptr<CKernelObject> Find(HANDLE handle);
    // False (ERROR_INVALID_HANDLE) for an unknown handle.
    bool Remove(HANDLE handle);

private:
    std::mutex m_lock;
    std::uintptr_t m_next = 0x100;
    std::unordered_map<std::uintptr_t, std::shared_ptr<CKernelObject>> m_objects;
};

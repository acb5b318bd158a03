#include "CHandleTable.h"

#include <win32/WinError.h>

CHandleTable& CHandleTable::Instance() {
    // Never destroyed: handles may still be closed by static destructors.
    static CHandleTable* table = new CHandleTable;
    return *table;
}

HANDLE CHandleTable::Add(std::shared_ptr<CKernelObject> object) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_next += 4;
    const std::uintptr_t value = m_next;
    m_objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<CKernelObject> CHandleTable::Find(HANDLE handle) {
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == m_objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

bool CHandleTable::Remove(HANDLE handle) {
    std::shared_ptr<CKernelObject> last;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_objects.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == m_objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        last = std::move(it->second);
        m_objects.erase(it);
    }
    // The object may be destroyed here, outside the table's lock: closing a
    // named object touches its file.
    last.reset();
    return true;
}

#include "CNamedObjects.h"

#include "CMutexObject.h"
#include "CRuntimeFolder.h"
#include "CSemaphoreObject.h"

#include <win32/WinError.h>

CNamedObjects& CNamedObjects::Instance() {
    static CNamedObjects* objects = new CNamedObjects;
    return *objects;
}

std::shared_ptr<CKernelObject> CNamedObjects::Open(const std::string& name, CObjectFile::EKind kind,
                                                   bool create, LONG initialCount,
                                                   LONG maximumCount, bool& existed, DWORD& error) {
    existed = false;
    std::string folder;
    error = CRuntimeFolder::Locate(folder);
    if (error != ERROR_SUCCESS) {
        return nullptr;
    }
    const std::string path = folder + "/" + CRuntimeFolder::ObjectFileName(name);

    std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = m_objects.begin(); it != m_objects.end();) {
        it = it->second.expired() ? m_objects.erase(it) : std::next(it);
    }
    if (auto open = m_objects[path].lock()) {
        const bool sameKind = kind == CObjectFile::kMutex
                                  ? dynamic_cast<CMutexObject*>(open.get()) != nullptr
                                  : dynamic_cast<CSemaphoreObject*>(open.get()) != nullptr;
        if (!sameKind) {
            error = ERROR_INVALID_HANDLE;
            return nullptr;
        }
        existed = true;
        return open;
    }
    bool fresh = false;
    auto file = CObjectFile::Open(path, kind, create, initialCount, maximumCount, fresh, error);
    if (!file) {
        m_objects.erase(path);
        return nullptr;
    }
    existed = !fresh;
    std::shared_ptr<CKernelObject> object;
    if (kind == CObjectFile::kMutex) {
        object = std::make_shared<CMutexObject>(std::move(file));
    } else {
        object = std::make_shared<CSemaphoreObject>(std::move(file), 0, 0);
    }
    m_objects[path] = object;
    return object;
}

// Handles, waits and the named-object functions over the handle table.
#include <win32/Sync.h>

#include "CHandleTable.h"
#include "CMutexObject.h"
#include "CNamedObjects.h"
#include "CSemaphoreObject.h"

namespace {

// Names are case-sensitive and may hold any character, as on the target
// system; an empty name makes a private object.
bool IsNamed(LPCSTR name) {
    return name != nullptr && name[0] != '\0';
}

// Sets the last error after adding the handle, so the value given here is the one the caller sees.
// That matters for ERROR_ALREADY_EXISTS, which accompanies a usable handle.
HANDLE AddHandle(std::shared_ptr<CKernelObject> object, DWORD lastError) {
    HANDLE handle = CHandleTable::Instance().Add(std::move(object));
    SetLastError(lastError);
    return handle;
}

// Leaves object null on failure, with the last error set from the reason the name table gave. On
// success the last error is left to AddHandle.
void OpenNamed(LPCSTR name, CObjectFile::EKind kind, bool create, LONG initialCount,
               LONG maximumCount, bool& existed, std::shared_ptr<CKernelObject>& object) {
    DWORD error = ERROR_SUCCESS;
    object = CNamedObjects::Instance().Open(name, kind, create, initialCount, maximumCount, existed,
                                            error);
    if (!object) {
        SetLastError(error);
    }
}

// An unknown handle and a handle to another kind of object end alike: a semaphore handle given to
// ReleaseMutex yields null and ERROR_INVALID_HANDLE.
template <class T> std::shared_ptr<T> FindObject(HANDLE handle) {
    auto object = std::dynamic_pointer_cast<T>(CHandleTable::Instance().Find(handle));
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return object;
}

} // namespace

BOOL CloseHandle(HANDLE handle) {
    return CHandleTable::Instance().Remove(handle) ? TRUE : FALSE;
}

// Works on the common base object, so mutexes and semaphores are waited on through the same call.
// The local shared pointer keeps the object alive during the wait, even if another thread closes
// the handle meanwhile.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    auto object = CHandleTable::Instance().Find(handle);
    if (!object) {
        return WAIT_FAILED;
    }
    return object->Wait(milliseconds);
}

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name) {
    std::shared_ptr<CKernelObject> object;
    bool existed = false;
    if (IsNamed(name)) {
        OpenNamed(name, CObjectFile::kMutex, true, 0, 0, existed, object);
        if (!object) {
            return nullptr;
        }
    } else {
        object = std::make_shared<CMutexObject>(nullptr);
    }
    // Only the creator takes initial ownership; an opener must wait.
    if (initialOwner && !existed) {
        // An unnamed mutex has existed still false, so it is taken here as well. The zero timeout
        // asks for it without blocking.
        object->Wait(0);
    }
    return AddHandle(std::move(object), existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
}

HANDLE OpenMutexA(DWORD, BOOL, LPCSTR name) {
    // A private object has no name to be found by, so opening without one is an error, while
    // creating without one is not.
    if (!IsNamed(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<CKernelObject> object;
    bool existed = false;
    OpenNamed(name, CObjectFile::kMutex, false, 0, 0, existed, object);
    return object ? AddHandle(std::move(object), ERROR_SUCCESS) : nullptr;
}

BOOL ReleaseMutex(HANDLE mutex) {
    auto object = FindObject<CMutexObject>(mutex);
    return object && object->Release() ? TRUE : FALSE;
}

HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCSTR name) {
    // Checked before the name is looked up, so bad counts fail even if the semaphore exists
    // already. An initial count of 0 with a maximum of 1 is fine; 3 with a maximum of 2 is not.
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<CKernelObject> object;
    bool existed = false;
    if (IsNamed(name)) {
        OpenNamed(name, CObjectFile::kSemaphore, true, initialCount, maximumCount, existed, object);
        if (!object) {
            return nullptr;
        }
    } else {
        object = std::make_shared<CSemaphoreObject>(nullptr, initialCount, maximumCount);
    }
    return AddHandle(std::move(object), existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
}

HANDLE OpenSemaphoreA(DWORD, BOOL, LPCSTR name) {
    if (!IsNamed(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::shared_ptr<CKernelObject> object;
    bool existed = false;
    // With create false the counts are mere placeholders, as there is no new semaphore to set up.
    OpenNamed(name, CObjectFile::kSemaphore, false, 0, 0, existed, object);
    return object ? AddHandle(std::move(object), ERROR_SUCCESS) : nullptr;
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount) {
    auto object = FindObject<CSemaphoreObject>(semaphore);
    // The release is tried only on a semaphore that was found; otherwise FindObject has already
    // set the error.
    return object && object->Release(releaseCount, previousCount) ? TRUE : FALSE;
}

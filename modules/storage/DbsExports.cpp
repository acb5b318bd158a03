// The procedures other modules find by name. No exception leaves them.
#include "DbsRegistry.h"
#include "DbsStorage.h"

#include <win32/WinError.h>

#include <new>

#define DBS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// The callers look these procedures up as C functions, so an exception must become a code here.
template <typename F> DWORD Guarded(F&& f) {
    try {
        return f();
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    } catch (...) {
        return ERROR_GEN_FAILURE;
    }
}

template <typename F> DWORD WithStorage(HANDLE storage, F&& f) {
    return Guarded([&]() -> DWORD {
        // This shared pointer keeps the storage alive until f returns, even if another thread
        // releases the handle meanwhile. Output arguments stay untouched when the handle is
        // unknown.
        const auto pStorage = CDbsRegistry::Find(storage);
        if (pStorage == nullptr) {
            return ERROR_INVALID_HANDLE;
        }
        return f(*pStorage);
    });
}
} // namespace

DBS_EXPORT HANDLE dbsGetStorage(DWORD number) {
    HANDLE hStorage = nullptr;
    const DWORD dwResult = Guarded([&]() -> DWORD {
        DWORD dwError = ERROR_SUCCESS;
        auto pStorage = CDbsStorage::Open(number, dwError);
        if (pStorage == nullptr) {
            // A null storage must never come with ERROR_SUCCESS, or the caller would see a failure
            // without a reason.
            return dwError != ERROR_SUCCESS ? dwError : ERROR_GEN_FAILURE;
        }
        // Set only once the registry owns the storage, so an exception before that still returns
        // null.
        hStorage = CDbsRegistry::Add(std::move(pStorage));
        return ERROR_SUCCESS;
    });
    // The last error is set on failure only; after a success it means nothing.
    if (hStorage == nullptr) {
        SetLastError(dwResult);
    }
    return hStorage;
}

DBS_EXPORT DWORD dbsObjectByName(HANDLE storage, HANDLE* object, LPCSTR name, DWORD type) {
    return WithStorage(storage, [&](CDbsStorage& s) { return s.FindObject(name, type, object); });
}

DBS_EXPORT DWORD dbsGetObjectPropertyA(HANDLE storage, HANDLE object, LPCSTR property, LPSTR buffer,
                                       DWORD capacity, LPCSTR defaultText) {
    // A missing property is no error: the buffer gets defaultText, or "" for null, and the result
    // is ERROR_SUCCESS.
    return WithStorage(storage, [&](CDbsStorage& s) {
        return s.GetProperty(object, property, buffer, capacity, defaultText);
    });
}

DBS_EXPORT DWORD dbsCreateObject(HANDLE storage, HANDLE* object, DWORD type, LPCSTR name,
                                 LPCSTR text, DWORD flags) {
    // If the type and name exist already, the handle is that of the existing object, whose text
    // and flags stay as they were.
    return WithStorage(
        storage, [&](CDbsStorage& s) { return s.CreateObject(type, name, text, flags, object); });
}

DBS_EXPORT DWORD dbsSetObjectPropertyA(HANDLE storage, HANDLE object, LPCSTR property,
                                       LPCSTR text) {
    return WithStorage(storage,
                       [&](CDbsStorage& s) { return s.SetProperty(object, property, text); });
}

DBS_EXPORT DWORD dbsReleaseStorage(HANDLE storage) {
    return Guarded(
        [&]() -> DWORD { return CDbsRegistry::Remove(storage) ? 0 : ERROR_INVALID_HANDLE; });
}

DBS_EXPORT DWORD dbsEnumObjectProperties(HANDLE storage, HANDLE object,
                                         PFN_DBS_PROPERTY_CALLBACK callback, LPVOID context) {
    // The properties are copied before the first callback. A callback that returns FALSE ends the
    // listing, still with ERROR_SUCCESS.
    return WithStorage(storage,
                       [&](CDbsStorage& s) { return s.EnumProperties(object, callback, context); });
}

DBS_EXPORT DWORD dbsDeleteObject(HANDLE storage, HANDLE object) {
    // Success also drops the object's handle, which must not be used again.
    return WithStorage(storage, [&](CDbsStorage& s) { return s.DeleteObject(object); });
}

DBS_EXPORT DWORD dbsBeginTransaction(HANDLE storage) {
    // Levels nest, and each successful begin needs one dbsEndTransaction. They belong to the
    // storage handle, not to the thread, so writes of other threads through the same handle join
    // in.
    return WithStorage(storage, [&](CDbsStorage& s) { return s.BeginTransaction(); });
}

DBS_EXPORT DWORD dbsEndTransaction(HANDLE storage, BOOL commit) {
    // Ending an inner level with FALSE undoes that level alone. If SQLite gave up the whole
    // transaction, each level returns the code of that failure, even when a commit was asked for.
    return WithStorage(storage, [&](CDbsStorage& s) { return s.EndTransaction(commit != FALSE); });
}

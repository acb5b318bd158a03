/*
 * Offers the module functions of the target system on top of dlsym and a process-wide module
 * table. A name is first resolved to a file path, the table turns the path into a record, and the
 * address of that record serves as the module handle. Later calls pass the handle back through the
 * table's look-up before they use the record. Failures are reported through the last error, and
 * load failures also leave a readable reason.
 */
#include <win32/Module.h>

#include "CModuleTable.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace {
// Kept per thread, like a last error: a failed load sets it and the next successful load on the
// same thread clears it.
thread_local std::string t_loadError;

HMODULE ToHandle(CModuleRecord* record) {
    return reinterpret_cast<HMODULE>(record);
}
} // namespace

std::string Win32ModuleLoadError() {
    return t_loadError;
}

HMODULE LoadLibraryA(LPCSTR name) {
    const std::string path = Win32ResolveModulePath(name);
    if (path.empty()) {
        t_loadError = std::string(name != nullptr ? name : "(null)") + ": no such module";
        // Null and unknown names both resolve to an empty path, so the name itself decides which
        // error is reported.
        SetLastError(name != nullptr ? ERROR_MOD_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string reason;
    CModuleRecord* record = CModuleTable::Instance().Load(path, reason);
    if (record == nullptr) {
        t_loadError = reason;
        return nullptr;
    }
    t_loadError.clear();
    SetLastError(ERROR_SUCCESS);
    return ToHandle(record);
}

HMODULE LoadLibraryExA(LPCSTR name, HANDLE reserved, DWORD) {
    // Dependencies of shared objects are found by the dynamic linker through
    // their own run paths, so the search flags change nothing here.
    if (reserved != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return LoadLibraryA(name);
}

BOOL FreeLibrary(HMODULE module) {
    return CModuleTable::Instance().Free(module) ? TRUE : FALSE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    CModuleRecord* record = CModuleTable::Instance().Find(module);
    if (record == nullptr) {
        return nullptr;
    }
    // Small values are ordinals, which shared objects do not have.
    if (reinterpret_cast<std::uintptr_t>(name) < 0x10000 || record->IsResourceModule()) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    void* symbol = dlsym(record->Library(), name);
    if (symbol == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD capacity) {
    std::string path;
    if (module == nullptr) {
        char self[PATH_MAX];
        // readlink writes no terminator, so the path is built from the returned length.
        const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
        if (n < 0) {
            SetLastError(Win32ErrorFromErrno(errno));
            return 0;
        }
        path.assign(self, static_cast<std::size_t>(n));
    } else {
        CModuleRecord* record = CModuleTable::Instance().Find(module);
        if (record == nullptr) {
            return 0;
        }
        path = record->Path();
    }
    if (buffer == nullptr || capacity == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The terminator counts: a path of 10 characters with a capacity of 10 is cut to 9 and returns
    // 10. A complete copy returns less than the capacity, which is how a caller tells the two
    // apart.
    if (path.size() + 1 > capacity) {
        // Cut and terminated, returning the capacity, as current versions of
        // the target system do.
        std::memcpy(buffer, path.data(), capacity - 1);
        buffer[capacity - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return capacity;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

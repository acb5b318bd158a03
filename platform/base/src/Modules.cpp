// The storage-library loader and the look-up of decorated procedure names.
#include "StorageHold.h"
#include "StorePaths.h"

#include <base/kivBase.h>
#include <win32/Module.h>

#include <cstdint>
#include <string>

using namespace kivbase;

namespace {

// "_name@12" -> "name": the names the target system's compilers give to
// standard-call functions. Anything else is returned unchanged.
std::string Undecorate(std::string name) {
    size_t at = name.rfind('@');
    if (at != std::string::npos && at + 1 < name.size() &&
        name.find_first_not_of("0123456789", at + 1) == std::string::npos)
        name.erase(at);
    if (!name.empty() && name.front() == '_')
        name.erase(0, 1);
    return name;
}

} // namespace

extern "C" HMODULE basLoadStorage() {
    std::string path = ProgramFolder() + "/kivDbs.dll";
    SetLastError(0);
    HMODULE module = LoadLibraryA(path.c_str());
    if (!module && GetLastError() == 0)
        SetLastError(ERROR_MOD_NOT_FOUND);
    if (module)
        HoldStorage(module, path.c_str());
    return module;
}

extern "C" DWORD basFreeStorage(HMODULE module) {
    if (!module)
        return ERROR_INVALID_HANDLE;
    if (FreeLibrary(module))
        return 0;
    DWORD code = GetLastError();
    return code ? code : ERROR_INVALID_HANDLE;
}

extern "C" FARPROC basGetProcAddress(HMODULE module, LPCSTR name) {
    // Small values stand for ordinals on the target system; this system's
    // modules export by name only.
    if (!module || reinterpret_cast<std::uintptr_t>(name) < 0x10000) {
        SetLastError(module ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (FARPROC proc = GetProcAddress(module, name))
        return proc;
    std::string plain = Undecorate(name);
    if (plain != name && !plain.empty()) {
        if (FARPROC proc = GetProcAddress(module, plain.c_str()))
            return proc;
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

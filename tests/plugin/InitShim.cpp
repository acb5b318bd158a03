/*
 * Defines library functions under their real names, so that callers linked against this library
 * reach it first and can be made to fail. An initialisation call goes through Enter, which logs it
 * and copies the armed fault, and then either to Raise or to the real function found by Next. A
 * release call always runs the real function and lets the fault replace only its result. The log
 * and the faults are shared by the process, guarded by one mutex, and stay until ShimReset.
 */
#include "InitShim.h"

#include <base/kivBase.h>
#include <framework/Exceptions.h>
#include <ui/kivUInt.h>

#include <dlfcn.h>
#include <map>
#include <mutex>
#include <stdexcept>

namespace {

struct CFault {
    EShimFault kind = EShimFault::None;
    DWORD code = 0;
};

std::mutex g_mutex;
std::string g_log;
std::map<std::string, CFault> g_faults;

// RTLD_NEXT searches the libraries after this one, so the wrapper does not find and call itself.
template <typename T> T Next(const char* symbol) {
    void* p = dlsym(RTLD_NEXT, symbol);
    if (p == nullptr)
        throw std::logic_error(std::string("shim: no real ") + symbol);
    return reinterpret_cast<T>(p);
}

// Logs the call and returns the fault armed for it.
CFault Enter(const char* fn) {
    // The lock ends with this function, so neither a throw from Raise nor the real function runs
    // while it is held.
    std::lock_guard<std::mutex> lock(g_mutex);
    const CFault f = g_faults.count(fn) ? g_faults[fn] : CFault{};
    if (!g_log.empty())
        g_log += ' ';
    g_log += fn;
    if (f.kind != EShimFault::None)
        g_log += '!';
    return f;
}

// Raises the armed fault, or returns its code (0: call the real function).
DWORD Raise(const CFault& f) {
    switch (f.kind) {
    case EShimFault::Memory:
        AfxThrowMemoryException();
    case EShimFault::Foreign:
        throw std::runtime_error("shim: foreign exception");
    case EShimFault::Code:
        return f.code;
    case EShimFault::None:
        break;
    }
    return 0;
}

} // namespace

void ShimReset() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_log.clear();
    g_faults.clear();
}

std::string ShimLog() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_log;
}

void ShimFault(const std::string& fn, EShimFault fault, DWORD code) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_faults[fn] = CFault{fault, code};
}

extern "C" DWORD basInitLibrary(DWORD flags) {
    const CFault f = Enter("basInitLibrary");
    if (f.kind != EShimFault::None)
        return Raise(f);
    return Next<DWORD (*)(DWORD)>("basInitLibrary")(flags);
}

extern "C" DWORD basFreeLibrary() {
    const CFault f = Enter("basFreeLibrary");
    // The real release comes first even when a fault is armed; otherwise the library would stay
    // initialised for the next test.
    const DWORD real = Next<DWORD (*)()>("basFreeLibrary")();
    return f.kind != EShimFault::None ? Raise(f) : real;
}

extern "C" INT basGetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue) {
    CFault f;
    {
        // Looks up the fault without Enter, so profile reads leave no entry in the log.
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_faults.count("basGetProfileInt"))
            f = g_faults["basGetProfileInt"];
    }
    if (f.kind != EShimFault::None)
        return static_cast<INT>(Raise(f));
    return Next<INT (*)(LPCSTR, LPCSTR, INT)>("basGetProfileInt")(section, key, defaultValue);
}

// The UI library's functions have C++ names.
DWORD usiInitLibrary(DWORD dwFlags) {
    const CFault f = Enter("usiInitLibrary");
    if (f.kind != EShimFault::None)
        return Raise(f);
    // The mangled name of usiInitLibrary(unsigned int), needed because dlsym knows nothing of C++
    // signatures; 14 is the length of the name.
    return Next<DWORD (*)(DWORD)>("_Z14usiInitLibraryj")(dwFlags);
}

DWORD usiFreeLibrary() {
    const CFault f = Enter("usiFreeLibrary");
    const DWORD real = Next<DWORD (*)()>("_Z14usiFreeLibraryv")();
    return f.kind != EShimFault::None ? Raise(f) : real;
}

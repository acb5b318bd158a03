// The critical section is a recursive mutex of the process; the record only
// holds a pointer to it, so that it can be embedded in plain structures.
#include <win32/Sync.h>

#include <mutex>

namespace {
std::recursive_mutex* Impl(CRITICAL_SECTION* cs) {
    return static_cast<std::recursive_mutex*>(cs->impl);
}
} // namespace

void InitializeCriticalSection(CRITICAL_SECTION* cs) {
    cs->impl = new std::recursive_mutex;
}

void EnterCriticalSection(CRITICAL_SECTION* cs) {
    Impl(cs)->lock();
}

void LeaveCriticalSection(CRITICAL_SECTION* cs) {
    Impl(cs)->unlock();
}

void DeleteCriticalSection(CRITICAL_SECTION* cs) {
    delete Impl(cs);
    cs->impl = nullptr;
}

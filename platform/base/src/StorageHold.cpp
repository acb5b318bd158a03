#include "StorageHold.h"

#include <win32/Module.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct SHold {
    std::mutex lock;
    bool bHolding = false;
    std::vector<HMODULE> modules;
};

SHold& Hold() {
    static SHold hold;
    return hold;
}

} // namespace

namespace kivbase {

void BeginHoldingStorage() {
    SHold& hold = Hold();
    std::lock_guard<std::mutex> guard(hold.lock);
    hold.bHolding = true;
}

void EndHoldingStorage() {
    std::vector<HMODULE> modules;
    {
        SHold& hold = Hold();
        std::lock_guard<std::mutex> guard(hold.lock);
        hold.bHolding = false;
        modules.swap(hold.modules);
    }
    // Outside the lock: unloading runs the module's destructors.
    for (HMODULE module : modules)
        FreeLibrary(module);
}

void HoldStorage(HMODULE module, const char* path) {
    SHold& hold = Hold();
    std::lock_guard<std::mutex> guard(hold.lock);
    if (!hold.bHolding ||
        std::find(hold.modules.begin(), hold.modules.end(), module) != hold.modules.end())
        return;
    // A second load of a loaded file only counts; it gives the same module.
    const DWORD dwError = GetLastError();
    HMODULE again = LoadLibraryA(path);
    SetLastError(dwError);
    if (again == module)
        hold.modules.push_back(again);
    else if (again != nullptr)
        FreeLibrary(again);
}

} // namespace kivbase

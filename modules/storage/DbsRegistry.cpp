/*
 * Maps handles to open storages for the whole process, under one mutex. A handle is the storage's
 * address, but it is only compared with the keys and never followed. Add gives the map its share
 * of ownership, Find hands out another, and Remove gives up the map's.
 */
#include "DbsRegistry.h"
#include "DbsStorage.h"

#include <map>
#include <mutex>

namespace {
struct SRegistry {
    std::mutex mutex;
    std::map<HANDLE, std::shared_ptr<CDbsStorage>> storages;
};

SRegistry& Registry() {
    static SRegistry registry;
    return registry;
}
} // namespace

HANDLE CDbsRegistry::Add(std::unique_ptr<CDbsStorage> storage) {
    std::shared_ptr<CDbsStorage> pShared(std::move(storage));
    // Taken before the move below, which leaves pShared empty.
    const HANDLE hStorage = pShared.get();
    SRegistry& registry = Registry();
    std::lock_guard guard(registry.mutex);
    registry.storages.emplace(hStorage, std::move(pShared));
    return hStorage;
}

std::shared_ptr<CDbsStorage> CDbsRegistry::Find(HANDLE storage) {
    SRegistry& registry = Registry();
    std::lock_guard guard(registry.mutex);
    const auto it = registry.storages.find(storage);
    return it != registry.storages.end() ? it->second : nullptr;
}

bool CDbsRegistry::Remove(HANDLE storage) {
    // Declared outside the locked block, so that it is destroyed after the mutex is free and a
    // slow close holds up no other storage.
    std::shared_ptr<CDbsStorage> pStorage;
    SRegistry& registry = Registry();
    {
        std::lock_guard guard(registry.mutex);
        const auto it = registry.storages.find(storage);
        if (it == registry.storages.end()) {
            return false;
        }
        pStorage = std::move(it->second);
        registry.storages.erase(it);
    }
    // The connection closes here, outside the registry's lock, or when the
    // last call still using it returns.
    return true;
}

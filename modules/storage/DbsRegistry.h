// The storages open in this process, by handle. A handle is only used when it
// is one of them, so a stale or foreign handle gives ERROR_INVALID_HANDLE
// instead of a crash; a call in flight keeps its storage alive while another
// thread releases it.
#pragma once

#include <win32/WinTypes.h>

#include <memory>

class CDbsStorage;

class CDbsRegistry {
public:
    static HANDLE Add(std::unique_ptr<CDbsStorage> storage);
    // Null when the handle is not an open storage.
    static std::shared_ptr<CDbsStorage> Find(HANDLE storage);
    // False when the handle is not an open storage.
    static bool Remove(HANDLE storage);
};

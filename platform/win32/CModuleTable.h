// The modules this process has loaded, by canonical file, with their
// reference counts. Loading a file that is already loaded gives the same
// record; the record is unloaded when its count falls to 0. Thread-safe, and
// re-entrant for module constructors that load further modules.
#pragma once

#include "CModuleRecord.h"

#include <win32/WinTypes.h>

#include <map>
#include <mutex>
#include <string>

class CModuleTable {
public:
    static CModuleTable& Instance();

    // The record for the file (an existing one with its count raised), or
    // null with the last error set and the reason in reason.
    CModuleRecord* Load(const std::string& path, std::string& reason);
    // False (ERROR_INVALID_HANDLE) for a handle that is not a loaded module.
    bool Free(HMODULE module);
    // The record of a loaded module, or null (ERROR_INVALID_HANDLE).
    CModuleRecord* Find(HMODULE module);

private:
    CModuleRecord* LoadNew(const std::string& path, std::string& reason);

    std::recursive_mutex m_lock;
    std::map<std::string, CModuleRecord*> m_byPath;
};

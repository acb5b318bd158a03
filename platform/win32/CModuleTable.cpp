/*
 * Loads modules by file and hands out one counted record per file. Load resolves the path and
 * looks it up; for a new file, LoadNew reads the first bytes to decide between parsing it as a
 * resource module and passing it to dlopen. Free and Find take a handle, which is the record's
 * address, and search the loaded records for it. The recursive lock stays held across dlopen and
 * dlclose, because code that these run may call back into the table.
 */
#include "CModuleTable.h"

#include <win32/WinError.h>

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
// A language module is a few hundred kilobytes; anything far larger is not
// one and is refused before it is read into memory.
constexpr std::streamoff kMaxResourceModule = 64 << 20;
} // namespace

CModuleTable& CModuleTable::Instance() {
    static CModuleTable* table = new CModuleTable;
    return *table;
}

CModuleRecord* CModuleTable::Load(const std::string& path, std::string& reason) {
    char canonical[PATH_MAX];
    // Resolves symbolic links and relative parts, so that different spellings of one file meet in
    // one key of m_byPath.
    if (realpath(path.c_str(), canonical) == nullptr) {
        reason = path + ": " + std::strerror(errno);
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto it = m_byPath.find(canonical);
    if (it != m_byPath.end()) {
        ++it->second->m_references;
        return it->second;
    }
    CModuleRecord* record = LoadNew(canonical, reason);
    if (record != nullptr) {
        m_byPath.emplace(canonical, record);
    }
    return record;
}

CModuleRecord* CModuleTable::LoadNew(const std::string& path, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = path + ": " + std::strerror(errno);
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    BYTE head[16] = {};
    in.read(reinterpret_cast<char*>(head), sizeof(head));
    if (res::IsModuleFile(head, static_cast<std::size_t>(in.gcount()))) {
        // A file shorter than 16 bytes has set the fail bit by now, and seekg would fail until it
        // is cleared.
        in.clear();
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        // tellg gives -1 on failure. A file of exactly 67108864 bytes still passes.
        if (size < 0 || size > kMaxResourceModule) {
            reason = path + ": resource module too large";
            SetLastError(ERROR_BAD_FORMAT);
            return nullptr;
        }
        std::vector<BYTE> bytes(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        res::ModuleData data;
        std::string error;
        if (in.gcount() != size || !res::ReadModule(bytes.data(), bytes.size(), data, error)) {
            reason = path + ": " + (error.empty() ? std::string("read error") : error);
            SetLastError(ERROR_BAD_FORMAT);
            return nullptr;
        }
        return new CModuleRecord(path, std::move(data));
    }
    in.close();
    // Discards any older error text, so that the dlerror below speaks of this dlopen.
    dlerror();
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* error = dlerror();
        reason = error != nullptr ? error : path + ": cannot be loaded";
        // The file is there: a missing dependency is reported as on the
        // target system, anything else means the file itself is bad.
        const bool missingDependency =
            reason.find("cannot open shared object file") != std::string::npos;
        SetLastError(missingDependency ? ERROR_MOD_NOT_FOUND : ERROR_BAD_FORMAT);
        return nullptr;
    }
    return new CModuleRecord(path, library);
}

bool CModuleTable::Free(HMODULE module) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    CModuleRecord* record = Find(module);
    if (record == nullptr) {
        return false;
    }
    if (--record->m_references == 0) {
        // The entry goes before the record: the key is read from the record, and code run by
        // dlclose must no longer find the module here. After two loads the count is 2, so only the
        // second Free gets this far.
        m_byPath.erase(record->Path());
        delete record;
    }
    return true;
}

CModuleRecord* CModuleTable::Find(HMODULE module) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    // Compared by value only: a handle that is not one of ours is never
    // followed.
    auto* wanted = reinterpret_cast<CModuleRecord*>(module);
    for (const auto& [path, record] : m_byPath) {
        if (record == wanted) {
            return record;
        }
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

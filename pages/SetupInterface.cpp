/*
 * Loads a setup module for the lifetime of an object and looks up its procedures.
 */
#include "SetupInterface.h"

#include <base/kivBase.h>
#include <win32/Module.h>

#include <vector>

CSetupInterface::CSetupInterface(LPCSTR pszName, DWORD nCapacity)
    : m_hModule(nullptr), m_dwError(0) {
    std::vector<char> path(nCapacity, '\0');
    basCreatePath(fsGetTarvoProgramPath(), pszName, path.data(), nCapacity);
    m_hModule = LoadLibraryExA(path.data(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (m_hModule == nullptr) {
        // Read at once, before another call can replace the code.
        m_dwError = GetLastError();
        // A load that failed without a code still failed.
        if (m_dwError == 0)
            m_dwError = ERROR_MOD_NOT_FOUND;
    }
}

CSetupInterface::~CSetupInterface() {
    if (m_hModule != nullptr)
        FreeLibrary(m_hModule);
}

FARPROC CSetupInterface::RawProc(LPCSTR pszName) const {
    if (m_hModule == nullptr) {
        // Restores the load's code as the last error, so a caller that sees null can use
        // GetLastError for a failed load too.
        SetLastError(m_dwError);
        return nullptr;
    }
    return basGetProcAddress(m_hModule, pszName);
}

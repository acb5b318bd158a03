#include "CfgData.h"
#include "LoadedValues.h"

#include <win32/Sync.h>

#include <cstring>

CCfgData::CCfgData(const CFP_PARAMS* pParams)
    : m_pParams(pParams), m_hAccess(nullptr), m_pSettings(&m_settings), m_settings(),
      m_dwLoggingLevel(0), m_hStorageLib(nullptr), m_hStorage(nullptr), m_hReportObject(nullptr),
      m_pfnSetObjectProperty(nullptr), m_pfnCreateObject(nullptr), m_pfnGetObjectProperty(nullptr),
      m_pfnEnumProperties(nullptr), m_pfnBeginTransaction(nullptr), m_pfnEndTransaction(nullptr) {
    // The mutex makes open-or-create of the semaphore atomic between processes,
    // so that two processes starting together end up with one semaphore. When
    // it cannot be had in time, go on without it rather than not at all.
    HANDLE hMutex = CreateMutexA(nullptr, FALSE, CFP_INIT_MUTEX_NAME);
    bool bOwnMutex = false;
    if (hMutex != nullptr) {
        const DWORD dwWait = WaitForSingleObject(hMutex, CFP_INIT_MUTEX_TIMEOUT_MS);
        // An abandoned mutex (its holder died) is owned by us all the same.
        bOwnMutex = dwWait == WAIT_OBJECT_0 || dwWait == WAIT_ABANDONED;
        if (!bOwnMutex) {
            CloseHandle(hMutex);
            hMutex = nullptr;
        }
    }

    m_hAccess = OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, CFP_ACCESS_SEMAPHORE_NAME);
    if (m_hAccess == nullptr) {
        m_hAccess = CreateSemaphoreA(nullptr, 1, 1, CFP_ACCESS_SEMAPHORE_NAME);
    }

    if (bOwnMutex) {
        ReleaseMutex(hMutex);
        CloseHandle(hMutex);
    }

    m_settings.dwFlags1 = 0;
    m_settings.dwFlags2 = 0;
    m_settings.dwFlags3 = 0;
    m_settings.dwConfirm = 0;
    std::strcpy(m_settings.szReportName, "*");
}

CCfgData::~CCfgData() {
    if (m_hAccess != nullptr) {
        CloseHandle(m_hAccess);
        m_hAccess = nullptr;
    }
}

bool CCfgData::Lock() {
    if (m_hAccess == nullptr) {
        return false;
    }
    return WaitForSingleObject(m_hAccess, CFP_LOCK_TIMEOUT_MS) == WAIT_OBJECT_0;
}

void CCfgData::Unlock() {
    if (m_hAccess != nullptr) {
        ReleaseSemaphore(m_hAccess, 1, nullptr);
    }
}

// The settings object of one configuration call: the caller's record, the
// access lock shared with the product's other processes, the settings record,
// the logging level and the handles of the report settings storage.
#pragma once

#include "CfpSettings.h"
#include "ReportObject.h"

#include <storage/kivDbs.h>
#include <win32/WinTypes.h>

#include <memory>
#include <optional>
#include <string>

class CLoadedValues;
struct SLoadedReport;

// Procedures of the storage library, of the types its header declares.
using PFN_DBS_GET_STORAGE = decltype(&dbsGetStorage);
using PFN_DBS_OBJECT_BY_NAME = decltype(&dbsObjectByName);
using PFN_DBS_GET_OBJECT_PROPERTY = decltype(&dbsGetObjectPropertyA);
using PFN_DBS_CREATE_OBJECT = decltype(&dbsCreateObject);
using PFN_DBS_SET_OBJECT_PROPERTY = decltype(&dbsSetObjectPropertyA);
using PFN_DBS_RELEASE_STORAGE = decltype(&dbsReleaseStorage);

// Names of the shared kernel objects, the same in every process of the product.
#define CFP_INIT_MUTEX_NAME "Tarvo32@4: Initialization mutex for CFGP"
#define CFP_ACCESS_SEMAPHORE_NAME "Tarvo32@4: Semaphor to access data"
#define CFP_LOCK_TIMEOUT_MS 1000u
#define CFP_INIT_MUTEX_TIMEOUT_MS 15000u

class CCfgData {
public:
    explicit CCfgData(const CFP_PARAMS* pParams);
    virtual ~CCfgData();

    CCfgData(const CCfgData&) = delete;
    CCfgData& operator=(const CCfgData&) = delete;

    // Waits at most a second for the access lock; true when it was taken.
    bool Lock();
    // Gives back the count that a successful Lock took.
    void Unlock();

    DWORD Load();
    DWORD Save();
    DWORD LoadReport();
    DWORD SaveReport();
    DWORD ReleaseReport();

    const CFP_PARAMS* m_pParams;
    HANDLE m_hAccess;
    CFP_SETTINGS* m_pSettings;
    CFP_SETTINGS m_settings;
    DWORD m_dwLoggingLevel;
    HMODULE m_hStorageLib;
    HANDLE m_hStorage;
    HANDLE m_hReportObject;
    PFN_DBS_SET_OBJECT_PROPERTY m_pfnSetObjectProperty;
    PFN_DBS_CREATE_OBJECT m_pfnCreateObject;

    // For Save's merge with what other processes stored since Load: the
    // storage procedures that read the report properties again and write
    // them as one transaction (null when the module lacks them; SaveReport
    // then does without), and what Load and LoadReport read (LoadedValues.h;
    // null before they ran, and Save then writes every value as it stands).
    PFN_DBS_GET_OBJECT_PROPERTY m_pfnGetObjectProperty;
    PFN_DBS_ENUM_OBJECT_PROPERTIES m_pfnEnumProperties;
    PFN_DBS_BEGIN_TRANSACTION m_pfnBeginTransaction;
    PFN_DBS_END_TRANSACTION m_pfnEndTransaction;
    std::unique_ptr<CLoadedValues> m_pLoaded;
    std::unique_ptr<SLoadedReport> m_pLoadedReport;

    // Thin layers over the base library with the argument order used here.
    static void GetProfileString(LPCSTR section, LPCSTR key, LPSTR buffer, DWORD capacity,
                                 LPCSTR defaultText);
    static INT GetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue);
    static void WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR text);
    static void WriteProfileInt(LPCSTR section, LPCSTR key, INT value);

    DWORD LoadConfirm();
    DWORD SaveConfirm();

    DWORD SetReportProperty(LPCSTR name, LPCSTR text);
    void AppendRecordName(DWORD bit, LPCSTR name, LPSTR text, DWORD capacity);
    static DWORD ReportRecordFromName(LPCSTR name);

private:
    // SaveConfirm's writes; bChanges says whether any of them changes the
    // per-user store, which is what can fail when it cannot be written.
    DWORD SaveConfirmValues(bool& bChanges);
    // The report properties' texts as SaveReport writes them from the record.
    void ReportTexts(std::string (&texts)[CFP_REPORT_PROPERTY_COUNT]);
    // The report properties as the object holds them now (see SLoadedReport):
    // 0 or the code of the failed read.
    DWORD ReadReportProperties(bool bListed,
                               std::optional<std::string> (&stored)[CFP_REPORT_PROPERTY_COUNT]);
    DWORD WriteReportProperties();
};

#include "CfgData.h"
#include "CfgNumber.h"

#include <base/kivBase.h>
#include <win32/Mbcs.h>
#include <win32/WinError.h>

#include <cstring>

namespace {
// The report settings object of the simple interface, in storage number 2.
constexpr DWORD kReportStorage = 2;
constexpr DWORD kReportObjectType = 1;
constexpr LPCSTR kReportObjectName = "*Simple";

constexpr LPCSTR kPropReport = "Report";
constexpr LPCSTR kPropReportName = "ReportName";
constexpr LPCSTR kPropReportRecords = "ReportRecords";
constexpr LPCSTR kPropOverwriteReport = "OverwriteReport";

constexpr LPCSTR kFormatNone = "None";
constexpr LPCSTR kFormatTxt = "TXT";
constexpr LPCSTR kFormatXml = "XML";
constexpr LPCSTR kDefaultReportName = "*";
constexpr LPCSTR kDefaultRecords = "Start;Stop;Infected;HardErrors";
constexpr LPCSTR kDefaultOverwrite = "0";

struct SReportRecord {
    LPCSTR pszName;
    DWORD dwBits;
};

constexpr SReportRecord kRecordNames[] = {
    {"Start", CFP_F3_RECORD_START},
    {"Stop", CFP_F3_RECORD_STOP},
    {"Infected", CFP_F3_RECORD_INFECTED},
    {"HardErrors", CFP_F3_RECORD_HARD_ERRORS},
    {"SoftErrors", CFP_F3_RECORD_SOFT_ERRORS},
    {"Skipped", CFP_F3_RECORD_SKIPPED},
    {"OK", CFP_F3_RECORD_OK},
    {"All", CFP_F3_RECORD_ALL},
};

// The order in which the records text is composed; "All" is never written.
constexpr SReportRecord kRecordSaveOrder[] = {
    {"Start", CFP_F3_RECORD_START},
    {"Stop", CFP_F3_RECORD_STOP},
    {"OK", CFP_F3_RECORD_OK},
    {"Infected", CFP_F3_RECORD_INFECTED},
    {"Skipped", CFP_F3_RECORD_SKIPPED},
    {"HardErrors", CFP_F3_RECORD_HARD_ERRORS},
    {"SoftErrors", CFP_F3_RECORD_SOFT_ERRORS},
};

template <typename T> T FindProc(HMODULE module, LPCSTR name) {
    return reinterpret_cast<T>(basGetProcAddress(module, name));
}
} // namespace

DWORD CCfgData::ReportRecordFromName(LPCSTR name) {
    if (name == nullptr) {
        return 0;
    }
    for (const SReportRecord& record : kRecordNames) {
        if (lstrcmpiA(name, record.pszName) == 0) {
            return record.dwBits;
        }
    }
    return 0;
}

void CCfgData::AppendRecordName(DWORD bit, LPCSTR name, LPSTR text, DWORD capacity) {
    if ((m_settings.dwFlags3 & bit) == 0) {
        return;
    }
    const std::size_t nUsed = std::strlen(text);
    const std::size_t nNeeded = nUsed + (nUsed != 0 ? 1 : 0) + std::strlen(name) + 1;
    // The composed names always fit the property's text; never write past the
    // buffer should a caller pass a short one.
    if (nNeeded > capacity) {
        return;
    }
    if (nUsed != 0) {
        std::strcat(text, ";");
    }
    std::strcat(text, name);
}

DWORD CCfgData::SetReportProperty(LPCSTR name, LPCSTR text) {
    if (m_pfnSetObjectProperty == nullptr) {
        return CFP_E_FAILED;
    }
    return m_pfnSetObjectProperty(m_hStorage, m_hReportObject, name, text);
}

DWORD CCfgData::LoadReport() {
    // Only what this load finds counts; SaveReport calls what is set here.
    m_pfnCreateObject = nullptr;
    m_pfnSetObjectProperty = nullptr;
    m_hStorageLib = basLoadStorage();
    PFN_DBS_GET_STORAGE pfnGetStorage = nullptr;
    PFN_DBS_OBJECT_BY_NAME pfnObjectByName = nullptr;
    PFN_DBS_GET_OBJECT_PROPERTY pfnGetProperty = nullptr;
    bool bOpen = false;
    if (m_hStorageLib != nullptr) {
        pfnGetStorage = FindProc<PFN_DBS_GET_STORAGE>(m_hStorageLib, "_dbsGetStorage@4");
        pfnObjectByName =
            pfnGetStorage == nullptr
                ? nullptr
                : FindProc<PFN_DBS_OBJECT_BY_NAME>(m_hStorageLib, "_dbsObjectByName@16");
        pfnGetProperty =
            pfnObjectByName == nullptr
                ? nullptr
                : FindProc<PFN_DBS_GET_OBJECT_PROPERTY>(m_hStorageLib, "_dbsGetObjectPropertyA@24");
        if (pfnGetProperty != nullptr) {
            m_pfnCreateObject =
                FindProc<PFN_DBS_CREATE_OBJECT>(m_hStorageLib, "_dbsCreateObject@24");
        }
        if (m_pfnCreateObject != nullptr) {
            m_pfnSetObjectProperty =
                FindProc<PFN_DBS_SET_OBJECT_PROPERTY>(m_hStorageLib, "_dbsSetObjectPropertyA@16");
        }
        if (m_pfnSetObjectProperty != nullptr) {
            m_hStorage = pfnGetStorage(kReportStorage);
            bOpen = m_hStorage != nullptr;
        }
    }
    if (!bOpen) {
        // Without a code from the system the storage stays half open; SaveReport
        // then refuses to write rather than call what was not found.
        const DWORD dwError = GetLastError();
        if (dwError != 0) {
            ReleaseReport();
        }
        return dwError;
    }

    const DWORD dwFind =
        pfnObjectByName(m_hStorage, &m_hReportObject, kReportObjectName, kReportObjectType);
    if (dwFind == ERROR_NO_MORE_ITEMS) {
        m_hReportObject = nullptr;
        m_settings.dwFlags3 |= CFP_F3_RECORD_INFECTED | CFP_F3_RECORD_HARD_ERRORS;
        return 0;
    }
    if (dwFind != 0) {
        ReleaseReport();
        return dwFind;
    }

    char szText[CFP_TEXT_SIZE];
    auto Read = [&](LPCSTR property, LPSTR buffer, LPCSTR defaultText) {
        return pfnGetProperty(m_hStorage, m_hReportObject, property, buffer, CFP_TEXT_SIZE,
                              defaultText);
    };

    DWORD dwResult = Read(kPropReport, szText, kFormatNone);
    if (dwResult == 0) {
        if (lstrcmpiA(szText, kFormatTxt) == 0) {
            m_settings.dwFlags3 |= CFP_F3_REPORT_TXT;
        } else if (lstrcmpiA(szText, kFormatXml) == 0) {
            m_settings.dwFlags3 |= CFP_F3_REPORT_XML;
        }
        dwResult = Read(kPropReportName, m_settings.szReportName, kDefaultReportName);
    }
    if (dwResult == 0) {
        dwResult = Read(kPropReportRecords, szText, kDefaultRecords);
    }
    if (dwResult == 0) {
        // Cut at every ";" in place; the pieces are taken as they stand, so a
        // name with blanks around it matches nothing.
        LPSTR pszPiece = szText;
        LPSTR p = szText;
        for (;;) {
            if (*p == ';' || *p == '\0') {
                const bool bLast = *p == '\0';
                *p = '\0';
                m_settings.dwFlags3 |= ReportRecordFromName(pszPiece);
                if (bLast) {
                    break;
                }
                pszPiece = p + 1;
                p = pszPiece;
            } else {
                p = CharNextA(p);
            }
        }
        dwResult = Read(kPropOverwriteReport, szText, kDefaultOverwrite);
    }
    if (dwResult == 0) {
        if (CfgLeadingNumber(szText) != 0) {
            m_settings.dwFlags3 |= CFP_F3_OVERWRITE_REPORT;
        }
        return 0;
    }
    ReleaseReport();
    return dwResult;
}

DWORD CCfgData::SaveReport() {
    // LoadReport may have left the storage half open when the system gave no
    // code; the settings were then not saved, and the caller must learn so.
    if (m_hStorage == nullptr || m_pfnSetObjectProperty == nullptr ||
        (m_hReportObject == nullptr && m_pfnCreateObject == nullptr)) {
        return CFP_E_FAILED;
    }
    if (m_hReportObject == nullptr) {
        const DWORD dwCreate = m_pfnCreateObject(m_hStorage, &m_hReportObject, kReportObjectType,
                                                 kReportObjectName, "", 0);
        if (dwCreate != 0) {
            return dwCreate;
        }
    }

    const DWORD dwFormat = m_settings.dwFlags3 & (CFP_F3_REPORT_TXT | CFP_F3_REPORT_XML);
    LPCSTR pszFormat = "";
    if (dwFormat == 0) {
        pszFormat = kFormatNone;
    } else if (dwFormat == CFP_F3_REPORT_TXT) {
        pszFormat = kFormatTxt;
    } else if (dwFormat == CFP_F3_REPORT_XML) {
        pszFormat = kFormatXml;
    }
    DWORD dwResult = SetReportProperty(kPropReport, pszFormat);
    if (dwResult == 0) {
        dwResult = SetReportProperty(kPropReportName, m_settings.szReportName);
    }
    if (dwResult == 0) {
        const bool bOverwrite = (m_settings.dwFlags3 & CFP_F3_OVERWRITE_REPORT) != 0;
        dwResult = SetReportProperty(kPropOverwriteReport, bOverwrite ? "1" : "0");
    }
    if (dwResult == 0) {
        char szRecords[CFP_TEXT_SIZE] = "";
        for (const SReportRecord& record : kRecordSaveOrder) {
            AppendRecordName(record.dwBits, record.pszName, szRecords, sizeof(szRecords));
        }
        dwResult = SetReportProperty(kPropReportRecords, szRecords);
    }
    return dwResult;
}

DWORD CCfgData::ReleaseReport() {
    if (m_hStorageLib == nullptr) {
        return 0;
    }
    DWORD dwResult = 0;
    if (m_hStorage != nullptr) {
        const auto pfnRelease =
            FindProc<PFN_DBS_RELEASE_STORAGE>(m_hStorageLib, "_dbsReleaseStorage@4");
        if (pfnRelease != nullptr) {
            dwResult = pfnRelease(m_hStorage);
        }
        m_hStorage = nullptr;
    }
    const DWORD dwFree = basFreeStorage(m_hStorageLib);
    if (dwFree != 0) {
        dwResult = dwFree;
    }
    m_hStorageLib = nullptr;
    // The object and the procedures belonged to the storage and module just let go.
    m_hReportObject = nullptr;
    m_pfnSetObjectProperty = nullptr;
    m_pfnCreateObject = nullptr;
    return dwResult;
}

#include "CfgData.h"
#include "CfgNumber.h"
#include "ReportObject.h"

#include <base/kivBase.h>
#include <win32/Mbcs.h>
#include <win32/WinError.h>

#include <cstring>

namespace {
template <typename T> T FindProc(HMODULE module, LPCSTR name) {
    return reinterpret_cast<T>(basGetProcAddress(module, name));
}
} // namespace

DWORD CCfgData::ReportRecordFromName(LPCSTR name) {
    return CfgChoiceBits(g_cfgReportRecordNames, name);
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
            m_hStorage = pfnGetStorage(CFP_REPORT_STORAGE);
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

    const DWORD dwFind = pfnObjectByName(m_hStorage, &m_hReportObject, CFP_REPORT_OBJECT_NAME,
                                         CFP_REPORT_OBJECT_TYPE);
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
    auto Read = [&](const SCfgKey& property, LPSTR buffer) {
        return pfnGetProperty(m_hStorage, m_hReportObject, property.pszName, buffer, CFP_TEXT_SIZE,
                              property.pszDefault);
    };

    DWORD dwResult = Read(CfgKeys::Report, szText);
    if (dwResult == 0) {
        m_settings.dwFlags3 |= CfgChoiceBits(*CfgKeys::Report.pChoices, szText);
        dwResult = Read(CfgKeys::ReportName, m_settings.szReportName);
    }
    if (dwResult == 0) {
        dwResult = Read(CfgKeys::ReportRecords, szText);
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
        dwResult = Read(CfgKeys::OverwriteReport, szText);
    }
    if (dwResult == 0) {
        if (CfgLeadingNumber(szText) != 0) {
            CfgSetBits(m_settings, CfgKeys::OverwriteReport, true);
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
        const DWORD dwCreate = m_pfnCreateObject(
            m_hStorage, &m_hReportObject, CFP_REPORT_OBJECT_TYPE, CFP_REPORT_OBJECT_NAME, "", 0);
        if (dwCreate != 0) {
            return dwCreate;
        }
    }

    using namespace CfgKeys;
    const DWORD dwFormat = m_settings.dwFlags3 & Report.dwMask;
    DWORD dwResult = SetReportProperty(Report.pszName, CfgChoiceWord(*Report.pChoices, dwFormat));
    if (dwResult == 0) {
        dwResult = SetReportProperty(ReportName.pszName, m_settings.szReportName);
    }
    if (dwResult == 0) {
        const bool bOverwrite = CfgIsSet(m_settings, OverwriteReport);
        dwResult = SetReportProperty(OverwriteReport.pszName, bOverwrite ? "1" : "0");
    }
    if (dwResult == 0) {
        char szRecords[CFP_TEXT_SIZE] = "";
        for (std::size_t i = 0; i < g_nCfgReportRecordOrder; ++i) {
            const SCfgChoice& record = *g_cfgReportRecordOrder[i];
            AppendRecordName(record.dwBits, record.pszWord, szRecords, sizeof(szRecords));
        }
        dwResult = SetReportProperty(ReportRecords.pszName, szRecords);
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

#include "CfgData.h"
#include "CfgNumber.h"
#include "LoadedValues.h"
#include "ReportObject.h"

#include <base/kivBase.h>
#include <win32/Mbcs.h>
#include <win32/WinError.h>

#include <cstring>
#include <memory>

namespace {
template <typename T> T FindProc(HMODULE module, LPCSTR name) {
    return reinterpret_cast<T>(basGetProcAddress(module, name));
}

// The properties in the order SaveReport writes them.
const SCfgKey* const kReportProperties[CFP_REPORT_PROPERTY_COUNT] = {
    &CfgKeys::Report, &CfgKeys::ReportName, &CfgKeys::OverwriteReport, &CfgKeys::ReportRecords};

struct SListedProperties {
    std::optional<std::string> (&stored)[CFP_REPORT_PROPERTY_COUNT];
};

BOOL KeepListedProperty(LPCSTR name, LPCSTR value, LPVOID context) {
    auto& listed = *static_cast<SListedProperties*>(context);
    for (int i = 0; i < CFP_REPORT_PROPERTY_COUNT; ++i) {
        // Property names compare without letter case, as the storage compares them.
        if (lstrcmpiA(name, kReportProperties[i]->pszName) == 0) {
            listed.stored[i] = value;
        }
    }
    return TRUE;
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
            m_hStorage = pfnGetStorage(CFP_REPORT_STORAGE);
            bOpen = m_hStorage != nullptr;
        }
    }
    if (bOpen) {
        // What the merge at Save uses; a module without them saves all the same.
        m_pfnGetObjectProperty = pfnGetProperty;
        m_pfnEnumProperties =
            FindProc<PFN_DBS_ENUM_OBJECT_PROPERTIES>(m_hStorageLib, "_dbsEnumObjectProperties@16");
        m_pfnBeginTransaction =
            FindProc<PFN_DBS_BEGIN_TRANSACTION>(m_hStorageLib, "_dbsBeginTransaction@4");
        m_pfnEndTransaction =
            FindProc<PFN_DBS_END_TRANSACTION>(m_hStorageLib, "_dbsEndTransaction@8");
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
    auto pLoaded = std::make_unique<SLoadedReport>();
    pLoaded->bListed = m_pfnEnumProperties != nullptr;
    if (dwFind == ERROR_NO_MORE_ITEMS) {
        m_hReportObject = nullptr;
        m_settings.dwFlags3 |= CFP_F3_RECORD_INFECTED | CFP_F3_RECORD_HARD_ERRORS;
        // Nothing stored yet: as an object without properties reads.
        for (int i = 0; !pLoaded->bListed && i < CFP_REPORT_PROPERTY_COUNT; ++i) {
            pLoaded->stored[i] = kReportProperties[i]->pszDefault;
        }
        ReportTexts(pLoaded->written);
        m_pLoadedReport = std::move(pLoaded);
        return 0;
    }
    if (dwFind != 0) {
        ReleaseReport();
        return dwFind;
    }
    // A module that lists properties gives them all in one read, uncut and
    // telling an absent one; the fields come from that read, which Save
    // merges with. Else each is read by name, and kept as read.
    if (pLoaded->bListed) {
        if (const DWORD dwList = ReadReportProperties(true, pLoaded->stored)) {
            ReleaseReport();
            return dwList;
        }
    }
    char szText[CFP_TEXT_SIZE];
    auto Read = [&](const SCfgKey& property, LPSTR buffer) -> DWORD {
        int i = 0;
        while (kReportProperties[i] != &property) {
            ++i;
        }
        std::optional<std::string>& stored = pLoaded->stored[i];
        if (pLoaded->bListed) {
            lstrcpynA(buffer, stored ? stored->c_str() : property.pszDefault, CFP_TEXT_SIZE);
            return 0;
        }
        const DWORD dwRead = pfnGetProperty(m_hStorage, m_hReportObject, property.pszName, buffer,
                                            CFP_TEXT_SIZE, property.pszDefault);
        if (dwRead == 0) {
            stored = buffer;
        }
        return dwRead;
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
        ReportTexts(pLoaded->written);
        m_pLoadedReport = std::move(pLoaded);
        return 0;
    }
    ReleaseReport();
    return dwResult;
}

void CCfgData::ReportTexts(std::string (&texts)[CFP_REPORT_PROPERTY_COUNT]) {
    using namespace CfgKeys;
    texts[0] = CfgChoiceWord(*Report.pChoices, m_settings.dwFlags3 & Report.dwMask);
    texts[1] = m_settings.szReportName;
    texts[2] = CfgIsSet(m_settings, OverwriteReport) ? "1" : "0";
    char szRecords[CFP_TEXT_SIZE] = "";
    for (std::size_t i = 0; i < g_nCfgReportRecordOrder; ++i) {
        const SCfgChoice& record = *g_cfgReportRecordOrder[i];
        AppendRecordName(record.dwBits, record.pszWord, szRecords, sizeof(szRecords));
    }
    texts[3] = szRecords;
}

DWORD CCfgData::ReadReportProperties(
    bool bListed, std::optional<std::string> (&stored)[CFP_REPORT_PROPERTY_COUNT]) {
    if (m_hReportObject == nullptr ||
        (bListed ? m_pfnEnumProperties == nullptr : m_pfnGetObjectProperty == nullptr)) {
        return CFP_E_FAILED;
    }
    if (bListed) {
        for (std::optional<std::string>& text : stored) {
            text.reset();
        }
        SListedProperties listed{stored};
        return m_pfnEnumProperties(m_hStorage, m_hReportObject, &KeepListedProperty, &listed);
    }
    for (int i = 0; i < CFP_REPORT_PROPERTY_COUNT; ++i) {
        char szText[CFP_TEXT_SIZE];
        const SCfgKey& property = *kReportProperties[i];
        if (const DWORD dwRead =
                m_pfnGetObjectProperty(m_hStorage, m_hReportObject, property.pszName, szText,
                                       CFP_TEXT_SIZE, property.pszDefault)) {
            return dwRead;
        }
        stored[i] = szText;
    }
    return 0;
}

DWORD CCfgData::SaveReport() {
    // LoadReport may have left the storage half open when the system gave no
    // code; the settings were then not saved, and the caller must learn so.
    if (m_hStorage == nullptr || m_pfnSetObjectProperty == nullptr ||
        (m_hReportObject == nullptr && m_pfnCreateObject == nullptr)) {
        return CFP_E_FAILED;
    }
    // One transaction of the storage: the properties change together, and
    // what the merge reads cannot change before they are written.
    const bool bTransaction = m_pfnBeginTransaction != nullptr && m_pfnEndTransaction != nullptr;
    if (bTransaction) {
        if (const DWORD dwBegin = m_pfnBeginTransaction(m_hStorage)) {
            return dwBegin;
        }
    }
    DWORD dwResult = WriteReportProperties();
    if (bTransaction) {
        // After a failure too: what was written before it stays written.
        const DWORD dwEnd = m_pfnEndTransaction(m_hStorage, TRUE);
        if (dwResult == 0) {
            dwResult = dwEnd;
        }
    }
    return dwResult;
}

DWORD CCfgData::WriteReportProperties() {
    if (m_hReportObject == nullptr) {
        // Another process may have made it meanwhile; creating opens that one.
        const DWORD dwCreate = m_pfnCreateObject(
            m_hStorage, &m_hReportObject, CFP_REPORT_OBJECT_TYPE, CFP_REPORT_OBJECT_NAME, "", 0);
        if (dwCreate != 0) {
            return dwCreate;
        }
    }
    std::string texts[CFP_REPORT_PROPERTY_COUNT];
    ReportTexts(texts);
    // A property whose field the user left as loaded, and which another
    // process changed since, keeps that process's text. When the properties
    // cannot be read again, each is written as the record gives it.
    const SLoadedReport* pLoaded = m_pLoadedReport.get();
    std::optional<std::string> now[CFP_REPORT_PROPERTY_COUNT];
    const bool bMerge = pLoaded != nullptr && ReadReportProperties(pLoaded->bListed, now) == 0;
    for (int i = 0; i < CFP_REPORT_PROPERTY_COUNT; ++i) {
        if (bMerge && texts[i] == pLoaded->written[i] && now[i] != pLoaded->stored[i]) {
            continue;
        }
        if (const DWORD dwCode =
                SetReportProperty(kReportProperties[i]->pszName, texts[i].c_str())) {
            return dwCode;
        }
    }
    return 0;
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
    m_pfnGetObjectProperty = nullptr;
    m_pfnEnumProperties = nullptr;
    m_pfnBeginTransaction = nullptr;
    m_pfnEndTransaction = nullptr;
    m_pLoadedReport.reset();
    return dwResult;
}

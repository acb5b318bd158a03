// The report properties at Save merged with what another process stored
// since Load, as one transaction of the storage: a property whose field the
// user left alone keeps the other process's text, one the user changed is
// written as the user left it. With the real module, with a module of the
// first kind (no transactions, no listing of properties), and the calls Save
// makes as the scripted module logs them.
#include "StorageFixture.h"

#include "CfgData.h"

#include <ProcessRun.h>
#include <win32/Module.h>

#include <cstring>
#include <string>

namespace {
const std::string kTool = CFGP_BIN_DIR "/tarvo-settings";

class CfgDataReportMerge : public CStorageFixture {
protected:
    // Runs tarvo-settings report set, another process with the full module.
    void OtherProcessSets(const char* property, const std::string& text) {
        InstallModule(STORAGE_MODULE_REAL);
        const SRunResult r = RunProgram(kTool, {"report", "set", property, text});
        EXPECT_EQ(r.status, 0) << r.err;
        InstallModule(m_module);
    }

    void Use(const char* module) {
        m_module = module;
        InstallModule(module);
    }

    CFP_PARAMS m_params{CFP_FLAG_SIMPLE, nullptr, 0};
    const char* m_module = STORAGE_MODULE_REAL;
};

TEST_F(CfgDataReportMerge, AnotherProcesssPropertyStaysUnlessTheUserChangedIt) {
    for (const char* module : {STORAGE_MODULE_REAL, STORAGE_MODULE_NO_TRANSACTION}) {
        Use(STORAGE_MODULE_REAL);
        CReportObject::Set("Report", "TXT");
        CReportObject::Set("ReportName", "/reports/mine.txt");
        CReportObject::Set("ReportRecords", "Start");
        CReportObject::Set("OverwriteReport", "0");
        Use(module);

        CCfgData data(&m_params);
        ASSERT_EQ(data.Load(), 0u) << module;
        OtherProcessSets("ReportName", "/reports/other.txt");
        OtherProcessSets("OverwriteReport", "1");
        OtherProcessSets("ReportRecords", "Stop");
        // The user picks XML and adds the OK records.
        data.m_settings.dwFlags3 =
            (data.m_settings.dwFlags3 & ~CFP_F3_REPORT_TXT) | CFP_F3_REPORT_XML | CFP_F3_RECORD_OK;
        ASSERT_EQ(data.Save(), 0u) << module;
        EXPECT_EQ(data.ReleaseReport(), 0u);

        EXPECT_EQ(CReportObject::Get("Report"), "XML") << module;
        EXPECT_EQ(CReportObject::Get("ReportRecords"), "Start;OK") << module;
        EXPECT_EQ(CReportObject::Get("ReportName"), "/reports/other.txt") << module;
        EXPECT_EQ(CReportObject::Get("OverwriteReport"), "1") << module;
    }
}

TEST_F(CfgDataReportMerge, AnObjectMadeElsewhereAfterLoadKeepsWhatItHolds) {
    Use(STORAGE_MODULE_REAL);
    CCfgData data(&m_params);
    ASSERT_EQ(data.Load(), 0u);
    ASSERT_EQ(data.m_hReportObject, nullptr);
    OtherProcessSets("ReportName", "/reports/other.txt");
    ASSERT_EQ(data.Save(), 0u);
    EXPECT_EQ(data.ReleaseReport(), 0u);
    EXPECT_EQ(CReportObject::Dump(), "OverwriteReport=0\n"
                                     "Report=None\n"
                                     "ReportName=/reports/other.txt\n"
                                     "ReportRecords=Infected;HardErrors\n");
}

// Load cuts the name to its field; the merge compares what was stored.
TEST_F(CfgDataReportMerge, ANameLongerThanItsFieldIsComparedUncut) {
    Use(STORAGE_MODULE_REAL);
    const std::string longName = "/reports/" + std::string(400, 'r');
    const std::string changedPastTheCut = longName.substr(0, longName.size() - 1) + "s";
    for (bool bOtherChanges : {false, true}) {
        CReportObject::Set("ReportName", longName.c_str());
        CCfgData data(&m_params);
        ASSERT_EQ(data.Load(), 0u);
        if (bOtherChanges) {
            OtherProcessSets("ReportName", changedPastTheCut);
        }
        ASSERT_EQ(data.Save(), 0u);
        EXPECT_EQ(data.ReleaseReport(), 0u);
        EXPECT_EQ(CReportObject::Get("ReportName"),
                  bOtherChanges ? changedPastTheCut : longName.substr(0, CFP_TEXT_SIZE - 1));
    }
}

using PFN_SCRIPT = void (*)(const char*, const char*, const char*, DWORD);
using PFN_SCRIPT_LOG = const char* (*)();

// The scripted module, kept loaded by the test so that its log outlives the
// plug-in's loading and freeing of it.
class CfgDataReportMergeCalls : public CStorageFixture {
protected:
    void SetUp() override {
        CStorageFixture::SetUp();
        InstallModule(STORAGE_MODULE_SCRIPTED);
        m_hScripted = LoadLibraryA((m_home / "libkivDbs.so").c_str());
        ASSERT_NE(m_hScripted, nullptr);
        m_pfnScript =
            reinterpret_cast<PFN_SCRIPT>(GetProcAddress(m_hScripted, "scriptedDbsControl"));
        m_pfnLog = reinterpret_cast<PFN_SCRIPT_LOG>(GetProcAddress(m_hScripted, "scriptedDbsLog"));
        ASSERT_NE(m_pfnScript, nullptr);
        ASSERT_NE(m_pfnLog, nullptr);
        m_pfnScript("reset", "", "", 0);
        m_pfnScript("object", "", "", 0);
    }
    void TearDown() override {
        if (m_hScripted != nullptr) {
            FreeLibrary(m_hScripted);
        }
        CStorageFixture::TearDown();
    }
    // The log from the first line of Save's part on.
    std::string SaveLog(const std::string& from) const {
        const std::string log = m_pfnLog();
        const size_t at = log.find(from);
        return at == std::string::npos ? log : log.substr(at);
    }

    HMODULE m_hScripted = nullptr;
    PFN_SCRIPT m_pfnScript = nullptr;
    PFN_SCRIPT_LOG m_pfnLog = nullptr;
};

TEST_F(CfgDataReportMergeCalls, SavesInOneTransactionReadingBeforeWriting) {
    const CFP_PARAMS params{CFP_FLAG_SIMPLE, nullptr, 0};
    CCfgData data(&params);
    ASSERT_EQ(data.LoadReport(), 0u);
    // Another process's name, while the user changes the format.
    m_pfnScript("put", "ReportName", "/reports/other.txt", 0);
    data.m_settings.dwFlags3 |= CFP_F3_REPORT_XML;
    ASSERT_EQ(data.SaveReport(), 0u);
    EXPECT_EQ(SaveLog("begin\n"), "begin\n"
                                  "get Report\n"
                                  "get ReportName\n"
                                  "get OverwriteReport\n"
                                  "get ReportRecords\n"
                                  "set Report=XML\n"
                                  "set OverwriteReport=0\n"
                                  "set ReportRecords=Start;Stop;Infected;HardErrors\n"
                                  "end 1\n");
    EXPECT_EQ(data.ReleaseReport(), 0u);
}

TEST_F(CfgDataReportMergeCalls, AFailedWriteEndsTheTransactionKeepingWhatCameBefore) {
    m_pfnScript("fail-set", "OverwriteReport", "", ERROR_DISK_FULL);
    const CFP_PARAMS params{CFP_FLAG_SIMPLE, nullptr, 0};
    CCfgData data(&params);
    ASSERT_EQ(data.LoadReport(), 0u);
    EXPECT_EQ(data.SaveReport(), ERROR_DISK_FULL);
    const std::string log = SaveLog("begin\n");
    EXPECT_NE(log.find("set ReportName=*\nset OverwriteReport=0\nend 1\n"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("set ReportRecords"), std::string::npos) << log;
    EXPECT_EQ(data.ReleaseReport(), 0u);
}
} // namespace

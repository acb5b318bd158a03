// How the report settings fail: a storage module that is missing, lacks a
// procedure, cannot open its storage or fails single calls. Load (with caller
// flag 0x2) must then fail with the code and write nothing.
#include "StorageFixture.h"

#include "CfgData.h"

#include <win32/Module.h>
#include <win32/WinError.h>

#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {
using PFN_SCRIPT = void (*)(const char*, const char*, const char*, DWORD);
using PFN_SCRIPT_LOG = const char* (*)();

// Drives the report part of CCfgData into its failure paths and checks the returned code, the
// handles left behind and the calls made. The early tests install a faulty module, or none, or
// spoil the storage path; the later ones use a scripted module whose failures are set by Script()
// and whose calls are read back through Log(). UseScriptedModule must run before either of those,
// since it fetches the function pointers they call. LoadWithReport wraps Load and also checks that
// the profile file keeps its bytes.
class CfgDataReportFailure : public CStorageFixture {
protected:
    // Installs the scripted module and keeps it loaded, so that its script and
    // log outlive the plug-in's loading and freeing.
    void UseScriptedModule() {
        InstallModule(STORAGE_MODULE_SCRIPTED);
        m_hScripted = LoadLibraryA((m_home / "libkivDbs.so").c_str());
        ASSERT_NE(m_hScripted, nullptr);
        m_pfnScript =
            reinterpret_cast<PFN_SCRIPT>(GetProcAddress(m_hScripted, "scriptedDbsControl"));
        m_pfnLog = reinterpret_cast<PFN_SCRIPT_LOG>(GetProcAddress(m_hScripted, "scriptedDbsLog"));
        ASSERT_NE(m_pfnScript, nullptr);
        ASSERT_NE(m_pfnLog, nullptr);
        Script("reset");
    }

    void TearDown() override {
        // The handle stays null in tests that never called UseScriptedModule.
        if (m_hScripted != nullptr) {
            FreeLibrary(m_hScripted);
        }
        CStorageFixture::TearDown();
    }

    void Script(const char* command, const char* name = "", const char* text = "",
                DWORD code = 0) const {
        m_pfnScript(command, name, text, code);
    }
    // The text is copied into a std::string, so the result does not depend on the module's own
    // buffer afterwards.
    std::string Log() const { return m_pfnLog(); }

    // Load of a fresh settings object with caller flag 0x2; the profile must be
    // unchanged afterwards.
    DWORD LoadWithReport(CCfgData& data) {
        const std::string before = FileBytes(m_home / "Tarvo.ini");
        const DWORD dwResult = data.Load();
        // A non-fatal check, so the load result still reaches the caller when the bytes differ.
        EXPECT_EQ(FileBytes(m_home / "Tarvo.ini"), before);
        return dwResult;
    }

    // These parameters make Load go on to the report storage. CFP_FLAG_ENHANCED, used in
    // LoadWithoutCallerFlagNeverTouchesTheStorage, does not.
    CFP_PARAMS m_params{CFP_FLAG_SIMPLE, nullptr, 0};
    HMODULE m_hScripted = nullptr;
    PFN_SCRIPT m_pfnScript = nullptr;
    PFN_SCRIPT_LOG m_pfnLog = nullptr;
};

TEST_F(CfgDataReportFailure, MissingModuleFailsLoadWithTheSystemCode) {
    // Gives the profile some content, so that the comparison of its bytes before and after the
    // load has something to compare.
    basWriteProfileStringA("Common", "LoggingLevel", "3");
    CCfgData data(&m_params);
    EXPECT_EQ(LoadWithReport(data), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(data.m_hStorageLib, nullptr);
    EXPECT_FALSE(fs::exists(StoragePath()));
}

TEST_F(CfgDataReportFailure, ModuleWithoutAProcedureFailsLoadAndIsFreed) {
    InstallModule(STORAGE_MODULE_NO_CREATE);
    CCfgData data(&m_params);
    EXPECT_EQ(LoadWithReport(data), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(data.m_hStorageLib, nullptr);
    EXPECT_EQ(data.m_hStorage, nullptr);
    // The storage is asked for only after every procedure was found.
    EXPECT_FALSE(fs::exists(StoragePath()));
}

TEST_F(CfgDataReportFailure, StorageThatCannotBeOpenedFailsLoad) {
    InstallModule();
    // A directory at the storage path cannot be opened as a database file. The test pins only that
    // the load fails, not with which code, and that the directory is still there.
    fs::create_directory(StoragePath());
    CCfgData data(&m_params);
    EXPECT_NE(LoadWithReport(data), 0u);
    EXPECT_EQ(data.m_hStorageLib, nullptr);
    EXPECT_TRUE(fs::is_directory(StoragePath()));
}

TEST_F(CfgDataReportFailure, CorruptDatabaseFailsLoadAndStaysUntouched) {
    InstallModule();
    const std::string garbage(8192, '\x5A');
    std::ofstream(StoragePath(), std::ios::binary) << garbage;
    CCfgData data(&m_params);
    EXPECT_EQ(LoadWithReport(data), ERROR_BAD_FORMAT);
    EXPECT_EQ(data.m_hStorageLib, nullptr);
    // A failed open must not repair, truncate or recreate the file, so the bytes are compared in
    // full.
    EXPECT_EQ(FileBytes(StoragePath()), garbage);
}

TEST_F(CfgDataReportFailure, LoadWithoutCallerFlagNeverTouchesTheStorage) {
    // This module would make Load fail with ERROR_PROC_NOT_FOUND if it were loaded, so a result of
    // 0 shows that the storage was left alone.
    InstallModule(STORAGE_MODULE_NO_CREATE);
    const CFP_PARAMS params{CFP_FLAG_ENHANCED, nullptr, 0};
    CCfgData data(&params);
    EXPECT_EQ(data.Load(), 0u);
    EXPECT_EQ(data.m_hStorageLib, nullptr);
}

TEST_F(CfgDataReportFailure, FailedObjectLookUpReleasesTheStorage) {
    UseScriptedModule();
    Script("fail-find", "", "", ERROR_INVALID_DATA);
    CCfgData data(&m_params);
    EXPECT_EQ(LoadWithReport(data), ERROR_INVALID_DATA);
    EXPECT_EQ(data.m_hStorageLib, nullptr);
    // The whole log is compared: after the failed look-up comes the release, with no property read
    // in between.
    EXPECT_EQ(Log(), "storage 2\nfind *Simple 1\nrelease\n");
}

TEST_F(CfgDataReportFailure, FailedPropertyReadReleasesTheStorageAndReturnsItsCode) {
    UseScriptedModule();
    for (const char* property : {"Report", "ReportName", "ReportRecords", "OverwriteReport"}) {
        // Drops the failure scripted for the previous property; otherwise the load could stop
        // there instead of at the one being tested.
        Script("reset");
        // Lets the look-up find an object, since properties are read only from an object that
        // exists.
        Script("object");
        Script("fail-get", property, "", ERROR_BUSY);
        CCfgData data(&m_params);
        EXPECT_EQ(data.LoadReport(), ERROR_BUSY) << property;
        EXPECT_EQ(data.m_hStorageLib, nullptr) << property;
        EXPECT_EQ(data.m_hStorage, nullptr) << property;
        const std::string log = Log();
        // The release directly follows the failing read, which shows that no later property was
        // read first.
        EXPECT_NE(log.find("get " + std::string(property) + "\nrelease\n"), std::string::npos)
            << log;
    }
}

TEST_F(CfgDataReportFailure, FailedWriteStopsAtThatProperty) {
    UseScriptedModule();
    Script("object");
    Script("fail-set", "ReportName", "", ERROR_WRITE_PROTECT);
    CCfgData data(&m_params);
    ASSERT_EQ(data.LoadReport(), 0u);
    EXPECT_EQ(data.SaveReport(), ERROR_WRITE_PROTECT);
    const std::string log = Log();
    // The failing call itself is in the log, after the successful write of Report. OverwriteReport
    // and ReportRecords come later in the save and must not appear.
    EXPECT_NE(log.find("set Report=None\nset ReportName=*\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("set OverwriteReport"), std::string::npos) << log;
    EXPECT_EQ(log.find("set ReportRecords"), std::string::npos) << log;
    EXPECT_EQ(data.ReleaseReport(), 0u);
}

TEST_F(CfgDataReportFailure, FailedCreationWritesNoProperty) {
    UseScriptedModule();
    Script("fail-create", "", "", ERROR_DISK_FULL);
    CCfgData data(&m_params);
    // No object is scripted here. That is no error for the load, which uses defaults, but it makes
    // the save create the object before it can write.
    ASSERT_EQ(data.LoadReport(), 0u);
    EXPECT_EQ(data.SaveReport(), ERROR_DISK_FULL);
    const std::string log = Log();
    EXPECT_NE(log.find("create *Simple 1 [] 0\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("set "), std::string::npos) << log;
    EXPECT_EQ(data.ReleaseReport(), 0u);
}

TEST_F(CfgDataReportFailure, StorageRefusedWithoutACodeLeavesLoadGoingButSaveFails) {
    UseScriptedModule();
    Script("null-storage", "", "", 0);
    CCfgData data(&m_params);
    EXPECT_EQ(LoadWithReport(data), 0u);
    EXPECT_EQ(data.m_hStorage, nullptr);
    // Not even the defaults for a missing object are set: Infected and HardErrors, 0x30 together,
    // stay clear when there is no storage.
    EXPECT_EQ(data.m_settings.dwFlags3 & (CFP_F3_RECORD_ALL | 0x403u), 0u);
    EXPECT_EQ(data.SaveReport(), CFP_E_FAILED);
    EXPECT_EQ(data.ReleaseReport(), 0u);
    // Neither an object nor a property was asked for without a storage.
    EXPECT_EQ(Log(), "storage 2\n");
}

TEST_F(CfgDataReportFailure, StorageRefusedWithACodeFailsLoadWithIt) {
    UseScriptedModule();
    // The same null storage as in the test above, but now with a code. It is the code that decides
    // whether Load goes on.
    Script("null-storage", "", "", ERROR_ACCESS_DENIED);
    CCfgData data(&m_params);
    EXPECT_EQ(LoadWithReport(data), ERROR_ACCESS_DENIED);
    EXPECT_EQ(data.m_hStorageLib, nullptr);
}
} // namespace

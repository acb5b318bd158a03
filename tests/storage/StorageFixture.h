// A private program folder, per-user store and runtime folder for each test,
// with the base library brought up over them and a storage module linked into
// the program folder under the name the base library loads.
#pragma once

#include "CfgData.h"

#include <base/kivBase.h>
#include <storage/kivDbs.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

// The storage modules the tests can put into a program folder.
#define STORAGE_MODULE_REAL CFGP_LIB_DIR "/libkivDbs.so"
#define STORAGE_MODULE_NO_CREATE CFGP_LIB_DIR "/libkivDbsNoCreate.so"
#define STORAGE_MODULE_SCRIPTED CFGP_LIB_DIR "/libkivDbsScripted.so"
#define STORAGE_MODULE_NO_TRANSACTION CFGP_LIB_DIR "/libkivDbsNoTransaction.so"

class CStorageFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts module into the program folder as the storage library.
    void InstallModule(const char* module = STORAGE_MODULE_REAL) const;
    std::filesystem::path StoragePath(DWORD number = 2) const;
    // The whole file, to show that a failed call left it as it was.
    static std::string FileBytes(const std::filesystem::path& path);
    static bool RunningAsRoot();

    std::filesystem::path m_root;
    std::filesystem::path m_home;
};

// The report object "*Simple" of storage 2 seen through the storage module,
// loaded by the base library like the plug-in loads it. Each call opens and
// releases the storage, so it sees what other connections committed.
class CReportObject {
public:
    static bool Exists();
    // The property's text, or nothing when the object or the property is absent.
    static std::optional<std::string> Get(const char* property);
    // Creates the object when needed.
    static void Set(const char* property, const char* text);
    // Every property as NAME=VALUE lines in name order; empty without object.
    static std::string Dump();
};

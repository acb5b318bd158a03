// A private program folder, per-user store and runtime folder for each test,
// with the base library brought up over them, plus small readers and writers
// of the stores.
#pragma once

#include <TempFolder.h>
#include <base/kivBase.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class CStoreFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The profile key's text, or nothing when the key is absent.
    static std::optional<std::string> Profile(const char* section, const char* key);
    static void SetProfile(const char* section, const char* key, const char* text);
    // The per-user value, or nothing when it cannot be read.
    static std::optional<DWORD> User(const char* name);
    static void SetUser(const char* name, DWORD value);

    std::unique_ptr<CTempFolder> m_folder;
    std::filesystem::path m_root;
    std::filesystem::path m_home;
    std::filesystem::path m_config;
    std::filesystem::path m_runtime;
};

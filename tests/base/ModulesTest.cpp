// The storage-library loader and the look-up of decorated procedure names,
// against a tiny module built for the test.
#include "StoreEnv.h"

#include <base/kivBase.h>
#include <win32/Module.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

class Modules : public ::testing::Test {
protected:
    CStoreEnv m_env;
};

TEST_F(Modules, DecoratedNamesResolveToTheExportedSymbol) {
    HMODULE module = LoadLibraryA(BASE_TEST_MODULE);
    ASSERT_NE(module, nullptr);
    using Fn = int (*)(int);
    using Fn0 = int (*)();
    auto storage = reinterpret_cast<Fn>(basGetProcAddress(module, "_dbsGetStorage@4"));
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage(2), 3);
    EXPECT_EQ(reinterpret_cast<Fn>(basGetProcAddress(module, "dbsGetStorage")), storage);
    EXPECT_EQ(reinterpret_cast<Fn>(basGetProcAddress(module, "_dbsGetStorage")), storage);
    // The exact name wins over the undecorated one.
    auto exact = reinterpret_cast<Fn0>(basGetProcAddress(module, "_dbsExact"));
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(exact(), 7);
    EXPECT_EQ(reinterpret_cast<Fn0>(basGetProcAddress(module, "_dbsExact@0"))(), 8);

    for (const char* missing : {"_dbsMissing@4", "_dbsGetStorage@x", "dbsGetStorage@", "@4", "_"}) {
        SetLastError(0);
        EXPECT_EQ(basGetProcAddress(module, missing), nullptr) << missing;
        EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND) << missing;
    }
    EXPECT_EQ(basGetProcAddress(module, reinterpret_cast<LPCSTR>(3)), nullptr);
    EXPECT_EQ(basGetProcAddress(nullptr, "dbsGetStorage"), nullptr);
    FreeLibrary(module);
}

TEST_F(Modules, MissingStorageModuleFailsWithModuleNotFound) {
    SetLastError(0);
    EXPECT_EQ(basLoadStorage(), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(basFreeStorage(nullptr), ERROR_INVALID_HANDLE);
}

TEST_F(Modules, StorageModuleOfTheProgramFolderLoads) {
    fs::copy_file(BASE_TEST_MODULE, m_env.Home() / "libkivDbs.so");
    HMODULE module = basLoadStorage();
    ASSERT_NE(module, nullptr);
    EXPECT_NE(basGetProcAddress(module, "_dbsGetStorage@4"), nullptr);
    EXPECT_EQ(basFreeStorage(module), 0u);
}

} // namespace

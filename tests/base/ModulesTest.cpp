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

// While the base library is initialised the storage module stays loaded when
// its caller releases it: the next load finds it as it was, and the last
// basFreeLibrary lets it go. Without an initialised library a load is the
// caller's alone.
TEST_F(Modules, StorageModuleStaysLoadedWhileTheLibraryIsInitialised) {
    using Bump = int (*)();
    fs::copy_file(BASE_TEST_MODULE, m_env.Home() / "libkivDbs.so");
    auto bump = [](HMODULE module) {
        auto fn = reinterpret_cast<Bump>(basGetProcAddress(module, "dbsTestBump"));
        return fn != nullptr ? fn() : -1;
    };
    auto loaded = [](HMODULE module) {
        char path[512];
        return GetModuleFileNameA(module, path, sizeof path) != 0;
    };

    ASSERT_EQ(basInitLibrary(1), 0u);
    HMODULE module = basLoadStorage();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(bump(module), 1);
    EXPECT_EQ(basFreeStorage(module), 0u);
    EXPECT_TRUE(loaded(module));
    HMODULE again = basLoadStorage();
    EXPECT_EQ(again, module);
    EXPECT_EQ(bump(again), 2) << "the same module, not loaded anew";
    EXPECT_EQ(basFreeStorage(again), 0u);

    // A nested pair of the library's own keeps it too.
    ASSERT_EQ(basInitLibrary(1), 0u);
    EXPECT_EQ(basFreeLibrary(), 0u);
    EXPECT_TRUE(loaded(module));
    EXPECT_EQ(basFreeLibrary(), 0u);
    EXPECT_FALSE(loaded(module)) << "the last release of the library lets it go";

    HMODULE alone = basLoadStorage();
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(bump(alone), 1) << "loaded anew after the library was released";
    EXPECT_EQ(basFreeStorage(alone), 0u);
    EXPECT_FALSE(loaded(alone));
}

} // namespace

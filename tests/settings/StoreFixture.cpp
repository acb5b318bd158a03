/*
 * Gives a test its own home, config and runtime folders under one temporary root and points the
 * process environment at them. The variables are set before basInitLibrary, so the library comes
 * up over these folders, and TearDown frees the library before it lets the folder go. The static
 * helpers go through the library and so work only between those two points.
 */
#include "StoreFixture.h"

#include <cstdlib>
#include <sys/stat.h>

namespace fs = std::filesystem;

void CStoreFixture::SetUp() {
    m_folder = std::make_unique<CTempFolder>("cfgp-settings");
    ASSERT_TRUE(m_folder->Ok());
    m_root = m_folder->Path();
    m_home = m_root / "home";
    m_config = m_root / "config";
    m_runtime = m_root / "runtime";
    for (const fs::path& dir : {m_home, m_config, m_runtime}) {
        fs::create_directory(dir);
        chmod(dir.c_str(), 0700);
    }
    setenv("TARVO_HOME", m_home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    ASSERT_EQ(basInitLibrary(1), 0u);
}

void CStoreFixture::TearDown() {
    basFreeLibrary();
    m_folder.reset();
}

std::optional<std::string> CStoreFixture::Profile(const char* section, const char* key) {
    // Two different defaults tell an absent key from one that holds either.
    char a[40000];
    // Room for the one-character default is enough. A key that really holds "\x01" gives "\x01" in
    // both buffers, so it isn't taken for absent.
    char b[8];
    basGetProfileStringA(section, key, "\x01", a, sizeof(a));
    basGetProfileStringA(section, key, "\x02", b, sizeof(b));
    if (std::string(a) == "\x01" && std::string(b) == "\x02") {
        return std::nullopt;
    }
    return std::string(a);
}

void CStoreFixture::SetProfile(const char* section, const char* key, const char* text) {
    ASSERT_EQ(basWriteProfileStringA(section, key, text), 0u) << section << "/" << key;
}

std::optional<DWORD> CStoreFixture::User(const char* name) {
    DWORD value = 0;
    if (basGetDWORDValue(HKEY_CURRENT_USER, name, &value) != 0) {
        return std::nullopt;
    }
    return value;
}

void CStoreFixture::SetUser(const char* name, DWORD value) {
    ASSERT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, name, value), 0u) << name;
}

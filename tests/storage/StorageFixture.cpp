#include "StorageFixture.h"

#include <win32/WinError.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

void CStorageFixture::SetUp() {
    m_folder = std::make_unique<CTempFolder>("cfgp-storage");
    ASSERT_TRUE(m_folder->Ok());
    m_root = m_folder->Path();
    m_home = m_root / "home";
    const fs::path config = m_root / "config";
    const fs::path runtime = m_root / "runtime";
    for (const fs::path& dir : {m_home, config, runtime}) {
        fs::create_directory(dir);
        chmod(dir.c_str(), 0700);
    }
    setenv("TARVO_HOME", m_home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ASSERT_EQ(basInitLibrary(1), 0u);
}

void CStorageFixture::TearDown() {
    basFreeLibrary();
    m_folder.reset();
}

void CStorageFixture::InstallModule(const char* module) const {
    const fs::path link = m_home / "libkivDbs.so";
    std::error_code ec;
    fs::remove(link, ec);
    fs::create_symlink(module, link);
}

fs::path CStorageFixture::StoragePath(DWORD number) const {
    return m_home / ("Storage" + std::to_string(number) + ".db");
}

std::string CStorageFixture::FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool CStorageFixture::RunningAsRoot() {
    return geteuid() == 0;
}

namespace {
// One open storage 2 of the module in the program folder, released on exit.
class CStorageSession {
public:
    CStorageSession() {
        m_hModule = basLoadStorage();
        if (m_hModule == nullptr) {
            ADD_FAILURE() << "storage module not loaded: " << GetLastError();
            return;
        }
        auto pfnGet = Proc<PFN_DBS_GET_STORAGE>("_dbsGetStorage@4");
        m_hStorage = pfnGet != nullptr ? pfnGet(2) : nullptr;
        if (m_hStorage == nullptr) {
            ADD_FAILURE() << "storage 2 not opened: " << GetLastError();
        }
    }
    ~CStorageSession() {
        if (m_hStorage != nullptr) {
            Proc<PFN_DBS_RELEASE_STORAGE>("_dbsReleaseStorage@4")(m_hStorage);
        }
        if (m_hModule != nullptr) {
            basFreeStorage(m_hModule);
        }
    }
    template <typename T> T Proc(const char* name) const {
        return reinterpret_cast<T>(basGetProcAddress(m_hModule, name));
    }
    // The report object, or null.
    HANDLE Object(bool create) const {
        HANDLE hObject = nullptr;
        if (m_hStorage == nullptr) {
            return nullptr;
        }
        const DWORD dwFind =
            Proc<PFN_DBS_OBJECT_BY_NAME>("_dbsObjectByName@16")(m_hStorage, &hObject, "*Simple", 1);
        if (dwFind == ERROR_NO_MORE_ITEMS && create) {
            EXPECT_EQ(Proc<PFN_DBS_CREATE_OBJECT>("_dbsCreateObject@24")(m_hStorage, &hObject, 1,
                                                                         "*Simple", "", 0),
                      0u);
        } else if (dwFind != 0 && dwFind != ERROR_NO_MORE_ITEMS) {
            ADD_FAILURE() << "object look-up failed: " << dwFind;
        }
        return hObject;
    }
    HANDLE m_hStorage = nullptr;

private:
    HMODULE m_hModule = nullptr;
};

BOOL CollectProperty(LPCSTR name, LPCSTR value, LPVOID context) {
    *static_cast<std::string*>(context) += std::string(name) + "=" + value + "\n";
    return TRUE;
}
} // namespace

bool CReportObject::Exists() {
    CStorageSession session;
    return session.Object(false) != nullptr;
}

std::optional<std::string> CReportObject::Get(const char* property) {
    CStorageSession session;
    const HANDLE hObject = session.Object(false);
    if (hObject == nullptr) {
        return std::nullopt;
    }
    // Two different defaults tell an absent property from one holding either.
    char a[4096];
    char b[8];
    const auto pfnGet = session.Proc<PFN_DBS_GET_OBJECT_PROPERTY>("_dbsGetObjectPropertyA@24");
    EXPECT_EQ(pfnGet(session.m_hStorage, hObject, property, a, sizeof(a), "\x01"), 0u);
    EXPECT_EQ(pfnGet(session.m_hStorage, hObject, property, b, sizeof(b), "\x02"), 0u);
    if (std::string(a) == "\x01" && std::string(b) == "\x02") {
        return std::nullopt;
    }
    return std::string(a);
}

void CReportObject::Set(const char* property, const char* text) {
    CStorageSession session;
    const HANDLE hObject = session.Object(true);
    ASSERT_NE(hObject, nullptr);
    ASSERT_EQ(session.Proc<PFN_DBS_SET_OBJECT_PROPERTY>("_dbsSetObjectPropertyA@16")(
                  session.m_hStorage, hObject, property, text),
              0u)
        << property;
}

std::string CReportObject::Dump() {
    CStorageSession session;
    const HANDLE hObject = session.Object(false);
    std::string text;
    if (hObject != nullptr) {
        EXPECT_EQ(session.Proc<PFN_DBS_ENUM_OBJECT_PROPERTIES>("_dbsEnumObjectProperties@16")(
                      session.m_hStorage, hObject, CollectProperty, &text),
                  0u);
    }
    return text;
}

// SQLite's side files of a database nobody else may open stay between opens,
// emptied, so that each open does not make them anew; nothing of them may
// then reach another database put in the file's place. A database others may
// open, or root's, keeps SQLite's own way: the last close removes them.
#include "StorageFixture.h"

#include <win32/WinError.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace fs = std::filesystem;

namespace {

class DbsSideFiles : public CStorageFixture {
protected:
    void SetUp() override {
        CStorageFixture::SetUp();
        InstallModule();
        m_hModule = basLoadStorage();
        ASSERT_NE(m_hModule, nullptr);
        m_pfnGetStorage = Proc<PFN_DBS_GET_STORAGE>("_dbsGetStorage@4");
        m_pfnObjectByName = Proc<PFN_DBS_OBJECT_BY_NAME>("_dbsObjectByName@16");
        m_pfnGet = Proc<PFN_DBS_GET_OBJECT_PROPERTY>("_dbsGetObjectPropertyA@24");
        m_pfnCreate = Proc<PFN_DBS_CREATE_OBJECT>("_dbsCreateObject@24");
        m_pfnSet = Proc<PFN_DBS_SET_OBJECT_PROPERTY>("_dbsSetObjectPropertyA@16");
        m_pfnRelease = Proc<PFN_DBS_RELEASE_STORAGE>("_dbsReleaseStorage@4");
    }
    void TearDown() override {
        if (m_hModule != nullptr) {
            basFreeStorage(m_hModule);
        }
        CStorageFixture::TearDown();
    }
    template <typename T> T Proc(const char* name) const {
        return reinterpret_cast<T>(basGetProcAddress(m_hModule, name));
    }
    std::string Wal() const { return StoragePath().string() + "-wal"; }
    std::string Shm() const { return StoragePath().string() + "-shm"; }

    // One session: open, set Report to text (unless null), read it, release.
    std::string Session(const char* text) const {
        const HANDLE hStorage = m_pfnGetStorage(2);
        if (hStorage == nullptr) {
            return "<open failed " + std::to_string(GetLastError()) + ">";
        }
        HANDLE hObject = nullptr;
        if (m_pfnObjectByName(hStorage, &hObject, "*Simple", 1) != 0) {
            m_pfnCreate(hStorage, &hObject, 1, "*Simple", "", 0);
        }
        if (text != nullptr) {
            m_pfnSet(hStorage, hObject, "Report", text);
        }
        char buffer[64] = {};
        m_pfnGet(hStorage, hObject, "Report", buffer, sizeof buffer, "<none>");
        m_pfnRelease(hStorage);
        return buffer;
    }

    // What a user of a private database meets; "" when all is as it should.
    std::string PrivateDatabase() const {
        if (Session("TXT") != "TXT") {
            return "first session";
        }
        struct stat wal {};
        if (stat(Wal().c_str(), &wal) != 0 || !fs::exists(Shm())) {
            return "side files removed";
        }
        if (wal.st_size != 0) {
            return "log not emptied: " + std::to_string(wal.st_size) + " bytes";
        }
        if (Session(nullptr) != "TXT") {
            return "second session";
        }
        // A copy put back in its place: none of the old writes may reach it.
        const std::string copy = (m_home / "copy.db").string();
        sqlite3* db = nullptr;
        if (sqlite3_open(StoragePath().c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, ("VACUUM INTO '" + copy + "'").c_str(), nullptr, nullptr, nullptr) !=
                SQLITE_OK) {
            sqlite3_close(db);
            return "copy";
        }
        sqlite3_close(db);
        if (Session("XML") != "XML") {
            return "session after the copy";
        }
        chmod(copy.c_str(), 0600);
        fs::rename(copy, StoragePath());
        const std::string back = Session(nullptr);
        return back == "TXT" ? "" : "the copy put back reads " + back;
    }

    HMODULE m_hModule = nullptr;
    PFN_DBS_GET_STORAGE m_pfnGetStorage = nullptr;
    PFN_DBS_OBJECT_BY_NAME m_pfnObjectByName = nullptr;
    PFN_DBS_GET_OBJECT_PROPERTY m_pfnGet = nullptr;
    PFN_DBS_CREATE_OBJECT m_pfnCreate = nullptr;
    PFN_DBS_SET_OBJECT_PROPERTY m_pfnSet = nullptr;
    PFN_DBS_RELEASE_STORAGE m_pfnRelease = nullptr;
};

TEST_F(DbsSideFiles, PrivateDatabaseKeepsThemEmptied) {
    if (!RunningAsRoot()) {
        EXPECT_EQ(PrivateDatabase(), "");
        return;
    }
    // Root's are never kept; the user nobody tries it in a folder of its own.
    EXPECT_EQ(Session("TXT"), "TXT");
    EXPECT_FALSE(fs::exists(Wal()));
    EXPECT_FALSE(fs::exists(Shm()));
    fs::remove(StoragePath());
    chmod(m_root.c_str(), 0755);
    ASSERT_EQ(chown(m_home.c_str(), 65534, 65534), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(10);
        }
        const std::string problem = PrivateDatabase();
        if (!problem.empty()) {
            std::fprintf(stderr, "as nobody: %s\n", problem.c_str());
        }
        _exit(problem.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(DbsSideFiles, DatabaseOthersMayReadLetsThemGo) {
    EXPECT_EQ(Session("TXT"), "TXT");
    chmod(StoragePath().c_str(), 0640);
    EXPECT_EQ(Session("XML"), "XML");
    EXPECT_FALSE(fs::exists(Wal()));
    EXPECT_FALSE(fs::exists(Shm()));
}

} // namespace

// The storage module on its own, loaded by the base library from a private
// program folder: objects, properties, handles, files and failures.
#include "StorageFixture.h"

#include <HolderProcess.h>

#include <win32/WinError.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Loads the module the way the product does, through the base library, and calls it through
// procedure pointers. Storages opened with Open are remembered in m_open, so a test may end, or
// fail, without closing them.
class DbsModule : public CStorageFixture {
protected:
    void SetUp() override {
        CStorageFixture::SetUp();
        // The module file has to be in the private program folder before basLoadStorage looks for
        // it.
        InstallModule();
        m_hModule = basLoadStorage();
        ASSERT_NE(m_hModule, nullptr);
        // The names use the Win32 stdcall decoration, which counts four bytes per argument: @4 is
        // one argument, @16 four and @24 six. The module itself exports the plain names, as the
        // last test shows.
        m_pfnGetStorage = Proc<PFN_DBS_GET_STORAGE>("_dbsGetStorage@4");
        m_pfnObjectByName = Proc<PFN_DBS_OBJECT_BY_NAME>("_dbsObjectByName@16");
        m_pfnGet = Proc<PFN_DBS_GET_OBJECT_PROPERTY>("_dbsGetObjectPropertyA@24");
        m_pfnCreate = Proc<PFN_DBS_CREATE_OBJECT>("_dbsCreateObject@24");
        m_pfnSet = Proc<PFN_DBS_SET_OBJECT_PROPERTY>("_dbsSetObjectPropertyA@16");
        m_pfnRelease = Proc<PFN_DBS_RELEASE_STORAGE>("_dbsReleaseStorage@4");
        m_pfnEnum = Proc<PFN_DBS_ENUM_OBJECT_PROPERTIES>("_dbsEnumObjectProperties@16");
        m_pfnDelete = Proc<PFN_DBS_DELETE_OBJECT>("_dbsDeleteObject@8");
        // Checked together here so that a missing procedure fails the setup and isn't called
        // through a null pointer later.
        for (const void* p :
             {(const void*)m_pfnGetStorage, (const void*)m_pfnObjectByName, (const void*)m_pfnGet,
              (const void*)m_pfnCreate, (const void*)m_pfnSet, (const void*)m_pfnRelease,
              (const void*)m_pfnEnum, (const void*)m_pfnDelete}) {
            ASSERT_NE(p, nullptr);
        }
    }

    void TearDown() override {
        // Storages are released while the module is still loaded, because m_pfnRelease points into
        // it. Close isn't used, as it would erase from the set during the loop.
        for (HANDLE hStorage : m_open) {
            m_pfnRelease(hStorage);
        }
        // TearDown also runs after a failed SetUp, when the module may not have been loaded.
        if (m_hModule != nullptr) {
            basFreeStorage(m_hModule);
        }
        CStorageFixture::TearDown();
    }

    // The cast checks nothing, so T must be the signature that belongs to the name.
    template <typename T> T Proc(const char* name) const {
        return reinterpret_cast<T>(basGetProcAddress(m_hModule, name));
    }

    // Returns a value, so it can't use ASSERT: after a failure the test goes on with a null
    // handle. A test that expects opening to fail calls m_pfnGetStorage directly.
    HANDLE Open(DWORD number = 2) {
        const HANDLE hStorage = m_pfnGetStorage(number);
        EXPECT_NE(hStorage, nullptr) << GetLastError();
        if (hStorage != nullptr) {
            m_open.insert(hStorage);
        }
        return hStorage;
    }

    // Forgets the handle as well, or TearDown would release it a second time.
    void Close(HANDLE hStorage) {
        EXPECT_EQ(m_pfnRelease(hStorage), 0u);
        m_open.erase(hStorage);
    }

    // Starts from null, so a failed creation that leaves the handle alone returns null and not a
    // stray value.
    HANDLE Create(HANDLE hStorage, const char* name, DWORD type = 1) {
        HANDLE hObject = nullptr;
        EXPECT_EQ(m_pfnCreate(hStorage, &hObject, type, name, "text", 7), 0u);
        return hObject;
    }

    // Turns an error code into text, so one string comparison covers both result and failure. The
    // \x7F filling shows up in the result if the module reports success without writing or
    // terminating the buffer.
    std::string Get(HANDLE hStorage, HANDLE hObject, const char* property,
                    const char* defaultText = "<default>", DWORD capacity = 260) {
        std::string buffer(capacity, '\x7F');
        const DWORD dwResult =
            m_pfnGet(hStorage, hObject, property, buffer.data(), capacity, defaultText);
        if (dwResult != 0) {
            return "<error " + std::to_string(dwResult) + ">";
        }
        return buffer.c_str();
    }

    HMODULE m_hModule = nullptr;
    std::set<HANDLE> m_open;
    PFN_DBS_GET_STORAGE m_pfnGetStorage = nullptr;
    PFN_DBS_OBJECT_BY_NAME m_pfnObjectByName = nullptr;
    PFN_DBS_GET_OBJECT_PROPERTY m_pfnGet = nullptr;
    PFN_DBS_CREATE_OBJECT m_pfnCreate = nullptr;
    PFN_DBS_SET_OBJECT_PROPERTY m_pfnSet = nullptr;
    PFN_DBS_RELEASE_STORAGE m_pfnRelease = nullptr;
    PFN_DBS_ENUM_OBJECT_PROPERTIES m_pfnEnum = nullptr;
    PFN_DBS_DELETE_OBJECT m_pfnDelete = nullptr;
};

// Appends "name=value;" to the string passed as context. TRUE asks for the next property.
BOOL Collect(LPCSTR name, LPCSTR value, LPVOID context) {
    *static_cast<std::string*>(context) += std::string(name) + "=" + value + ";";
    return TRUE;
}

// FALSE ends the listing after one call.
BOOL StopAfterFirst(LPCSTR name, LPCSTR, LPVOID context) {
    *static_cast<std::string*>(context) += name;
    return FALSE;
}

TEST_F(DbsModule, ObjectsAreFoundByNameAndTypeAndKeepTheirProperties) {
    HANDLE hStorage = Open();
    HANDLE hObject = nullptr;
    EXPECT_EQ(m_pfnObjectByName(hStorage, &hObject, "*Simple", 1), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(hObject, nullptr);

    HANDLE hSimple = Create(hStorage, "*Simple");
    // Type is part of an object's identity: the same name with type 2 is a second object with its
    // own properties.
    HANDLE hOtherType = Create(hStorage, "*Simple", 2);
    ASSERT_NE(hSimple, nullptr);
    EXPECT_NE(hOtherType, hSimple);
    EXPECT_EQ(m_pfnSet(hStorage, hSimple, "Report", "XML"), 0u);
    EXPECT_EQ(m_pfnSet(hStorage, hSimple, "Report", "TXT"), 0u);
    EXPECT_EQ(m_pfnSet(hStorage, hOtherType, "Report", "other"), 0u);
    // Quotes, semicolons and SQL words have to come back as plain text, both from a read and from
    // the listing.
    EXPECT_EQ(m_pfnSet(hStorage, hSimple, "Quote", "it's \"x\"; DROP TABLE objects;--"), 0u);
    Close(hStorage);

    // A new connection sees what the last one committed.
    hStorage = Open();
    // Object and property names are found whatever their case: "*simple" finds "*Simple" and
    // "report" reads "Report".
    ASSERT_EQ(m_pfnObjectByName(hStorage, &hObject, "*simple", 1), 0u);
    EXPECT_EQ(Get(hStorage, hObject, "report"), "TXT");
    EXPECT_EQ(Get(hStorage, hObject, "Quote"), "it's \"x\"; DROP TABLE objects;--");
    EXPECT_EQ(Get(hStorage, hObject, "Absent"), "<default>");
    // A null default reads as empty text and is no error.
    EXPECT_EQ(Get(hStorage, hObject, "Absent", nullptr), "");

    // Creating what exists opens it: a second creator keeps its writes.
    HANDLE hAgain = nullptr;
    EXPECT_EQ(m_pfnCreate(hStorage, &hAgain, 1, "*Simple", "", 0), 0u);
    EXPECT_EQ(hAgain, hObject);

    std::string listed;
    EXPECT_EQ(m_pfnEnum(hStorage, hObject, Collect, &listed), 0u);
    // Names are listed as first spelled and here in alphabetical order, although Report was set
    // before Quote. The value "other" of the type 2 object stays out.
    EXPECT_EQ(listed, "Quote=it's \"x\"; DROP TABLE objects;--;Report=TXT;");
    listed.clear();
    // Stopping early counts as success, not as an error.
    EXPECT_EQ(m_pfnEnum(hStorage, hObject, StopAfterFirst, &listed), 0u);
    EXPECT_EQ(listed, "Quote");

    // Other storage numbers are other databases.
    HANDLE hThree = Open(3);
    EXPECT_EQ(m_pfnObjectByName(hThree, &hObject, "*Simple", 1), ERROR_NO_MORE_ITEMS);
    EXPECT_TRUE(fs::exists(StoragePath(3)));
}

TEST_F(DbsModule, DeletingAnObjectRemovesItsPropertiesAndItsHandle) {
    HANDLE hStorage = Open();
    HANDLE hObject = Create(hStorage, "*Simple");
    ASSERT_EQ(m_pfnSet(hStorage, hObject, "Report", "XML"), 0u);
    // A second object with the same property name, to show that the deletion takes the properties
    // of its own object alone.
    HANDLE hKeep = Create(hStorage, "Keep");
    ASSERT_EQ(m_pfnSet(hStorage, hKeep, "Report", "kept"), 0u);

    EXPECT_EQ(m_pfnDelete(hStorage, hObject), 0u);
    // Deleting also ends the handle, so a repeated delete or a later write is refused as a bad
    // handle.
    EXPECT_EQ(m_pfnDelete(hStorage, hObject), ERROR_INVALID_HANDLE);
    EXPECT_EQ(m_pfnSet(hStorage, hObject, "Report", "XML"), ERROR_INVALID_HANDLE);
    HANDLE hFound = nullptr;
    EXPECT_EQ(m_pfnObjectByName(hStorage, &hFound, "*Simple", 1), ERROR_NO_MORE_ITEMS);

    // Recreated, it starts without the old properties.
    hObject = Create(hStorage, "*Simple");
    EXPECT_EQ(Get(hStorage, hObject, "Report"), "<default>");
    EXPECT_EQ(Get(hStorage, hKeep, "Report"), "kept");
}

TEST_F(DbsModule, ObjectDeletedByAnotherConnectionIsReportedNotWrittenToNowhere) {
    HANDLE hFirst = Open();
    HANDLE hObject = Create(hFirst, "*Simple");
    HANDLE hSecond = Open();
    HANDLE hOther = nullptr;
    ASSERT_EQ(m_pfnObjectByName(hSecond, &hOther, "*Simple", 1), 0u);
    ASSERT_EQ(m_pfnDelete(hSecond, hOther), 0u);
    // The first connection's handle is still valid, so the code differs from the
    // ERROR_INVALID_HANDLE of a handle deleted through its own connection. Success here would mean
    // a write to an object that no longer exists.
    EXPECT_EQ(m_pfnSet(hFirst, hObject, "Report", "XML"), ERROR_NO_MORE_ITEMS);
}

TEST_F(DbsModule, PropertyReadCopiesAtMostCapacityLessOneWholeCharacters) {
    HANDLE hStorage = Open();
    HANDLE hObject = Create(hStorage, "*Simple");
    ASSERT_EQ(m_pfnSet(hStorage, hObject, "Name", "abcdef"), 0u);
    ASSERT_EQ(m_pfnSet(hStorage, hObject, "Umlauts", "\xC3\xA4\xC3\xB6\xC3\xBC"), 0u);
    // Capacity counts the terminating null: "abcdef" needs 7, 4 leaves room for "abc", and 1
    // leaves room for the null alone. The default text is cut by the same rule.
    EXPECT_EQ(Get(hStorage, hObject, "Name", "", 7), "abcdef");
    EXPECT_EQ(Get(hStorage, hObject, "Name", "", 4), "abc");
    EXPECT_EQ(Get(hStorage, hObject, "Name", "", 1), "");
    EXPECT_EQ(Get(hStorage, hObject, "Absent", "defaults", 4), "def");
    // Capacity 4 leaves three bytes. The first umlaut takes two, and the second would be split, so
    // it is dropped whole.
    EXPECT_EQ(Get(hStorage, hObject, "Umlauts", "", 4), "\xC3\xA4");

    char buffer[8];
    // With no capacity there is no room even for the terminating null, so this is an error and not
    // an empty result.
    EXPECT_EQ(m_pfnGet(hStorage, hObject, "Name", buffer, 0, ""), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(m_pfnGet(hStorage, hObject, "Name", nullptr, 8, ""), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(m_pfnGet(hStorage, hObject, nullptr, buffer, 8, ""), ERROR_INVALID_PARAMETER);
}

TEST_F(DbsModule, ForeignStaleAndNullHandlesAreRefused) {
    HANDLE hStorage = Open();
    HANDLE hObject = Create(hStorage, "*Simple");
    HANDLE hOther = Open(3);
    // Its address is a non-null pointer that the module never gave out, so a check for null alone
    // wouldn't refuse it.
    int notAHandle = 0;
    char buffer[16];

    EXPECT_EQ(m_pfnSet(nullptr, hObject, "P", "v"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(m_pfnSet(&notAHandle, hObject, "P", "v"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(m_pfnSet(hStorage, &notAHandle, "P", "v"), ERROR_INVALID_HANDLE);
    // Both handles are live, but the object was made through storage 2 and is refused with storage
    // 3.
    EXPECT_EQ(m_pfnSet(hOther, hObject, "P", "v"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(m_pfnGet(hStorage, nullptr, "P", buffer, 16, ""), ERROR_INVALID_HANDLE);
    EXPECT_EQ(m_pfnSet(hStorage, hObject, "P", nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(m_pfnObjectByName(hStorage, nullptr, "*Simple", 1), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(m_pfnCreate(hStorage, &hObject, 1, nullptr, "", 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(m_pfnEnum(hStorage, hObject, nullptr, nullptr), ERROR_INVALID_PARAMETER);

    Close(hStorage);
    EXPECT_EQ(m_pfnRelease(hStorage), ERROR_INVALID_HANDLE);
    // Object handles end with the storage they came from.
    EXPECT_EQ(m_pfnSet(hStorage, hObject, "P", "v"), ERROR_INVALID_HANDLE);
}

TEST_F(DbsModule, NewDatabaseFilesAreForTheUserAlone) {
    // A umask of 022 alone would let other users read a new file, so mode 0600 has to come from
    // the module. The old mask returns at once, as it applies to the whole process.
    const mode_t previous = umask(022);
    HANDLE hStorage = Open();
    umask(previous);
    HANDLE hObject = Create(hStorage, "*Simple");
    ASSERT_EQ(m_pfnSet(hStorage, hObject, "Report", "XML"), 0u);
    // The two side files exist while a connection in SQLite's write-ahead mode is open, so they
    // are checked before the storage is closed.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const fs::path path = StoragePath().string() + suffix;
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0) << path;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << path;
    }
}

TEST_F(DbsModule, MissingProgramFolderGivesPathNotFound) {
    // Changed after the module was loaded, so the folder has to be looked up when a storage is
    // opened.
    setenv("TARVO_HOME", (m_root / "nowhere").c_str(), 1);
    // Cleared first, so that the code read below comes from this call.
    SetLastError(0);
    EXPECT_EQ(m_pfnGetStorage(2), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(fs::exists(m_root / "nowhere"));
}

TEST_F(DbsModule, FileThatIsNoDatabaseIsRefusedAndLeftAsItWas) {
    // Long enough that the file can't be taken for an empty or barely started database, which
    // could be filled in place.
    const std::string text = "[Common]\nLoggingLevel=5\n" + std::string(5000, '#');
    std::ofstream(StoragePath(), std::ios::binary) << text;
    SetLastError(0);
    EXPECT_EQ(m_pfnGetStorage(2), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_FORMAT);
    EXPECT_EQ(FileBytes(StoragePath()), text);
    EXPECT_FALSE(fs::exists(StoragePath().string() + "-wal"));
}

TEST_F(DbsModule, DamagedDatabaseGivesACodeNotACrash) {
    HANDLE hStorage = Open();
    HANDLE hObject = Create(hStorage, "*Simple");
    // 200 values of 300 bytes make 60000 bytes, far more than one page, so the noise written below
    // lands on stored data.
    for (int i = 0; i < 200; ++i) {
        const std::string name = "Property" + std::to_string(i);
        ASSERT_EQ(m_pfnSet(hStorage, hObject, name.c_str(), std::string(300, 'v').c_str()), 0u);
    }
    // Closed before the damage, so that no open connection holds pages in memory and the reopened
    // storage has to read the file.
    Close(hStorage);
    {
        // Overwrites everything after the first page with noise.
        std::fstream file(StoragePath(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(4096);
        for (int i = 0; i < 60000; ++i) {
            // A fixed formula and no random numbers, so that each run damages the file in the same
            // way. The product stays below 2^31 for i under 60000.
            file.put(static_cast<char>(i * 7919 % 251));
        }
    }
    // Called directly because refusing the file at this point is an accepted outcome, which Open
    // would count as a failure. Finding the object or reading the property may fail instead, but a
    // value that is returned must be the one stored.
    const HANDLE hDamaged = m_pfnGetStorage(2);
    if (hDamaged == nullptr) {
        EXPECT_NE(GetLastError(), 0u);
        return;
    }
    m_open.insert(hDamaged);
    HANDLE hFound = nullptr;
    const DWORD dwFind = m_pfnObjectByName(hDamaged, &hFound, "*Simple", 1);
    if (dwFind == 0) {
        const std::string value = Get(hDamaged, hFound, "Property150");
        EXPECT_TRUE(value == std::string(300, 'v') || value.rfind("<error ", 0) == 0) << value;
    } else {
        EXPECT_TRUE(dwFind == ERROR_INVALID_DATA || dwFind == ERROR_NO_MORE_ITEMS) << dwFind;
    }
}

TEST_F(DbsModule, DatabaseLockedPastTheTimeOutFailsTheWriteWithBusy) {
    HANDLE hStorage = Open();
    HANDLE hObject = Create(hStorage, "*Simple");
    ASSERT_EQ(m_pfnSet(hStorage, hObject, "Report", "TXT"), 0u);
    {
        // The lock is held by a separate process, and the greeting confirms that it is in place
        // before the write is tried.
        CHolderProcess holder(STORAGE_PEER, {"hold", StoragePath().string()});
        ASSERT_EQ(holder.Greeting(), "ready");
        EXPECT_EQ(m_pfnSet(hStorage, hObject, "Report", "XML"), ERROR_BUSY);
        // Readers are not held up by a writer.
        EXPECT_EQ(Get(hStorage, hObject, "Report"), "TXT");
        EXPECT_EQ(holder.Finish(), 0);
    }
    // The same storage and object handles work again once the lock is gone, so a busy write
    // doesn't spoil the connection.
    EXPECT_EQ(m_pfnSet(hStorage, hObject, "Report", "XML"), 0u);
    EXPECT_EQ(Get(hStorage, hObject, "Report"), "XML");
}

TEST_F(DbsModule, ReadOnlyDatabaseReadsButRefusesWrites) {
    {
        HANDLE hStorage = Open();
        HANDLE hObject = Create(hStorage, "*Simple");
        ASSERT_EQ(m_pfnSet(hStorage, hObject, "Report", "TXT"), 0u);
        // Closed before the fork, because a SQLite connection must not be carried into a child
        // process. The child opens its own.
        Close(hStorage);
    }
    // Root writes through any file mode, so the reader runs as nobody then,
    // in a folder it may write (for the database's shared-memory file) over a
    // database file it may only read.
    const bool bRoot = RunningAsRoot();
    chmod(StoragePath().c_str(), bRoot ? 0644 : 0400);
    if (bRoot) {
        // The root folder must let the other user pass through to the home folder.
        chmod(m_root.c_str(), 0755);
        ASSERT_EQ(chown(m_home.c_str(), 65534, 65534), 0);
    }
    // The child reports by exit code, since its GoogleTest failures wouldn't reach the parent: 10
    // to 15 name the step that failed. It leaves through _exit, so it doesn't run the parent's
    // teardown or exit handlers.
    const pid_t pid = fork();
    if (pid == 0) {
        // The group goes first, as a process that has given up root can no longer change it.
        if (bRoot && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(10);
        }
        const HANDLE hStorage = m_pfnGetStorage(2);
        if (hStorage == nullptr) {
            // Both codes fail the test, because reading must work. 11 tells a refusal for lack of
            // write access from other causes.
            _exit(GetLastError() == ERROR_WRITE_PROTECT || GetLastError() == ERROR_ACCESS_DENIED
                      ? 11
                      : 12);
        }
        HANDLE hObject = nullptr;
        if (m_pfnObjectByName(hStorage, &hObject, "*Simple", 1) != 0) {
            _exit(13);
        }
        char buffer[16];
        if (m_pfnGet(hStorage, hObject, "Report", buffer, sizeof(buffer), "") != 0 ||
            std::string(buffer) != "TXT") {
            _exit(14);
        }
        const DWORD dwSet = m_pfnSet(hStorage, hObject, "Report", "XML");
        _exit(dwSet == ERROR_WRITE_PROTECT || dwSet == ERROR_ACCESS_DENIED ? 0 : 15);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Made writable again before the last check, which shows that the refused write left "TXT" in
    // place.
    chmod(StoragePath().c_str(), 0600);
    EXPECT_EQ(CReportObject::Get("Report"), "TXT");
}

TEST_F(DbsModule, ModuleExportsTheStorageProceduresAndNothingElse) {
    const std::string command = "nm -D --defined-only " STORAGE_MODULE_REAL " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> functions;
    char line[512];
    while (fgets(line, sizeof(line), pipe) != nullptr) {
        char address[64];
        char kind[8];
        char name[400];
        // The widths are one less than the buffers, leaving room for the null. Of the symbol
        // kinds, global code and data (T, D, B) count and others, such as weak symbols, are passed
        // over.
        if (std::sscanf(line, "%63s %7s %399s", address, kind, name) == 3 &&
            (std::string(kind) == "T" || std::string(kind) == "D" || std::string(kind) == "B")) {
            functions.insert(name);
        }
    }
    // Skips only when nm failed and listed nothing; a partial list still goes to the comparison.
    if (pclose(pipe) != 0 && functions.empty()) {
        GTEST_SKIP() << "nm is not available";
    }
    const std::set<std::string> expected{
        "dbsGetStorage",         "dbsObjectByName",   "dbsGetObjectPropertyA",   "dbsCreateObject",
        "dbsSetObjectPropertyA", "dbsReleaseStorage", "dbsEnumObjectProperties", "dbsDeleteObject",
        "dbsBeginTransaction",   "dbsEndTransaction"};
    // Comparing whole sets catches an extra export as well as a missing one, so a new procedure
    // has to be added to the list above.
    EXPECT_EQ(functions, expected);
}
} // namespace

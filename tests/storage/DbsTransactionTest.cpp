// Transactions of the storage module, and what it refuses to write: several
// property writes become visible together or not at all, nest, and survive
// a failure sensibly; a database nobody may write, somebody else's SQLite
// file and a property without a name are refused.
#include "StorageFixture.h"

#include <ChildProcess.h>
#include <ProcessRun.h>
#include <win32/WinError.h>

#include <csignal>
#include <fstream>
#include <random>
#include <set>
#include <sqlite3.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kTool = std::string(CFGP_BIN_DIR) + "/tarvo-settings";
const std::string kPeer = STORAGE_PEER;

// What another process reads of the report object.
std::string OtherProcessReads(const char* property) {
    SRunResult r = RunProgram(kTool, {"report", "get", property});
    // Cuts the last character, the newline after the printed value. A failed run gives the same
    // "<absent>" that Get uses as its default, so both readers can be compared alike.
    return r.status == 0 ? r.out.substr(0, r.out.size() - 1) : "<absent>";
}

// Holds one storage open in this process, with its report object, while OtherProcessReads looks at
// the same database from outside. A write that Get shows but the other process does not is one
// still waiting for its transaction to end.
class DbsTransaction : public CStorageFixture {
protected:
    void SetUp() override {
        CStorageFixture::SetUp();
        InstallModule();
        // Stored before the storage is opened: the lookup below needs an existing object, and
        // "TXT" is the old value the tests compare with.
        CReportObject::Set("Report", "TXT");
        m_hModule = basLoadStorage();
        ASSERT_NE(m_hModule, nullptr);
        m_hStorage = Proc<PFN_DBS_GET_STORAGE>("_dbsGetStorage@4")(2);
        ASSERT_NE(m_hStorage, nullptr);
        ASSERT_EQ(Proc<PFN_DBS_OBJECT_BY_NAME>("_dbsObjectByName@16")(m_hStorage, &m_hObject,
                                                                      "*Simple", 1),
                  0u);
        m_pfnBegin = Proc<PFN_DBS_BEGIN_TRANSACTION>("_dbsBeginTransaction@4");
        m_pfnEnd = Proc<PFN_DBS_END_TRANSACTION>("_dbsEndTransaction@8");
        ASSERT_NE(m_pfnBegin, nullptr);
        ASSERT_NE(m_pfnEnd, nullptr);
    }
    // Runs even when an ASSERT stopped SetUp halfway, hence the null checks. The storage goes
    // first, because the function releasing it lives in the module freed next.
    void TearDown() override {
        if (m_hStorage != nullptr)
            Proc<PFN_DBS_RELEASE_STORAGE>("_dbsReleaseStorage@4")(m_hStorage);
        if (m_hModule != nullptr)
            basFreeStorage(m_hModule);
        CStorageFixture::TearDown();
    }
    // The names carry the stdcall suffix, the bytes of arguments at four each: "@16" for the four
    // of the property setter, "@24" for six.
    template <typename T> T Proc(const char* name) const {
        return reinterpret_cast<T>(basGetProcAddress(m_hModule, name));
    }
    // Passes on the module's own code, 0 for success, so that a test can expect a particular
    // refusal.
    DWORD Set(const char* property, const char* text) const {
        return Proc<PFN_DBS_SET_OBJECT_PROPERTY>("_dbsSetObjectPropertyA@16")(m_hStorage, m_hObject,
                                                                              property, text);
    }
    std::string Get(const char* property) const {
        char buffer[64];
        Proc<PFN_DBS_GET_OBJECT_PROPERTY>("_dbsGetObjectPropertyA@24")(
            m_hStorage, m_hObject, property, buffer, sizeof buffer, "<absent>");
        return buffer;
    }

    HMODULE m_hModule = nullptr;
    HANDLE m_hStorage = nullptr;
    HANDLE m_hObject = nullptr;
    PFN_DBS_BEGIN_TRANSACTION m_pfnBegin = nullptr;
    PFN_DBS_END_TRANSACTION m_pfnEnd = nullptr;
};

TEST_F(DbsTransaction, WritesBecomeVisibleTogetherAtTheEnd) {
    ASSERT_EQ(m_pfnBegin(m_hStorage), 0u);
    EXPECT_EQ(Set("Report", "XML"), 0u);
    EXPECT_EQ(Set("ReportName", "scan.xml"), 0u);
    // Read here as written; another process still reads the old values.
    EXPECT_EQ(Get("Report"), "XML");
    // The open transaction neither blocks the reader nor shows it the new text.
    EXPECT_EQ(OtherProcessReads("Report"), "TXT");
    EXPECT_EQ(OtherProcessReads("ReportName"), "<absent>");
    EXPECT_EQ(m_pfnEnd(m_hStorage, TRUE), 0u);
    EXPECT_EQ(OtherProcessReads("Report"), "XML");
    EXPECT_EQ(OtherProcessReads("ReportName"), "scan.xml");
    // The one level is already closed, so a further end has nothing to act on.
    EXPECT_EQ(m_pfnEnd(m_hStorage, TRUE), ERROR_INVALID_HANDLE);

    // Rolled back, and nothing at all when the storage is released first.
    ASSERT_EQ(m_pfnBegin(m_hStorage), 0u);
    EXPECT_EQ(Set("Report", "None"), 0u);
    EXPECT_EQ(m_pfnEnd(m_hStorage, FALSE), 0u);
    EXPECT_EQ(Get("Report"), "XML");
    ASSERT_EQ(m_pfnBegin(m_hStorage), 0u);
    EXPECT_EQ(Set("Report", "None"), 0u);
    // Releasing with a transaction still open must drop its writes, as a rollback would.
    EXPECT_EQ(Proc<PFN_DBS_RELEASE_STORAGE>("_dbsReleaseStorage@4")(m_hStorage), 0u);
    // Keeps TearDown from releasing the same handle again.
    m_hStorage = nullptr;
    EXPECT_EQ(OtherProcessReads("Report"), "XML");
}

TEST_F(DbsTransaction, NestedLevelsAndObjectsInside) {
    ASSERT_EQ(m_pfnBegin(m_hStorage), 0u);
    EXPECT_EQ(Set("Report", "outer"), 0u);
    // A begin inside a begin opens an inner level, and each end closes the innermost one.
    ASSERT_EQ(m_pfnBegin(m_hStorage), 0u);
    EXPECT_EQ(Set("Report", "undone"), 0u);
    EXPECT_EQ(Set("Undone", "1"), 0u);
    EXPECT_EQ(m_pfnEnd(m_hStorage, FALSE), 0u); // undoes just the inner level
    EXPECT_EQ(Get("Report"), "outer");
    EXPECT_EQ(Get("Undone"), "<absent>");
    // A second inner level, this time committed. Its write still depends on the outer level, so
    // "Kept" stays unseen outside until the last end.
    ASSERT_EQ(m_pfnBegin(m_hStorage), 0u);
    EXPECT_EQ(Set("Kept", "1"), 0u);
    EXPECT_EQ(m_pfnEnd(m_hStorage, TRUE), 0u);
    // Creating and deleting objects take part too.
    HANDLE hOther = nullptr;
    // "Other" is created and deleted within the transaction and "Temp" only created, so after the
    // commit just "Temp" may be found.
    ASSERT_EQ(
        Proc<PFN_DBS_CREATE_OBJECT>("_dbsCreateObject@24")(m_hStorage, &hOther, 1, "Other", "", 0),
        0u);
    EXPECT_EQ(Proc<PFN_DBS_DELETE_OBJECT>("_dbsDeleteObject@8")(m_hStorage, hOther), 0u);
    HANDLE hTemp = nullptr;
    ASSERT_EQ(
        Proc<PFN_DBS_CREATE_OBJECT>("_dbsCreateObject@24")(m_hStorage, &hTemp, 1, "Temp", "", 0),
        0u);
    EXPECT_EQ(OtherProcessReads("Kept"), "<absent>");
    EXPECT_EQ(m_pfnEnd(m_hStorage, TRUE), 0u);
    EXPECT_EQ(OtherProcessReads("Report"), "outer");
    EXPECT_EQ(OtherProcessReads("Kept"), "1");
    EXPECT_EQ(OtherProcessReads("Undone"), "<absent>");
    HANDLE hFound = nullptr;
    EXPECT_EQ(Proc<PFN_DBS_OBJECT_BY_NAME>("_dbsObjectByName@16")(m_hStorage, &hFound, "Other", 1),
              ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(Proc<PFN_DBS_OBJECT_BY_NAME>("_dbsObjectByName@16")(m_hStorage, &hFound, "Temp", 1),
              0u);
}

// A refused write neither rolls back nor closes the transaction: the writes before and after it
// are both committed.
TEST_F(DbsTransaction, AFailedWriteLeavesTheOthersInTheTransaction) {
    ASSERT_EQ(m_pfnBegin(m_hStorage), 0u);
    EXPECT_EQ(Set("Report", "XML"), 0u);
    EXPECT_EQ(Set("", "no name"), ERROR_INVALID_PARAMETER);
    // The value 1 stands for an object handle the module never gave out.
    EXPECT_EQ(Proc<PFN_DBS_SET_OBJECT_PROPERTY>("_dbsSetObjectPropertyA@16")(
                  m_hStorage, reinterpret_cast<HANDLE>(1), "Report", "x"),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(Set("ReportName", "after"), 0u);
    EXPECT_EQ(m_pfnEnd(m_hStorage, TRUE), 0u);
    EXPECT_EQ(OtherProcessReads("Report"), "XML");
    EXPECT_EQ(OtherProcessReads("ReportName"), "after");
}

// A writer of whole transactions killed at random moments: the object holds
// one round, all old or all new.
TEST_F(DbsTransaction, WriterKilledAnywhereLeavesAllOldOrAllNew) {
    constexpr int kKeys = 8;
    // The fixed seed repeats the same delays in each run, though where a kill lands still varies
    // with the machine.
    std::mt19937 random(777);
    // Microseconds, so a kill comes up to 30 ms after the peer reports that it is running.
    std::uniform_int_distribution<int> delay(0, 30000);
    std::set<std::string> rounds;
    for (int kill = 0; kill < 30; ++kill) {
        // Killed once it is busy, however slowly it starts.
        CChildProcess peer;
        ASSERT_TRUE(peer.Start(kPeer, {"transactions", std::to_string(kKeys)}));
        ASSERT_EQ(peer.ReadLine(30000), "running");
        usleep(static_cast<useconds_t>(delay(random)));
        peer.Kill();
        const std::string dump = CReportObject::Dump();
        std::set<std::string> values;
        int keys = 0;
        std::istringstream lines(dump);
        for (std::string line; std::getline(lines, line);) {
            // Counts just the peer's properties; the "Report" stored by SetUp starts with R and is
            // passed over.
            if (line[0] == 'P') {
                values.insert(line.substr(line.find('=') + 1));
                ++keys;
            }
        }
        // No keys at all is fine too: the kill came before any round was committed. Three of
        // eight, say, would be a torn transaction.
        EXPECT_TRUE(keys == 0 || keys == kKeys) << "kill " << kill << ":\n" << dump;
        // The set drops duplicates, so eight equal values leave one entry, while old and new
        // values mixed leave two.
        EXPECT_LE(values.size(), 1u) << "kill " << kill << ":\n" << dump;
        if (!values.empty())
            rounds.insert(*values.begin());
    }
    // The kills must have met different rounds; were it one and the same each time, the checks
    // above would have had no progress to test.
    EXPECT_GT(rounds.size(), 1u);
}

// Opens no storage itself; each test prepares the file first and lets the tool or CReportObject
// open it.
class DbsRefusals : public CStorageFixture {
protected:
    void SetUp() override {
        CStorageFixture::SetUp();
        InstallModule();
    }
};

// A file of another program that happens to be SQLite is not taken over.
TEST_F(DbsRefusals, SomebodyElsesDatabaseIsRefusedAndLeftAsItIs) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(StoragePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes(text); INSERT INTO notes VALUES('mine');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before its bytes are taken, so that they are the finished file.
    sqlite3_close(db);
    const std::string before = FileBytes(StoragePath());
    SRunResult r = RunProgram(kTool, {"report", "set", "Report", "XML"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("(code 11)"), std::string::npos) << r.err;
    EXPECT_EQ(FileBytes(StoragePath()), before);
    // The refusal has to come before anything is written, a write-ahead log beside the file
    // included.
    EXPECT_FALSE(fs::exists(StoragePath().string() + "-wal"));
}

// The read-only attribute binds root too; a writer who may not write the file
// is refused the same way.
TEST_F(DbsRefusals, DatabaseNobodyMayWriteRefusesWritesWithAccessDenied) {
    CReportObject::Set("Report", "TXT");
    chmod(StoragePath().c_str(), 0444);
    SRunResult r = RunProgram(kTool, {"report", "set", "Report", "XML"});
    EXPECT_EQ(r.status, 1);
    // Code 5 is ERROR_ACCESS_DENIED.
    EXPECT_NE(r.err.find("(code 5)"), std::string::npos) << r.err;
    chmod(StoragePath().c_str(), 0600);
    EXPECT_EQ(CReportObject::Get("Report"), "TXT");
}

TEST_F(DbsRefusals, PropertyWithoutANameIsRefused) {
    SRunResult r = RunProgram(kTool, {"report", "set", "", "x"});
    // Status 2 here, unlike the 1 of the refused stores above, and the empty dump shows that
    // nothing was stored.
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(CReportObject::Dump(), "");
}

} // namespace

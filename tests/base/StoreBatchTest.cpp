// Batch scopes of the profile and the per-user store: kept writes are seen in
// this process only, merged at the end into what other processes wrote and
// written with one replace of each file; conditional writes decide at the
// commit; scopes nest; failures; a writer killed anywhere leaves each store
// all-old or all-new.
#include "ChildProcess.h"
#include "ProcessRun.h"
#include "StoreEnv.h"

#include <base/StoreBatch.h>
#include <base/Stores.h>
#include <base/kivBase.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kWriter = std::string(CFGP_BIN_DIR) + "/base_store_writer";
const std::string kTool = std::string(CFGP_BIN_DIR) + "/tarvo-settings";

std::string Get(const char* section, const char* key) {
    char buffer[260];
    basGetProfileStringA(section, key, "<absent>", buffer, sizeof buffer);
    return buffer;
}

std::string Stored(const char* section, const char* key) {
    char buffer[260];
    DWORD code = basGetStoredProfileStringA(section, key, buffer, sizeof buffer);
    return code == 0 ? buffer : code == ERROR_FILE_NOT_FOUND ? "<absent>" : "<error>";
}

std::string User(const char* name) {
    DWORD value = 0;
    DWORD code = basGetDWORDValue(HKEY_CURRENT_USER, name, &value);
    return code == 0 ? std::to_string(value) : "<" + std::to_string(code) + ">";
}

// What another process reads: the disk, whatever this process keeps.
std::string OtherProcessReads(const char* section, const char* key) {
    SRunResult r = RunProgram(kTool, {"profile", "get", section, key});
    return r.status == 0 ? r.out.substr(0, r.out.size() - 1) : "<absent>";
}

// Counts the renames onto the files of a folder: one per replace.
class CReplaceCounter {
public:
    explicit CReplaceCounter(const fs::path& folder) {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_TO);
    }
    ~CReplaceCounter() { close(m_fd); }
    std::map<std::string, int> Take() {
        std::map<std::string, int> counts;
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = read(m_fd, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                ++counts[event->name];
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return counts;
    }

private:
    int m_fd = -1;
};

class StoreBatch : public ::testing::Test {
protected:
    void SetUp() override {
        CStoreEnv::WriteFile(m_env.Profile(), "; shared\n[Common]\nA=old\nGone=1\n");
        ASSERT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, "X", 1), 0u);
    }
    void TearDown() override {
        // A failed expectation must not leave a scope open for the next test.
        while (basEndStoreBatch(FALSE, nullptr, nullptr) == 0) {
        }
    }
    CStoreEnv m_env;
};

TEST_F(StoreBatch, KeptWritesAreSeenHereMergedAtTheEndAndWrittenOnce) {
    const std::string before = CStoreEnv::ReadFile(m_env.Profile());
    CReplaceCounter profileReplaces(m_env.Home());
    CReplaceCounter userReplaces(m_env.Config() / "tarvo");

    ASSERT_EQ(basBeginStoreBatch(), 0u);
    EXPECT_EQ(basWriteProfileStringA("Common", "A", "new"), 0u);
    EXPECT_EQ(basWriteProfileStringA("Common", "B", "b"), 0u);
    EXPECT_EQ(basWriteProfileStringA("Common", "Gone", nullptr), 0u);
    EXPECT_EQ(basWriteProfileStringA("Fresh", "K", "1"), 0u);
    EXPECT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, "X", 2), 0u);
    EXPECT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, "Y", 3), 0u);
    EXPECT_EQ(basDeleteValue(HKEY_CURRENT_USER, "Y"), 0u);
    EXPECT_EQ(basDeleteValue(HKEY_CURRENT_USER, "Y"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, "Y", 4), 0u);

    // This process sees what it keeps, lists included; the disk and every other
    // process do not.
    EXPECT_EQ(Get("Common", "A"), "new");
    EXPECT_EQ(Get("Common", "Gone"), "<absent>");
    EXPECT_EQ(basGetProfileInt("Fresh", "K", 0), 1);
    EXPECT_EQ(User("X"), "2");
    std::vector<SProfileEntry> entries;
    ASSERT_EQ(basListProfile(entries), 0u);
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_EQ(Stored("Common", "A"), "old");
    DWORD stored = 0;
    EXPECT_EQ(basGetStoredDWORDValue(HKEY_CURRENT_USER, "X", &stored), 0u);
    EXPECT_EQ(stored, 1u);
    EXPECT_EQ(OtherProcessReads("Common", "A"), "old");
    EXPECT_EQ(CStoreEnv::ReadFile(m_env.Profile()), before);

    // Another process writes meanwhile, a key this process keeps a write of too.
    ASSERT_EQ(RunProgram(kWriter, {"set", "Common", "Theirs", "t"}).status, 0);
    ASSERT_EQ(RunProgram(kWriter, {"set", "Common", "B", "theirs"}).status, 0);
    ASSERT_EQ(RunProgram(kTool, {"user", "set", "Z", "9"}).status, 0);
    EXPECT_EQ(Get("Common", "Theirs"), "t");
    EXPECT_EQ(Get("Common", "B"), "b");
    profileReplaces.Take();
    userReplaces.Take();

    DWORD profileResult = 1;
    DWORD userResult = 1;
    ASSERT_EQ(basEndStoreBatch(TRUE, &profileResult, &userResult), 0u);
    EXPECT_EQ(profileResult, 0u);
    EXPECT_EQ(userResult, 0u);
    EXPECT_EQ(profileReplaces.Take()["Tarvo.ini"], 1);
    EXPECT_EQ(userReplaces.Take()["values"], 1);
    EXPECT_EQ(CStoreEnv::ReadFile(m_env.Profile()),
              "; shared\n[Common]\nA=new\nTheirs=t\nB=b\n[Fresh]\nK=1\n");
    EXPECT_EQ(CStoreEnv::ReadFile(m_env.UserFile()), "[Values]\nX=dword:2\nZ=dword:9\nY=dword:4\n");
    EXPECT_EQ(OtherProcessReads("Common", "A"), "new");
}

// Writes of an unchanged field that must not undo another process's change:
// the condition is checked at the commit, against the disk of that moment.
TEST_F(StoreBatch, ConditionalWritesKeepWhatAnotherProcessChanged) {
    CStoreEnv::WriteFile(m_env.Profile(), "[Common]\nMode=ask\nProxy=x\nLate=a\n");
    ASSERT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, "V", 1), 0u);
    ASSERT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, "W", 1), 0u);

    ASSERT_EQ(basBeginStoreBatch(), 0u);
    ASSERT_EQ(RunProgram(kWriter, {"set", "Common", "Proxy", "theirs"}).status, 0);
    ASSERT_EQ(RunProgram(kTool, {"user", "set", "V", "5"}).status, 0);
    struct {
        const char* key;
        const char* expected; // as loaded
        const char* text;     // what this process would write
    } profile[] = {
        {"Mode", "ask", "Ask"},    // untouched by anybody else: normalised
        {"Proxy", "x", "mine"},    // changed by another process: theirs stays
        {"Added", nullptr, "new"}, // absent as loaded and still: written
        {"Late", "a", "mine"},     // changed by another process after this write
        {"Absent", "z", nullptr},  // a delete whose condition fails
    };
    for (const auto& p : profile)
        EXPECT_EQ(basWriteProfileStringIfA("Common", p.key, p.expected, p.text), 0u) << p.key;
    EXPECT_EQ(basStoreDWORDValueIf(HKEY_CURRENT_USER, "V", 0, 1, 2), 0u);
    EXPECT_EQ(basStoreDWORDValueIf(HKEY_CURRENT_USER, "W", 0, 1, 2), 0u);
    EXPECT_EQ(basStoreDWORDValueIf(HKEY_CURRENT_USER, "U", ERROR_FILE_NOT_FOUND, 0, 7), 0u);
    EXPECT_EQ(Get("Common", "Late"), "mine"); // as the disk stands now
    ASSERT_EQ(RunProgram(kWriter, {"set", "Common", "Late", "b"}).status, 0);
    EXPECT_EQ(Get("Common", "Late"), "b");

    ASSERT_EQ(basEndStoreBatch(TRUE, nullptr, nullptr), 0u);
    EXPECT_EQ(CStoreEnv::ReadFile(m_env.Profile()),
              "[Common]\nMode=Ask\nProxy=theirs\nLate=b\nAdded=new\n");
    EXPECT_EQ(User("V"), "5");
    EXPECT_EQ(User("W"), "2");
    EXPECT_EQ(User("U"), "7");

    // Outside a scope the condition is checked at once, under the lock.
    EXPECT_EQ(basWriteProfileStringIfA("Common", "Mode", "ask", "Manual"), 0u);
    EXPECT_EQ(Get("Common", "Mode"), "Ask");
    EXPECT_EQ(basWriteProfileStringIfA("Common", "Mode", "Ask", nullptr), 0u);
    EXPECT_EQ(Get("Common", "Mode"), "<absent>");
    EXPECT_EQ(basDeleteValueIf(HKEY_CURRENT_USER, "V", 0, 5), 0u);
    EXPECT_EQ(basDeleteValueIf(HKEY_CURRENT_USER, "V", 0, 5), 0u);
    EXPECT_EQ(User("V"), "<2>");
    EXPECT_EQ(basWriteProfileStringIfA("Common", nullptr, nullptr, "x"), ERROR_INVALID_PARAMETER);
}

TEST_F(StoreBatch, ScopesNest) {
    struct {
        const char* name;
        BOOL innerCommit;
        BOOL outerCommit;
        const char* a;        // Common/A after both ends
        const char* innerKey; // Common/Inner after both ends
    } cases[] = {
        {"both commit", TRUE, TRUE, "inner", "in"},
        {"inner discards", FALSE, TRUE, "outer", "<absent>"},
        {"outer discards", TRUE, FALSE, "old", "<absent>"},
    };
    for (const auto& c : cases) {
        CStoreEnv::WriteFile(m_env.Profile(), "[Common]\nA=old\n");
        ASSERT_EQ(basBeginStoreBatch(), 0u);
        ASSERT_EQ(basWriteProfileStringA("Common", "A", "outer"), 0u);
        ASSERT_EQ(basBeginStoreBatch(), 0u);
        ASSERT_EQ(basWriteProfileStringA("Common", "Inner", "in"), 0u);
        ASSERT_EQ(basWriteProfileStringA("Common", "A", "inner"), 0u);
        EXPECT_EQ(basEndStoreBatch(c.innerCommit, nullptr, nullptr), 0u) << c.name;
        // Only the outermost end writes.
        EXPECT_EQ(CStoreEnv::ReadFile(m_env.Profile()), "[Common]\nA=old\n") << c.name;
        EXPECT_EQ(Get("Common", "A"), c.innerCommit ? "inner" : "outer") << c.name;
        EXPECT_EQ(basEndStoreBatch(c.outerCommit, nullptr, nullptr), 0u) << c.name;
        EXPECT_EQ(Get("Common", "A"), c.a) << c.name;
        EXPECT_EQ(Get("Common", "Inner"), c.innerKey) << c.name;
        EXPECT_EQ(OtherProcessReads("Common", "Inner"), c.innerKey) << c.name;
    }
    EXPECT_EQ(basEndStoreBatch(TRUE, nullptr, nullptr), ERROR_INVALID_HANDLE);

    // The object form commits when it is left by an exception.
    try {
        CStoreBatch batch;
        basWriteProfileStringA("Common", "Thrown", "kept");
        throw std::runtime_error("a failure half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(OtherProcessReads("Common", "Thrown"), "kept");
    {
        CStoreBatch batch;
        basWriteProfileStringA("Common", "Discarded", "x");
        batch.Discard();
    }
    EXPECT_EQ(Get("Common", "Discarded"), "<absent>");
}

TEST_F(StoreBatch, FailuresInsideAScope) {
    ASSERT_EQ(basBeginStoreBatch(), 0u);
    EXPECT_EQ(basWriteProfileStringA("Common", "A", "new"), 0u);
    // A refused write is not kept and takes nothing with it.
    EXPECT_EQ(basWriteProfileStringA("Common", "B", "two\nlines"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(basDeleteProfileKey("Common", "Missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, "X", 2), 0u);
    // The profile cannot be read when the scope ends (a folder took its place):
    // its store fails as a whole and is left as it is; the other store is
    // written.
    fs::rename(m_env.Profile(), m_env.Root() / "saved.ini");
    fs::create_directory(m_env.Profile());
    DWORD profileResult = 0;
    DWORD userResult = 1;
    EXPECT_EQ(basEndStoreBatch(TRUE, &profileResult, &userResult), ERROR_ACCESS_DENIED);
    EXPECT_EQ(profileResult, ERROR_ACCESS_DENIED);
    EXPECT_EQ(userResult, 0u);
    EXPECT_TRUE(fs::is_directory(m_env.Profile()));
    EXPECT_EQ(User("X"), "2");
    fs::remove(m_env.Profile());
    fs::rename(m_env.Root() / "saved.ini", m_env.Profile());
    EXPECT_EQ(Get("Common", "A"), "old"); // what was kept went with the failure

    // The next scope starts clean.
    ASSERT_EQ(basBeginStoreBatch(), 0u);
    EXPECT_EQ(basWriteProfileStringA("Common", "C", "c"), 0u);
    EXPECT_EQ(basEndStoreBatch(TRUE, nullptr, nullptr), 0u);
    EXPECT_EQ(CStoreEnv::ReadFile(m_env.Profile()), "; shared\n[Common]\nA=old\nGone=1\nC=c\n");
}

TEST_F(StoreBatch, OtherThreadsWritesJoinTheScope) {
    ASSERT_EQ(basBeginStoreBatch(), 0u);
    std::thread([] { basWriteProfileStringA("Common", "Thread", "t"); }).join();
    EXPECT_EQ(OtherProcessReads("Common", "Thread"), "<absent>");
    EXPECT_EQ(basEndStoreBatch(TRUE, nullptr, nullptr), 0u);
    EXPECT_EQ(OtherProcessReads("Common", "Thread"), "t");
}

// A writer of whole batches killed at random moments, inside a batch or in its
// commit: each store holds one round, all old or all new.
TEST_F(StoreBatch, WriterKilledAnywhereLeavesEachStoreAllOldOrAllNew) {
    constexpr int kKeys = 40;
    std::string seed = "[Padding]\n";
    for (int i = 0; i < 2000; ++i)
        seed += "Key" + std::to_string(i) + "=some value that makes the file take a while\n";
    CStoreEnv::WriteFile(m_env.Profile(), seed);
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> delay(0, 20000);
    std::set<std::string> rounds;
    for (int kill = 0; kill < 30; ++kill) {
        // Killed once it is busy, however slowly it starts.
        CChildProcess writer;
        ASSERT_TRUE(writer.Start(kWriter, {"batch", std::to_string(kKeys)}));
        ASSERT_EQ(writer.ReadLine(30000), "running");
        usleep(static_cast<useconds_t>(delay(random)));
        writer.Kill();

        std::vector<SProfileEntry> entries;
        ASSERT_EQ(basListProfile(entries), 0u);
        std::set<std::string> values;
        int batchKeys = 0;
        for (const SProfileEntry& e : entries) {
            if (e.section == "Batch") {
                values.insert(e.value);
                ++batchKeys;
            }
        }
        EXPECT_TRUE(batchKeys == 0 || batchKeys == kKeys) << "kill " << kill;
        EXPECT_LE(values.size(), 1u) << "kill " << kill;
        if (!values.empty())
            rounds.insert(*values.begin());
        EXPECT_EQ(entries.size() - static_cast<size_t>(batchKeys), 2000u) << "kill " << kill;

        std::vector<SUserValue> users;
        ASSERT_EQ(basListUserValues(users), 0u);
        std::set<DWORD> numbers;
        for (const SUserValue& v : users)
            if (v.name != "X")
                numbers.insert(v.dword);
        EXPECT_TRUE(users.size() == 1 || users.size() == kKeys + 1) << "kill " << kill;
        EXPECT_LE(numbers.size(), 1u) << "kill " << kill;
    }
    EXPECT_GT(rounds.size(), 1u); // the kills did land at different moments
}

} // namespace

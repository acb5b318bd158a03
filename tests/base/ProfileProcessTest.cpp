// The profile shared with other processes: another process's write is seen
// and merged, concurrent writers lose nothing, and a writer killed at any
// moment leaves a profile that reads.
#include "ProcessRun.h"
#include "StoreEnv.h"

#include <base/Stores.h>
#include <base/kivBase.h>

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kWriter = std::string(CFGP_BIN_DIR) + "/base_store_writer";

std::string Get(const char* section, const char* key) {
    char buffer[260];
    basGetProfileStringA(section, key, "<absent>", buffer, sizeof buffer);
    return buffer;
}

class ProfileProcess : public ::testing::Test {
protected:
    CStoreEnv m_env;
};

TEST_F(ProfileProcess, AnotherProcessesWriteIsSeenAndMerged) {
    ASSERT_EQ(basWriteProfileStringA("Common", "Mine", "1"), 0u);
    EXPECT_EQ(Get("Common", "Theirs"), "<absent>");
    ASSERT_EQ(RunProgram(kWriter, {"set", "Common", "Theirs", "2"}).status, 0);
    EXPECT_EQ(Get("Common", "Theirs"), "2");
    ASSERT_EQ(RunProgram(kWriter, {"set", "Common", "Mine", "changed by them"}).status, 0);
    // This process writes with its own older view in memory; the write merges
    // into what is on disk.
    ASSERT_EQ(basWriteProfileStringA("Other", "Key", "3"), 0u);
    EXPECT_EQ(CStoreEnv::ReadFile(m_env.Profile()),
              "[Common]\nMine=changed by them\nTheirs=2\n[Other]\nKey=3\n");
}

// A forked child that reads the profile must not take the change reports meant
// for its parent.
TEST_F(ProfileProcess, ForkedChildDoesNotHideChangesFromItsParent) {
    ASSERT_EQ(basWriteProfileStringA("Common", "Key", "before"), 0u);
    EXPECT_EQ(Get("Common", "Key"), "before");
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char c;
        close(go[1]);
        bool ok = read(go[0], &c, 1) == 1 && Get("Common", "Key") == "after";
        _exit(ok ? 0 : 1);
    }
    close(go[0]);
    ASSERT_EQ(RunProgram(kWriter, {"set", "Common", "Key", "after"}).status, 0);
    ASSERT_EQ(write(go[1], "x", 1), 1);
    close(go[1]);
    EXPECT_EQ(WaitProgram(child), 0);
    EXPECT_EQ(Get("Common", "Key"), "after");
}

TEST_F(ProfileProcess, ConcurrentWritersOfDistinctKeysLoseNone) {
    constexpr int kWriters = 6;
    constexpr int kKeys = 30;
    std::vector<pid_t> pids;
    for (int w = 0; w < kWriters; ++w)
        pids.push_back(
            StartProgram(kWriter, {"distinct", std::to_string(w), std::to_string(kKeys)}));
    for (pid_t pid : pids) {
        ASSERT_GT(pid, 0);
        EXPECT_EQ(WaitProgram(pid), 0);
    }
    std::vector<SProfileEntry> entries;
    ASSERT_EQ(basListProfile(entries), 0u);
    EXPECT_EQ(entries.size(), static_cast<size_t>(kWriters * kKeys));
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeys; ++k) {
            std::string key = "w" + std::to_string(w) + "k" + std::to_string(k);
            EXPECT_EQ(Get("Writers", key.c_str()), std::to_string(k)) << key;
        }
}

TEST_F(ProfileProcess, WriterKilledAtRandomMomentsLeavesAProfileThatReads) {
    std::string seed = "; seeded\n[Seed]\n";
    for (int i = 0; i < 300; ++i)
        seed += "Key" + std::to_string(i) + "=some value of the seed section\n";
    CStoreEnv::WriteFile(m_env.Profile(), seed);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delay(0, 15000);
    for (int round = 0; round < 25; ++round) {
        pid_t pid = StartProgram(kWriter, {"loop"});
        ASSERT_GT(pid, 0);
        usleep(static_cast<useconds_t>(delay(random))); // the random moment itself
        kill(pid, SIGKILL);
        EXPECT_EQ(WaitProgram(pid), -1);

        const std::string text = CStoreEnv::ReadFile(m_env.Profile());
        ASSERT_EQ(text.substr(0, seed.size()), seed) << "round " << round;
        ASSERT_EQ(text.back(), '\n') << "round " << round;
        size_t start = seed.size();
        while (start < text.size()) {
            size_t nl = text.find('\n', start);
            std::string line = text.substr(start, nl - start);
            bool header = line == "[Loop]" || line == "[Other]";
            bool key =
                line.size() > 2 && line[0] == 'k' && line.find("=value") != std::string::npos;
            ASSERT_TRUE(header || key) << "round " << round << ": " << line;
            start = nl + 1;
        }
    }
    // A temporary file left by a killed writer does not stand in the way.
    ASSERT_EQ(basWriteProfileStringA("Seed", "Key0", "after"), 0u);
    EXPECT_EQ(Get("Seed", "Key0"), "after");
    EXPECT_FALSE(fs::exists(m_env.Home() / "Tarvo.ini.tmp"));
}

} // namespace

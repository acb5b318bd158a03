// A Save killed at random moments: each store (the profile, the per-user
// store, the report object) holds all of one Save's values, old or new,
// never some of each. The saver is a real process that saves two different
// records in turn; the stores are read by tarvo-settings, another process.
#include "StoreFixture.h"

#include <ChildProcess.h>
#include <ProcessRun.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>
#include <unistd.h>

namespace {
const std::string kSaver = CFGP_BIN_DIR "/cfgp_settings_save_rounds";
const std::string kTool = CFGP_BIN_DIR "/tarvo-settings";

struct SStores {
    std::string profile, user, report;
};

class SaveKill : public CStoreFixture {
protected:
    void SetUp() override {
        CStoreFixture::SetUp();
        std::filesystem::create_symlink(CFGP_LIB_DIR "/libkivDbs.so", m_home / "libkivDbs.so");
    }

    // One store's listing, its lines sorted.
    static std::string Listing(const char* group) {
        const SRunResult r = RunProgram(kTool, {group, "list"});
        EXPECT_EQ(r.status, 0) << group << ": " << r.err;
        std::vector<std::string> lines;
        std::istringstream in(r.out);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        return text;
    }
    static SStores Read() { return {Listing("profile"), Listing("user"), Listing("report")}; }
    static SStores SavedOnce(const char* set) {
        const SRunResult r = RunProgram(kSaver, {"once", set});
        EXPECT_EQ(r.status, 0) << r.err;
        return Read();
    }
};

TEST_F(SaveKill, EachStoreHoldsAllOfOneSave) {
    // What each store holds after a whole Save of either record, with every
    // value present in both (b first, so that a only adds nothing b lacks).
    SavedOnce("b");
    const SStores a = SavedOnce("a");
    const SStores b = SavedOnce("b");
    ASSERT_NE(a.profile, b.profile);
    ASSERT_NE(a.user, b.user);
    ASSERT_NE(a.report, b.report);

    std::mt19937 random(1313);
    std::uniform_real_distribution<double> rounds(0.0, 2.0);
    int seenA = 0;
    int seenB = 0;
    for (int kill = 0; kill < 30; ++kill) {
        CChildProcess saver;
        ASSERT_TRUE(saver.Start(kSaver, {"loop"}));
        // Killed at a random point of the two rounds after the second, however
        // long a round takes in this build: the first round (b) is done, the
        // second (a) is timed, and the kill lands in saving b or a again.
        ASSERT_EQ(saver.ReadLine(30000), "saved");
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(saver.ReadLine(30000), "saved");
        const auto round = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        usleep(static_cast<useconds_t>(rounds(random) * static_cast<double>(round.count())));
        saver.Kill();

        const SStores now = Read();
        EXPECT_TRUE(now.profile == a.profile || now.profile == b.profile)
            << "kill " << kill << ", profile:\n"
            << now.profile;
        EXPECT_TRUE(now.user == a.user || now.user == b.user) << "kill " << kill << ", user:\n"
                                                              << now.user;
        EXPECT_TRUE(now.report == a.report || now.report == b.report)
            << "kill " << kill << ", report:\n"
            << now.report;
        seenA += now.profile == a.profile ? 1 : 0;
        seenB += now.profile == b.profile ? 1 : 0;
    }
    // The kills landed in different rounds.
    EXPECT_GT(seenA, 0);
    EXPECT_GT(seenB, 0);
}
} // namespace

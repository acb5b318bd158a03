// A Save-like batch of the stores against the floor of writing them, measured
// in the same run: one atomic replace of each store file (lock, temporary
// file, flush, rename, flush of the folder), the least a transaction of both
// stores must do. The batch writes every key of the settings key table (the
// profile keys, the per-user values and the 19 confirmation values):
//  - AllChanged: every value differs from the stored one;
//  - SixChanged: six values differ (four profile keys, two per-user values);
//    the others are written as an unchanged field is, with a condition on the
//    value that was loaded.
// Each runs over a profile of a product installation and over one of 10,000
// keys. Each benchmark reports its floor and the ratio as counters.
#include "BenchFolders.h"
#include "SettingKeys.h"
#include "profile_floor.h"

#include <base/Stores.h>
#include <base/kivBase.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct SProfileKey {
    const char* section;
    const char* name;
};

// The stores as a product has them: every key of the table, and other
// components' sections around them.
class CBatchStores {
    CBenchFolders m_folders{"batch"};

public:
    explicit CBatchStores(int otherKeys) {
        basInitLibrary(1);
        for (size_t i = 0; i < g_nCfgKeys; ++i) {
            const SCfgKey& key = *g_cfgKeys[i];
            if (key.eStore == ECfgStore::Profile)
                m_profile.push_back({key.pszSection, key.pszName});
            else
                m_user.push_back(key.pszName);
        }
        for (int i = 0; i < CFP_CONFIRM_COUNT; ++i)
            m_user.push_back("Confirm" + std::to_string(i));
        Write(0, m_profile.size() + m_user.size());
        std::string text = ProfileFloorReadFile(basGetProfileFilePath());
        for (int i = 0; i < otherKeys; ++i) {
            if (i % 12 == 0)
                text += "[Component" + std::to_string(i / 12) + "]\n";
            text += "Option" + std::to_string(i) + "=some value of moderate length\n";
        }
        ProfileFloorReplace(basGetProfileFilePath(), text);
    }
    ~CBatchStores() { basFreeLibrary(); }

    // One batch of every key; the first `changed` keys get the value of
    // round, the others the value they hold (written with a condition).
    DWORD Write(unsigned round, size_t changed) {
        basBeginStoreBatch();
        size_t n = 0;
        // Changed keys alternate between the stores, so that both are written.
        size_t p = 0;
        size_t u = 0;
        while (p < m_profile.size() || u < m_user.size()) {
            if (p < m_profile.size() && (p <= u * 2 || u >= m_user.size())) {
                const SProfileKey& key = m_profile[p++];
                if (n++ < changed) {
                    basWriteProfileStringA(key.section, key.name,
                                           ("value " + std::to_string(round)).c_str());
                } else {
                    char now[64];
                    basGetProfileStringA(key.section, key.name, "", now, sizeof now);
                    basWriteProfileStringIfA(key.section, key.name, now, now);
                }
            } else {
                const std::string& name = m_user[u++];
                if (n++ < changed) {
                    basStoreDWORDValue(HKEY_CURRENT_USER, name.c_str(), round);
                } else {
                    DWORD now = 0;
                    DWORD code = basGetDWORDValue(HKEY_CURRENT_USER, name.c_str(), &now);
                    basStoreDWORDValueIf(HKEY_CURRENT_USER, name.c_str(), code, now, now);
                }
            }
        }
        return basEndStoreBatch(TRUE, nullptr, nullptr);
    }

private:
    std::vector<SProfileKey> m_profile;
    std::vector<std::string> m_user;
};

void RunBatch(benchmark::State& state, size_t changed) {
    CBatchStores stores(static_cast<int>(state.range(0)));
    const std::string profile = basGetProfileFilePath();
    const std::string user = basGetUserStoreFilePath();
    Clock::duration batch{};
    Clock::duration floor{};
    unsigned round = 0;
    for (auto _ : state) {
        ++round;
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(stores.Write(round, changed));
        auto t1 = Clock::now();
        const std::string profileText = ProfileFloorReadFile(profile);
        const std::string userText = ProfileFloorReadFile(user);
        auto t2 = Clock::now();
        ProfileFloorReplace(profile, profileText);
        ProfileFloorReplace(user, userText);
        auto t3 = Clock::now();
        batch += t1 - t0;
        floor += t3 - t2;
        state.SetIterationTime(Seconds(t1 - t0));
    }
    state.counters["floor_us"] = Seconds(floor) * 1e6 / static_cast<double>(state.iterations());
    state.counters["ratio"] = Seconds(batch) / Seconds(floor);
}

void BM_BatchAllChanged(benchmark::State& state) {
    RunBatch(state, static_cast<size_t>(-1));
}

void BM_BatchSixChanged(benchmark::State& state) {
    RunBatch(state, 6);
}

} // namespace

BENCHMARK(BM_BatchAllChanged)->Arg(96)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatchSixChanged)->Arg(96)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

// Load and Save of the whole settings record against their floors, measured in
// the same run:
//  - Load's floor is one read and parse of each store file (the profile and
//    the per-user values), the least any reader of every setting must do;
//  - Save's floor is one atomic replace of each store file (as the stores do
//    it: lock, temporary file, flush, rename, flush of the folder), the least
//    a transaction of both stores must do. Save runs after a fresh Load each
//    time, as the dialog saves, with every value changed (AllChanged) or six
//    of them (four profile keys and two per-user values; SixChanged), the
//    others written as an unchanged field is, with a condition.
// Each benchmark reports its floor and the ratio as counters.
#include "CfgData.h"

#include "BenchFolders.h"
#include "profile_floor.h"

#include <base/Stores.h>
#include <base/kivBase.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;

class CBenchStores {
    // Made first, removed last: the stores live in it.
    CBenchFolders m_folders{"settings"};

public:
    CBenchStores() {
        basInitLibrary(1);
        Fill();
    }
    ~CBenchStores() { basFreeLibrary(); }

private:
    // A profile of the size a product installation has: every key of the
    // record, lists of some length, and sections of other components.
    void Fill() {
        CFP_PARAMS params{CFP_FLAG_ENHANCED, nullptr, 0};
        CCfgData data(&params);
        data.Load();
        CFP_SETTINGS& s = data.m_settings;
        std::string exclude;
        for (int i = 0; i < 40; ++i) {
            exclude += "/srv/data" + std::to_string(i) + "/*.tmp;";
        }
        std::snprintf(s.szExclude, sizeof(s.szExclude), "%s", exclude.c_str());
        std::snprintf(s.szNetAlert, sizeof(s.szNetAlert), "%s",
                      "SMTP:admin@example.org;NET:HOST1;NET:HOST2;SMTP:ops@example.org");
        std::snprintf(s.szSMTPServer, sizeof(s.szSMTPServer), "mail.example.org");
        s.dwConfirm = 0;
        data.Save();
        for (int section = 0; section < 8; ++section) {
            const std::string name = "Component" + std::to_string(section);
            for (int key = 0; key < 12; ++key) {
                basWriteProfileStringA(name.c_str(), ("Option" + std::to_string(key)).c_str(),
                                       "some value of moderate length");
            }
        }
    }
};

CBenchStores& Stores() {
    static CBenchStores stores;
    return stores;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_LoadVsFloor(benchmark::State& state) {
    Stores();
    const std::string profile = basGetProfileFilePath();
    const std::string user = basGetUserStoreFilePath();
    CFP_PARAMS params{CFP_FLAG_ENHANCED, nullptr, 0};
    CCfgData data(&params);
    Clock::duration load{};
    Clock::duration floor{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(data.Load());
        auto t1 = Clock::now();
        ProfileFloorReadParse(profile);
        ProfileFloorReadParse(user);
        auto t2 = Clock::now();
        load += t1 - t0;
        floor += t2 - t1;
        state.SetIterationTime(Seconds(t1 - t0));
    }
    state.counters["floor_us"] = Seconds(floor) * 1e6 / static_cast<double>(state.iterations());
    state.counters["ratio"] = Seconds(load) / Seconds(floor);
}

// Every value differs from the stored one, so that every write of Save
// really changes its store; round alternates between two such records.
void ChangeAll(CCfgData& data, DWORD round) {
    CFP_SETTINGS& s = data.m_settings;
    s.wEngine = static_cast<WORD>(1000 + round % 2);
    s.dwFlags1 = (round % 2) != 0 ? 0xFFFFFFFFu & ~CFP_F1_PROXY_AUTODETECT : 0u;
    s.dwFlags2 = round % 2;
    s.dwFlags3 = (round % 2) != 0 ? CFP_F3_SKIN_USE_LAYERED_WINDOWS : 0u;
    // Stores on one round, deletes on the next.
    s.dwConfirm = (round % 2) != 0 ? 0u : (1u << CFP_CONFIRM_COUNT) - 1;
    data.m_dwLoggingLevel = round;
    s.dwProxyPort = round;
    s.dwMaximumSendSize = round;
    s.dwSMTPPort = round;
    s.nAutoDelete = static_cast<INT>(round);
    for (char* text : {s.szExclude, s.szNetAlert, s.szProxyAddress, s.szSMTPServer, s.szSMTPFrom,
                       s.szSMTPUserName, s.szSMTPUserPassword}) {
        text[0] = static_cast<char>('a' + round % 2);
    }
}

// Four profile keys and two per-user values.
void ChangeSix(CCfgData& data, DWORD round) {
    CFP_SETTINGS& s = data.m_settings;
    s.wEngine = static_cast<WORD>(1000 + round % 2);
    data.m_dwLoggingLevel = round;
    s.szProxyAddress[0] = static_cast<char>('a' + round % 2);
    s.szSMTPServer[0] = static_cast<char>('a' + round % 2);
    s.dwFlags1 ^= CFP_F1_DISABLE_SOUNDS | CFP_F1_SCROLL_RESULTS;
}

void RunSave(benchmark::State& state, void (*change)(CCfgData&, DWORD)) {
    Stores();
    const std::string profile = basGetProfileFilePath();
    const std::string user = basGetUserStoreFilePath();
    CFP_PARAMS params{CFP_FLAG_ENHANCED, nullptr, 0};
    Clock::duration save{};
    Clock::duration floor{};
    DWORD round = 0;
    for (auto _ : state) {
        ++round;
        CCfgData data(&params);
        data.Load();
        change(data, round);
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(data.Save());
        auto t1 = Clock::now();
        const std::string profileText = ProfileFloorReadFile(profile);
        const std::string userText = ProfileFloorReadFile(user);
        auto t2 = Clock::now();
        ProfileFloorReplace(profile, profileText);
        ProfileFloorReplace(user, userText);
        auto t3 = Clock::now();
        save += t1 - t0;
        floor += t3 - t2;
        state.SetIterationTime(Seconds(t1 - t0));
    }
    state.counters["floor_us"] = Seconds(floor) * 1e6 / static_cast<double>(state.iterations());
    state.counters["ratio"] = Seconds(save) / Seconds(floor);
}

void BM_SaveAllChangedVsFloor(benchmark::State& state) {
    RunSave(state, &ChangeAll);
}

void BM_SaveSixChangedVsFloor(benchmark::State& state) {
    RunSave(state, &ChangeSix);
}
} // namespace

BENCHMARK(BM_LoadVsFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveAllChangedVsFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveSixChangedVsFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

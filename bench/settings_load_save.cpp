// Load and Save of the whole settings record against their floors, measured in
// the same run:
//  - Load's floor is one read and parse of each store file (the profile and
//    the per-user values), the least any reader of every setting must do;
//  - Save's floor is one atomic replace (temporary file, flush, rename, flush
//    of the folder) of the store file for each write Save makes.
// Each benchmark reports its floor and the ratio as counters.
#include "CfgData.h"

#include <CIniDocument.h>
#include <base/kivBase.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;

// Profile writes and per-user writes of one Save: ScrollResults, the 19
// confirmation values and DisableSounds.
constexpr int kProfileWrites = 27;
constexpr int kUserWrites = 21;

class CBenchStores {
public:
    CBenchStores() {
        char pattern[] = "/tmp/cfgp-bench-XXXXXX";
        m_root = mkdtemp(pattern);
        for (const char* sub : {"home", "config", "runtime"}) {
            fs::create_directory(m_root / sub);
            chmod((m_root / sub).c_str(), 0700);
        }
        setenv("TARVO_HOME", (m_root / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (m_root / "runtime").c_str(), 1);
        basInitLibrary(1);
        Fill();
    }
    ~CBenchStores() {
        basFreeLibrary();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    fs::path ProfilePath() const { return m_root / "home" / "Tarvo.ini"; }
    // The per-user file is the one file the base library keeps in its folder.
    fs::path UserPath() const {
        for (const auto& entry : fs::directory_iterator(m_root / "config" / "tarvo")) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.find('.') == std::string::npos) {
                return entry.path();
            }
        }
        for (const auto& entry : fs::directory_iterator(m_root / "config" / "tarvo")) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && ext != ".lock" && ext != ".tmp") {
                return entry.path();
            }
        }
        return {};
    }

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

    fs::path m_root;
};

CBenchStores& Stores() {
    static CBenchStores stores;
    return stores;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// One replace as the store does it: temporary file, mode, flush, rename,
// flush of the folder.
void AtomicReplace(const fs::path& path, const std::string& text) {
    const std::string temp = path.string() + ".floor";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return;
    }
    benchmark::DoNotOptimize(write(fd, text.data(), text.size()));
    fchmod(fd, 0600);
    fsync(fd);
    close(fd);
    const fs::path floorFile = path.string() + ".floor-target";
    rename(temp.c_str(), floorFile.c_str());
    const int dir = open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

void BM_LoadVsFloor(benchmark::State& state) {
    CBenchStores& stores = Stores();
    const fs::path profile = stores.ProfilePath();
    const fs::path user = stores.UserPath();
    CFP_PARAMS params{CFP_FLAG_ENHANCED, nullptr, 0};
    CCfgData data(&params);
    Clock::duration load{};
    Clock::duration floor{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(data.Load());
        auto t1 = Clock::now();
        for (const fs::path& path : {profile, user}) {
            const std::string text = ReadFile(path);
            auto doc = kivbase::CIniDocument::Parse(text, path.string());
            benchmark::DoNotOptimize(doc);
        }
        auto t2 = Clock::now();
        load += t1 - t0;
        floor += t2 - t1;
        state.SetIterationTime(Seconds(t1 - t0));
    }
    state.counters["floor_us"] = Seconds(floor) * 1e6 / static_cast<double>(state.iterations());
    state.counters["ratio"] = Seconds(load) / Seconds(floor);
}

void BM_SaveVsFloor(benchmark::State& state) {
    CBenchStores& stores = Stores();
    const fs::path profile = stores.ProfilePath();
    const fs::path user = stores.UserPath();
    CFP_PARAMS params{CFP_FLAG_ENHANCED, nullptr, 0};
    CCfgData data(&params);
    data.Load();
    Clock::duration save{};
    Clock::duration floor{};
    DWORD round = 0;
    for (auto _ : state) {
        // Every value differs from the stored one, so that every write of
        // Save really replaces its file.
        ++round;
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
        for (char* text : {s.szExclude, s.szNetAlert, s.szProxyAddress, s.szSMTPServer,
                           s.szSMTPFrom, s.szSMTPUserName, s.szSMTPUserPassword}) {
            text[0] = static_cast<char>('a' + round % 2);
        }
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(data.Save());
        auto t1 = Clock::now();
        const std::string profileText = ReadFile(profile);
        const std::string userText = ReadFile(user);
        auto t2 = Clock::now();
        for (int i = 0; i < kProfileWrites; ++i) {
            AtomicReplace(profile, profileText);
        }
        for (int i = 0; i < kUserWrites; ++i) {
            AtomicReplace(user, userText);
        }
        auto t3 = Clock::now();
        save += t1 - t0;
        floor += t3 - t2;
        state.SetIterationTime(Seconds(t1 - t0));
    }
    state.counters["floor_us"] = Seconds(floor) * 1e6 / static_cast<double>(state.iterations());
    state.counters["ratio"] = Seconds(save) / Seconds(floor);
}
} // namespace

BENCHMARK(BM_LoadVsFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveVsFloor)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

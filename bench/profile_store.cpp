// The profile store against its floors, for profiles of 100 to 10000 keys:
//  - ReadParse: the floor of reading (one read and parse of the file);
//  - CachedRead: one basGetProfileStringA of an unchanged file;
//  - ReadAfterChange: one read after another writer changed the file;
//  - Replace: the floor of writing (one atomic replace);
//  - Write: one basWriteProfileStringA that changes a value.
// Write should stay close to Replace and grow with the size of the file no
// faster than it.
#include "profile_floor.h"

#include <base/kivBase.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class CBenchProfile {
public:
    explicit CBenchProfile(int keys) {
        std::string pattern = (fs::temp_directory_path() / "kivbase-bench-XXXXXX").string();
        m_root = mkdtemp(pattern.data());
        setenv("TARVO_HOME", m_root.c_str(), 1);
        setenv("XDG_CONFIG_HOME", m_root.c_str(), 1);
        std::string text = "; profile of a product installation\n";
        for (int i = 0; i < keys; ++i) {
            if (i % 12 == 0)
                text += "\n[Section" + std::to_string(i / 12) + "]\n";
            text += "Option" + std::to_string(i) + "=some value of moderate length " +
                    std::to_string(i) + "\n";
        }
        m_path = (m_root / "Tarvo.ini").string();
        std::ofstream(m_path, std::ios::binary) << text;
    }
    ~CBenchProfile() {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    const std::string& Path() const { return m_path; }

private:
    fs::path m_root;
    std::string m_path;
};

void BM_ReadParse(benchmark::State& state) {
    CBenchProfile profile(static_cast<int>(state.range(0)));
    for (auto _ : state)
        ProfileFloorReadParse(profile.Path());
}

void BM_CachedRead(benchmark::State& state) {
    CBenchProfile profile(static_cast<int>(state.range(0)));
    char buffer[260];
    for (auto _ : state)
        benchmark::DoNotOptimize(
            basGetProfileStringA("Section3", "Option40", "", buffer, sizeof buffer));
}

void BM_ReadAfterChange(benchmark::State& state) {
    CBenchProfile profile(static_cast<int>(state.range(0)));
    std::string text = ProfileFloorReadFile(profile.Path());
    char buffer[260];
    for (auto _ : state) {
        state.PauseTiming();
        ProfileFloorReplace(profile.Path(), text);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            basGetProfileStringA("Section3", "Option40", "", buffer, sizeof buffer));
    }
}

void BM_Replace(benchmark::State& state) {
    CBenchProfile profile(static_cast<int>(state.range(0)));
    std::string text = ProfileFloorReadFile(profile.Path());
    for (auto _ : state)
        ProfileFloorReplace(profile.Path(), text);
}

void BM_Write(benchmark::State& state) {
    CBenchProfile profile(static_cast<int>(state.range(0)));
    unsigned n = 0;
    for (auto _ : state)
        basWriteProfileStringA("Section3", "Option40", (++n % 2) ? "one" : "two");
}

} // namespace

BENCHMARK(BM_ReadParse)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedRead)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadAfterChange)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Replace)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Write)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

// Parsing a profile of 10,000 keys against a plain read and line split of the
// same file, measured in the same run, and the memory a parsed profile takes
// against the size of the file:
//  - ReadSplit: the floor, the file read into memory and split into lines;
//  - ReadParse: the file read the same way and parsed;
//  - ReadParseGetLast: the same and a look-up of the last key, what
//    `tarvo-settings profile get` of that key does;
//  - Memory: bytes the parsed document holds (its own count, and what the
//    heap grew by), after a parse and after a look-up in every section.
#include <CIniDocument.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// A profile of keys keys, twelve to a section, as bench_profile makes it.
class CBigProfile {
public:
    explicit CBigProfile(int keys) {
        std::string pattern = (fs::temp_directory_path() / "cfgp-bench-parse-XXXXXX").string();
        m_folder = mkdtemp(pattern.data());
        std::string text = "; profile of a product installation\n";
        for (int i = 0; i < keys; ++i) {
            if (i % 12 == 0)
                text += "\n[Section" + std::to_string(i / 12) + "]\n";
            text += "Option" + std::to_string(i) + "=some value of moderate length " +
                    std::to_string(i) + "\n";
        }
        m_path = (m_folder / "Tarvo.ini").string();
        std::ofstream(m_path, std::ios::binary) << text;
        m_lastSection = "Section" + std::to_string((keys - 1) / 12);
        m_lastKey = "Option" + std::to_string(keys - 1);
        m_size = text.size();
    }
    ~CBigProfile() {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    const std::string& Path() const { return m_path; }
    size_t Size() const { return m_size; }
    const std::string& LastSection() const { return m_lastSection; }
    const std::string& LastKey() const { return m_lastKey; }

private:
    fs::path m_folder;
    std::string m_path;
    std::string m_lastSection;
    std::string m_lastKey;
    size_t m_size = 0;
};

// One read(2) of the whole file, as the store reads it.
std::string ReadWhole(const std::string& path) {
    std::string text;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) {
        if (fd >= 0)
            close(fd);
        return text;
    }
    text.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = read(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    text.resize(done);
    close(fd);
    return text;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < text.size();) {
        const void* nl = std::memchr(text.data() + at, '\n', text.size() - at);
        size_t end =
            nl ? static_cast<size_t>(static_cast<const char*>(nl) - text.data()) : text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

CBigProfile& Profile() {
    static CBigProfile profile(10000);
    return profile;
}

void BM_ReadSplit(benchmark::State& state) {
    for (auto _ : state) {
        std::string text = ReadWhole(Profile().Path());
        benchmark::DoNotOptimize(SplitLines(text));
    }
}

void BM_ReadParse(benchmark::State& state) {
    Clock::duration parse{};
    Clock::duration floor{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            std::string text = ReadWhole(Profile().Path());
            kivbase::CIniDocument doc =
                kivbase::CIniDocument::ParseOwned(std::move(text), Profile().Path());
            benchmark::DoNotOptimize(doc);
        }
        auto t1 = Clock::now();
        {
            std::string text = ReadWhole(Profile().Path());
            benchmark::DoNotOptimize(SplitLines(text));
        }
        auto t2 = Clock::now();
        parse += t1 - t0;
        floor += t2 - t1;
        state.SetIterationTime(Seconds(t1 - t0));
    }
    state.counters["floor_us"] = Seconds(floor) * 1e6 / static_cast<double>(state.iterations());
    state.counters["ratio"] = Seconds(parse) / Seconds(floor);
}

void BM_ReadParseGetLast(benchmark::State& state) {
    Clock::duration get{};
    Clock::duration floor{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            std::string text = ReadWhole(Profile().Path());
            kivbase::CIniDocument doc =
                kivbase::CIniDocument::ParseOwned(std::move(text), Profile().Path());
            benchmark::DoNotOptimize(doc.Find(Profile().LastSection(), Profile().LastKey()));
        }
        auto t1 = Clock::now();
        {
            std::string text = ReadWhole(Profile().Path());
            benchmark::DoNotOptimize(SplitLines(text));
        }
        auto t2 = Clock::now();
        get += t1 - t0;
        floor += t2 - t1;
        state.SetIterationTime(Seconds(t1 - t0));
    }
    state.counters["floor_us"] = Seconds(floor) * 1e6 / static_cast<double>(state.iterations());
    state.counters["ratio"] = Seconds(get) / Seconds(floor);
}

void BM_Memory(benchmark::State& state) {
    const std::string text = ReadWhole(Profile().Path());
    const double size = static_cast<double>(Profile().Size());
    double parsed = 0;
    double heapParsed = 0;
    double indexed = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        kivbase::CIniDocument doc = kivbase::CIniDocument::Parse(text, Profile().Path());
        heapParsed = static_cast<double>(mallinfo2().uordblks - before);
        parsed = static_cast<double>(doc.MemoryUsed());
        for (const std::string& section : doc.SectionNames())
            benchmark::DoNotOptimize(doc.Find(section, "Option0"));
        indexed = static_cast<double>(doc.MemoryUsed());
    }
    state.counters["file_bytes"] = size;
    state.counters["parsed_x"] = parsed / size;
    state.counters["heap_parsed_x"] = heapParsed / size;
    state.counters["all_indexed_x"] = indexed / size;
}

} // namespace

BENCHMARK(BM_ReadSplit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadParse)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadParseGetLast)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memory)->Iterations(3)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

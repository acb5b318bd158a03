// The recipient list for lists of 1 KB to a full field (32767 bytes):
//  - Parse: ParseNetAlertList of the text;
//  - BuildJoin: BuildNetAlertEntries of its recipients and the join into the
//    32 KB field, as the alerts page does on OK.
// Both should be linear in the length: the "per_KB" counter (time per KB of
// list) should stay flat from 1 KB to 32 KB. The lists hold no MAPI login;
// CodePassword is the constant that one login entry adds to either (one read
// of the key file and the coding of a 12-character password).
#include "BenchFolders.h"

#include <NetAlertList.h>

#include <base/kivBase.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Recipients of every type in turn until the text is kb kilobytes (at most the field).
std::string ListOf(int kb) {
    const std::size_t size =
        std::min<std::size_t>(static_cast<std::size_t>(kb) * 1024, kNetAlertTextMax);
    const char* const forms[] = {"WINPOPUP:PC%d",
                                 "MAPI:user%d@example.com",
                                 "SMTP:ops%d@mail.example.com",
                                 "PRNT:office-%d",
                                 "ICQ:%d",
                                 "Messenger:m%d@example.com"};
    std::string text;
    for (int n = 0;; ++n) {
        char entry[64];
        std::snprintf(entry, sizeof entry, forms[n % 6], n);
        const std::size_t grown = text.size() + (text.empty() ? 0 : 1) + std::strlen(entry);
        if (grown > size)
            return text;
        if (!text.empty())
            text += ';';
        text += entry;
    }
}

void PerKb(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["per_KB"] = benchmark::Counter(static_cast<double>(bytes) / 1024.0,
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

void BM_Parse(benchmark::State& state) {
    const std::string text = ListOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SNetAlertList list = ParseNetAlertList(text.c_str());
        benchmark::DoNotOptimize(list);
    }
    PerKb(state, text.size());
}

void BM_BuildJoin(benchmark::State& state) {
    const std::string text = ListOf(static_cast<int>(state.range(0)));
    const SNetAlertList list = ParseNetAlertList(text.c_str());
    std::vector<char> field(32768);
    for (auto _ : state) {
        const std::vector<std::string> entries = BuildNetAlertEntries(list.recipients, "", "");
        benchmark::DoNotOptimize(JoinNetAlertEntries(entries, field.data(), field.size()));
    }
    PerKb(state, text.size());
}

void BM_CodePassword(benchmark::State& state) {
    char password[] = "s3cret passw";
    for (auto _ : state)
        benchmark::DoNotOptimize(basCodeStringPassword(password));
}

BENCHMARK(BM_Parse)->RangeMultiplier(2)->Range(1, 32);
BENCHMARK(BM_BuildJoin)->RangeMultiplier(2)->Range(1, 32);
BENCHMARK(BM_CodePassword);

} // namespace

int main(int argc, char** argv) {
    CBenchFolders folders("netalert");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

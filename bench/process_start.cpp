// The whole process: cfgp-host opening the dialog for caller flags 0x3 and
// pressing Cancel from a script, against a minimal Qt program that shows one
// dialog (bench_min_qt_dialog), both started, run and waited for as child
// processes in the same iteration, on the offscreen platform, over a private
// copy of the demo product folder. The counters give the floor (floor_ms) and
// the ratio of the sums; the time is cfgp-host's.
//
// Their instruction counts: bench/process_instructions.sh.
#include "RuntimeParent.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct CSetup {
    std::string script;
    std::string root;
    std::string runtime;
    CSetup() {
        root = fs::temp_directory_path().string() + "/cfgp-bench-process-XXXXXX";
        if (mkdtemp(root.data()) == nullptr)
            std::abort();
        fs::copy(CFGP_DEMO_DIR, root + "/product", fs::copy_options::recursive);
        fs::copy_file(std::string(CFGP_SOURCE_DIR) + "/demo/Tarvo.ini", root + "/product/Tarvo.ini",
                      fs::copy_options::overwrite_existing);
        runtime = BenchRuntimeParent() + "/cfgp-bench-runtime-XXXXXX";
        if (mkdtemp(runtime.data()) == nullptr)
            std::abort();
        fs::create_directories(root + "/config");
        script = root + "/cancel.txt";
        std::ofstream(script) << "wait 1034\ncancel\n";
        setenv("TARVO_HOME", (root + "/product").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    ~CSetup() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
        fs::remove_all(runtime, ignored);
    }
};

// Runs the program to its end with its output dropped; its wall time.
Clock::duration Run(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = Clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    const auto t1 = Clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return t1 - t0;
}

void BM_ProcessVsMinimalQt(benchmark::State& state) {
    static CSetup setup;
    const std::string host = CFGP_BIN_DIR "/cfgp-host";
    const std::string minimal = CFGP_BIN_DIR "/bench_min_qt_dialog";
    const std::vector<std::string> hostArgs{"--flags", "0x3", "--script", setup.script};
    Clock::duration plugin{}, floor{};
    for (auto _ : state) {
        const Clock::duration p = Run(host, hostArgs);
        const Clock::duration f = Run(minimal, {});
        plugin += p;
        floor += f;
        state.SetIterationTime(Seconds(p));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = Seconds(floor) * 1e3 / n;
    state.counters["ratio"] = Seconds(plugin) / Seconds(floor);
}
BENCHMARK(BM_ProcessVsMinimalQt)
    ->Name("process/cancel_script")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

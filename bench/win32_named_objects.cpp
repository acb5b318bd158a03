// Cost of the named kernel objects on their common paths: taking and giving
// back an uncontended lock semaphore, and the open-or-create of the settings
// object's constructor (init mutex, semaphore, close).
#include <win32/Sync.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// A private runtime folder for the run, so that nothing of a real session is
// touched.
class CPrivateRuntime {
public:
    CPrivateRuntime() {
        char pattern[] = "/tmp/win32-bench-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            m_folder = pattern;
            setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
        }
    }
    ~CPrivateRuntime() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

private:
    std::string m_folder;
};

void BM_NamedSemaphoreWaitRelease(benchmark::State& state) {
    CPrivateRuntime runtime;
    HANDLE sem = CreateSemaphoreA(nullptr, 1, 1, "Tarvo32@4: Semaphor to access data");
    for (auto _ : state) {
        benchmark::DoNotOptimize(WaitForSingleObject(sem, 1000));
        ReleaseSemaphore(sem, 1, nullptr);
    }
    CloseHandle(sem);
}
BENCHMARK(BM_NamedSemaphoreWaitRelease);

void BM_NamedMutexWaitRelease(benchmark::State& state) {
    CPrivateRuntime runtime;
    HANDLE mutex = CreateMutexA(nullptr, FALSE, "Tarvo32@4: Initialization mutex for CFGP");
    for (auto _ : state) {
        benchmark::DoNotOptimize(WaitForSingleObject(mutex, 15000));
        ReleaseMutex(mutex);
    }
    CloseHandle(mutex);
}
BENCHMARK(BM_NamedMutexWaitRelease);

void BM_OpenAccessLock(benchmark::State& state) {
    CPrivateRuntime runtime;
    // Another handle keeps the semaphore alive, as the product's other
    // processes would.
    HANDLE keep = CreateSemaphoreA(nullptr, 1, 1, "Tarvo32@4: Semaphor to access data");
    for (auto _ : state) {
        HANDLE init = CreateMutexA(nullptr, FALSE, "Tarvo32@4: Initialization mutex for CFGP");
        WaitForSingleObject(init, 15000);
        HANDLE sem =
            OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, "Tarvo32@4: Semaphor to access data");
        benchmark::DoNotOptimize(sem);
        ReleaseMutex(init);
        CloseHandle(init);
        CloseHandle(sem);
    }
    CloseHandle(keep);
}
BENCHMARK(BM_OpenAccessLock);

} // namespace

BENCHMARK_MAIN();

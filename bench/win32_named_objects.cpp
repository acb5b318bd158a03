// Cost of the named kernel objects on their common paths, each against the
// least a cross-process object over a file can cost, measured in the same
// iteration in the same runtime folder:
//  - an uncontended wait and release of the lock semaphore against one lock
//    and unlock of a byte of a file (the record lock the objects stand on);
//  - the settings object's open of the access lock (init mutex, wait,
//    semaphore, release, close of both) against one open and close of an
//    existing file.
// An iteration is a batch of 64 rounds of each, so that reading the clock does
// not count; the counters give one round (round_us), the floor of one round
// (floor_us) and the ratio of the sums.
#include "CallgrindPhase.h"

#include <win32/Sync.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSemaphoreName = "Tarvo32@4: Semaphor to access data";
constexpr const char* kMutexName = "Tarvo32@4: Initialization mutex for CFGP";
constexpr int kBatch = 64;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// A private runtime folder for the run, so that nothing of a real session is
// touched, with a plain file in it for the floors.
class CPrivateRuntime {
public:
    CPrivateRuntime() {
        std::string pattern =
            std::filesystem::temp_directory_path().string() + "/win32-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_folder = pattern;
        setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
        m_file = m_folder + "/plain";
        const int fd = open(m_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ftruncate(fd, 4096) != 0)
            std::abort();
        close(fd);
    }
    ~CPrivateRuntime() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    const std::string& File() const { return m_file; }

private:
    std::string m_folder;
    std::string m_file;
};

bool LockByte(int fd, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = 1;
    return fcntl(fd, type == F_UNLCK ? F_OFD_SETLK : F_OFD_SETLKW, &fl) == 0;
}

void BM_NamedSemaphoreWaitRelease(benchmark::State& state) {
    CPrivateRuntime runtime;
    HANDLE sem = CreateSemaphoreA(nullptr, 1, 1, kSemaphoreName);
    const int fd = open(runtime.File().c_str(), O_RDWR | O_CLOEXEC);
    Clock::duration semaphore{}, floor{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        CallgrindPhaseBegin();
        for (int i = 0; i < kBatch; ++i) {
            benchmark::DoNotOptimize(WaitForSingleObject(sem, 1000));
            ReleaseSemaphore(sem, 1, nullptr);
        }
        CallgrindPhaseEnd("semaphore_wait_release");
        const auto t1 = Clock::now();
        CallgrindPhaseBegin();
        for (int i = 0; i < kBatch; ++i) {
            benchmark::DoNotOptimize(LockByte(fd, F_WRLCK));
            LockByte(fd, F_UNLCK);
        }
        CallgrindPhaseEnd("floor_lock_unlock");
        const auto t2 = Clock::now();
        semaphore += t1 - t0;
        floor += t2 - t1;
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const double rounds = kBatch * static_cast<double>(state.iterations());
    state.counters["round_us"] = Seconds(semaphore) * 1e6 / rounds;
    state.counters["floor_us"] = Seconds(floor) * 1e6 / rounds;
    state.counters["ratio"] = Seconds(semaphore) / Seconds(floor);
    close(fd);
    CloseHandle(sem);
}
BENCHMARK(BM_NamedSemaphoreWaitRelease)->UseManualTime();

void BM_NamedMutexWaitRelease(benchmark::State& state) {
    CPrivateRuntime runtime;
    HANDLE mutex = CreateMutexA(nullptr, FALSE, kMutexName);
    for (auto _ : state) {
        benchmark::DoNotOptimize(WaitForSingleObject(mutex, 15000));
        ReleaseMutex(mutex);
    }
    CloseHandle(mutex);
}
BENCHMARK(BM_NamedMutexWaitRelease);

// The constructor's sequence of the settings object, with the semaphore kept
// open by another handle as the product's other processes keep it; nobody
// else has the init mutex open, as is usual.
void BM_OpenAccessLock(benchmark::State& state) {
    CPrivateRuntime runtime;
    HANDLE keep = CreateSemaphoreA(nullptr, 1, 1, kSemaphoreName);
    Clock::duration lock{}, floor{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        CallgrindPhaseBegin();
        for (int i = 0; i < kBatch; ++i) {
            HANDLE init = CreateMutexA(nullptr, FALSE, kMutexName);
            WaitForSingleObject(init, 15000);
            HANDLE sem = OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, kSemaphoreName);
            benchmark::DoNotOptimize(sem);
            ReleaseMutex(init);
            CloseHandle(init);
            CloseHandle(sem);
        }
        CallgrindPhaseEnd("open_access_lock");
        const auto t1 = Clock::now();
        CallgrindPhaseBegin();
        for (int i = 0; i < kBatch; ++i) {
            const int fd = open(runtime.File().c_str(), O_RDWR | O_CLOEXEC);
            benchmark::DoNotOptimize(fd);
            close(fd);
        }
        CallgrindPhaseEnd("floor_open_close");
        const auto t2 = Clock::now();
        lock += t1 - t0;
        floor += t2 - t1;
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const double rounds = kBatch * static_cast<double>(state.iterations());
    state.counters["round_us"] = Seconds(lock) * 1e6 / rounds;
    state.counters["floor_us"] = Seconds(floor) * 1e6 / rounds;
    state.counters["ratio"] = Seconds(lock) / Seconds(floor);
    CloseHandle(keep);
}
BENCHMARK(BM_OpenAccessLock)->UseManualTime();

// The same in a process that is alone with the lock, as a front end without
// the product's other processes: the settings object's constructor makes
// both objects and its destructor's close removes them again.
void BM_OpenAccessLockAlone(benchmark::State& state) {
    CPrivateRuntime runtime;
    Clock::duration lock{}, floor{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        CallgrindPhaseBegin();
        for (int i = 0; i < kBatch; ++i) {
            HANDLE init = CreateMutexA(nullptr, FALSE, kMutexName);
            WaitForSingleObject(init, 15000);
            HANDLE sem = OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, kSemaphoreName);
            if (sem == nullptr)
                sem = CreateSemaphoreA(nullptr, 1, 1, kSemaphoreName);
            ReleaseMutex(init);
            CloseHandle(init);
            CloseHandle(sem);
        }
        CallgrindPhaseEnd("open_access_lock_alone");
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            const int fd = open(runtime.File().c_str(), O_RDWR | O_CLOEXEC);
            benchmark::DoNotOptimize(fd);
            close(fd);
        }
        const auto t2 = Clock::now();
        lock += t1 - t0;
        floor += t2 - t1;
        state.SetIterationTime(Seconds(t1 - t0));
    }
    const double rounds = kBatch * static_cast<double>(state.iterations());
    state.counters["round_us"] = Seconds(lock) * 1e6 / rounds;
    state.counters["floor_us"] = Seconds(floor) * 1e6 / rounds;
    state.counters["ratio"] = Seconds(lock) / Seconds(floor);
}
BENCHMARK(BM_OpenAccessLockAlone)->UseManualTime();

} // namespace

BENCHMARK_MAIN();

// Objects private to the process: unnamed mutexes and semaphores, the
// critical section, handles and the clock.
#include <win32/Sync.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;
// Whole milliseconds, cut off and not rounded: 99.9 ms gives 99.
long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// A thread that waits for an object, and the proof that it is asleep in that
// wait before the object is released: a release that comes first finds no
// waiter to wake, and the test would pass with a broken wake-up. The waiter's
// own time-out is far beyond the time it is given to wake, so one that only
// gets the object when its time-out ends fails too.
class CBlockedWaiter {
public:
    static constexpr DWORD kWaiterTimeOutMs = 30000;
    // Bounds Blocked and WokenWith separately. Even if both use it up, that is 20 seconds, still
    // short of the waiter's own 30.
    static constexpr auto kWakeTime = std::chrono::seconds(10);

    // then runs on the waiter's thread after the wait, with its result.
    CBlockedWaiter(HANDLE object, void (*then)(HANDLE, DWORD) = nullptr) {
        // The promises move into the thread and the futures stay here. The lambda is mutable
        // because setting a value changes the promise it holds.
        std::promise<pid_t> tid;
        m_tid = tid.get_future();
        std::promise<DWORD> result;
        m_result = result.get_future();
        m_thread =
            std::thread([object, then, tid = std::move(tid), result = std::move(result)]() mutable {
                // The kernel's thread id, since that is what names the folders under
                // /proc/self/task. It is set before the wait, or Blocked would have nothing to
                // look up while the thread sleeps.
                tid.set_value(static_cast<pid_t>(::syscall(SYS_gettid)));
                const DWORD r = WaitForSingleObject(object, kWaiterTimeOutMs);
                // Runs on the thread that did the waiting, as only the owner can release a mutex,
                // and before the result is set: once WokenWith has the result, then has finished.
                if (then != nullptr)
                    then(object, r);
                result.set_value(r);
            });
    }
    // Joins until the wait is over, which can take the full time-out if nothing woke the thread.
    // The handle must stay open until then, so the tests end the waiter's scope before they close
    // it.
    ~CBlockedWaiter() { m_thread.join(); }

    // Waits until the thread sleeps in the kernel in a futex wait (the
    // object's condition variable), as /proc shows it.
    ::testing::AssertionResult Blocked() {
        // A future gives its value once, so Blocked can be called only once per waiter. get() also
        // waits until the thread has told its id.
        const std::string task = "/proc/self/task/" + std::to_string(m_tid.get());
        const auto end = Clock::now() + kWakeTime;
        std::string stat, call;
        while (Clock::now() < end) {
            // Opened anew on each pass to get the present state and not an earlier one.
            std::ifstream statFile(task + "/stat");
            std::getline(statFile, stat);
            std::ifstream callFile(task + "/syscall");
            std::getline(callFile, call);
            // The thread's name stands in parentheses and may itself contain one, so the last one
            // is searched. The state letter follows it: "17 (a) b) S 1" is asleep.
            const auto paren = stat.rfind(')');
            const bool sleeping = paren != std::string::npos && stat.compare(paren, 3, ") S") == 0;
            // The line begins with the number of the system call. The space after it keeps 20 from
            // matching 202, and a thread asleep in some other call does not count.
            if (sleeping && call.rfind(std::to_string(SYS_futex) + " ", 0) == 0)
                return ::testing::AssertionSuccess();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return ::testing::AssertionFailure() << "the waiter never blocked; last state \"" << stat
                                             << "\", call \"" << call << "\"";
    }

    // The waiter's result once the release has woken it.
    ::testing::AssertionResult WokenWith(DWORD expected) {
        if (m_result.wait_for(kWakeTime) != std::future_status::ready)
            return ::testing::AssertionFailure()
                   << "the release did not wake the waiter (it still waits for its own "
                   << kWaiterTimeOutMs << " ms time-out)";
        const DWORD got = m_result.get();
        if (got != expected)
            return ::testing::AssertionFailure() << "the waiter got " << got;
        return ::testing::AssertionSuccess();
    }

private:
    std::future<pid_t> m_tid;
    std::future<DWORD> m_result;
    std::thread m_thread;
};
} // namespace

// Follows the owner's count from 1 to 2 and back to 0, with another thread trying the mutex along
// the way. Each of these threads is joined at once, so its results can be read right after.
TEST(LocalSync, MutexIsRecursiveAndExclusivePerThread) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); // recursion: owned twice now

    // Both start with the opposite of what is expected, so a value that is never set fails the
    // test.
    DWORD otherWait = 0;
    BOOL otherRelease = TRUE;
    std::thread([&] {
        otherWait = WaitForSingleObject(mutex, 20);
        otherRelease = ReleaseMutex(mutex);
        // Read inside the thread, as the last error belongs to the thread that made the call.
        EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    }).join();
    EXPECT_EQ(otherWait, WAIT_TIMEOUT);
    EXPECT_FALSE(otherRelease);

    EXPECT_TRUE(ReleaseMutex(mutex));
    std::thread([&] { otherWait = WaitForSingleObject(mutex, 0); }).join();
    EXPECT_EQ(otherWait, WAIT_TIMEOUT) << "still owned once";

    EXPECT_TRUE(ReleaseMutex(mutex));
    // The two releases before have used up both ownerships, so a third is refused.
    EXPECT_FALSE(ReleaseMutex(mutex));
    std::thread([&] {
        otherWait = WaitForSingleObject(mutex, 0);
        // Released before the thread ends, which would otherwise leave the mutex abandoned.
        ReleaseMutex(mutex);
    }).join();
    EXPECT_EQ(otherWait, WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(mutex));
}

TEST(LocalSync, WaiterGetsMutexWhenReleased) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
    {
        // The waiter becomes the owner, so it must release the mutex itself.
        CBlockedWaiter waiter(mutex, [](HANDLE m, DWORD) { ReleaseMutex(m); });
        ASSERT_TRUE(waiter.Blocked());
        EXPECT_TRUE(ReleaseMutex(mutex));
        EXPECT_TRUE(waiter.WokenWith(WAIT_OBJECT_0));
    }
    CloseHandle(mutex);
}

TEST(LocalSync, SemaphoreCountsAndMaximum) {
    // Refused are an initial count above the maximum, a maximum of zero and a negative initial
    // count.
    EXPECT_EQ(CreateSemaphoreA(nullptr, 2, 1, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CreateSemaphoreA(nullptr, 0, 0, nullptr), nullptr);
    EXPECT_EQ(CreateSemaphoreA(nullptr, -1, 1, nullptr), nullptr);

    // Two of three: two waits bring the count to 0 and the third times out. Releasing 3 then fills
    // it to the maximum, so one more is too many.
    HANDLE sem = CreateSemaphoreA(nullptr, 2, 3, nullptr);
    ASSERT_NE(sem, nullptr);
    EXPECT_EQ(WaitForSingleObject(sem, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(sem, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(sem, 0), WAIT_TIMEOUT);
    LONG previous = -1;
    EXPECT_TRUE(ReleaseSemaphore(sem, 3, &previous));
    EXPECT_EQ(previous, 0);
    EXPECT_FALSE(ReleaseSemaphore(sem, 1, &previous));
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
    // Releasing zero is an error and not a call without effect.
    EXPECT_FALSE(ReleaseSemaphore(sem, 0, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    CloseHandle(sem);
}

TEST(LocalSync, SemaphoreReleaseWakesWaiterOfOtherThread) {
    HANDLE sem = CreateSemaphoreA(nullptr, 0, 1, nullptr);
    {
        CBlockedWaiter waiter(sem);
        ASSERT_TRUE(waiter.Blocked());
        EXPECT_TRUE(ReleaseSemaphore(sem, 1, nullptr));
        EXPECT_TRUE(waiter.WokenWith(WAIT_OBJECT_0));
    }
    EXPECT_EQ(WaitForSingleObject(sem, 0), WAIT_TIMEOUT) << "the waiter took the count";
    CloseHandle(sem);
}

TEST(LocalSync, TimeOutWaitsItsTime) {
    HANDLE sem = CreateSemaphoreA(nullptr, 0, 1, nullptr);
    const auto start = Clock::now();
    EXPECT_EQ(WaitForSingleObject(sem, 100), WAIT_TIMEOUT);
    // One millisecond less than asked for, as MsSince cuts off the fraction.
    EXPECT_GE(MsSince(start), 99);
    CloseHandle(sem);
}

TEST(LocalSync, HandlesAreCheckedAndClosedOnce) {
    HANDLE sem = CreateSemaphoreA(nullptr, 1, 1, nullptr);
    EXPECT_TRUE(CloseHandle(sem));
    EXPECT_FALSE(CloseHandle(sem));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // A closed handle makes the wait fail at once, which is neither a time-out nor success.
    EXPECT_EQ(WaitForSingleObject(sem, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(CloseHandle(nullptr));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));

    // A mutex handle is not a semaphore handle and the other way round.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    EXPECT_FALSE(ReleaseSemaphore(mutex, 1, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    HANDLE sem2 = CreateSemaphoreA(nullptr, 0, 1, nullptr);
    EXPECT_FALSE(ReleaseMutex(sem2));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(mutex);
    CloseHandle(sem2);
}

TEST(LocalSync, CriticalSectionIsRecursiveAndExcludesOthers) {
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    EnterCriticalSection(&cs);
    int counter = 0;
    // This thread cannot enter until the main thread has left as often as it entered, twice.
    std::thread other([&] {
        EnterCriticalSection(&cs);
        counter += 10;
        LeaveCriticalSection(&cs);
    });
    counter = 1;
    LeaveCriticalSection(&cs);
    // Gives the other thread time to get in, should one leave be enough to open the section;
    // counter would then be 11 already.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(counter, 1) << "still entered once";
    LeaveCriticalSection(&cs);
    other.join();
    EXPECT_EQ(counter, 11);
    DeleteCriticalSection(&cs);
    // Deleting the section also resets its pointer.
    EXPECT_EQ(cs.impl, nullptr);
}

TEST(LocalSync, TickCountAndSleep) {
    const DWORD before = GetTickCount();
    Sleep(20);
    // The unsigned difference holds even when the count wraps: from 0xFFFFFFF6 to 10 is 20. One
    // millisecond is allowed for rounding.
    EXPECT_GE(GetTickCount() - before, 19u);
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
    DWORD otherThread = 0;
    std::thread([&] { otherThread = GetCurrentThreadId(); }).join();
    EXPECT_NE(otherThread, GetCurrentThreadId());
    EXPECT_NE(otherThread, 0u);
}

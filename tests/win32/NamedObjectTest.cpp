// Named mutexes and semaphores between real processes.
#include "Win32Fixture.h"

#include <HolderProcess.h>

#include <win32/Sync.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
// Whole milliseconds, with fractions cut off. The steady clock keeps a change of the system time
// out of the measured waits.
long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}
} // namespace

// Plays this process against helper processes that open, hold or take a named object and report
// the outcome as a greeting. Checking the greeting first makes sure that the helper has reached
// its state before this side acts on the same name. The helpers then release, exit or are killed,
// and the tests check what happens to the count, the ownership and the name.
class NamedObject : public CWin32Fixture {};

TEST_F(NamedObject, OpenFindsOnlyWhatAProcessHasOpen) {
    const std::string name = "Tarvo32@4: Semaphor to access data";
    EXPECT_EQ(OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    CHolderProcess other(WIN32_OBJECT_HOLDER, {"open-semaphore", name});
    ASSERT_EQ(other.Greeting(), "created");
    // Opening works now only because the helper is still running and keeps the object alive.
    HANDLE opened = OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, name.c_str());
    ASSERT_NE(opened, nullptr);
    HANDLE created = CreateSemaphoreA(nullptr, 1, 1, name.c_str());
    ASSERT_NE(created, nullptr);
    // Creating under a name in use also returns a handle, so the last error is the only sign that
    // the object was already there. It must be read before another call replaces it.
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);

    // Both handles are the other process's one semaphore with its one count.
    EXPECT_EQ(WaitForSingleObject(opened, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(created, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseSemaphore(created, 1, nullptr));
    CloseHandle(opened);
    CloseHandle(created);
}

TEST_F(NamedObject, WaitTimesOutWhileAnotherProcessHoldsTheCount) {
    const std::string name = UniqueName("lock");
    CHolderProcess holder(WIN32_OBJECT_HOLDER, {"hold-semaphore", name});
    ASSERT_EQ(holder.Greeting(), "held");
    HANDLE sem = OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, name.c_str());
    ASSERT_NE(sem, nullptr);

    // The clock starts before the wait and is read right after it, so the checks themselves are
    // not measured.
    const auto start = Clock::now();
    EXPECT_EQ(WaitForSingleObject(sem, 1000), WAIT_TIMEOUT);
    const long long waited = MsSince(start);
    // The lower limit leaves 5 ms for rounding, and the upper one is wide enough for a busy
    // machine.
    EXPECT_GE(waited, 995);
    EXPECT_LT(waited, 10000);

    // Given back by its holder, the count is there for us at once.
    EXPECT_EQ(holder.Send("release"), "released");
    EXPECT_EQ(WaitForSingleObject(sem, 1000), WAIT_OBJECT_0);
    CloseHandle(sem);
}

TEST_F(NamedObject, ReleaseLeavesTheCountAtOne) {
    const std::string name = UniqueName("lock");
    CHolderProcess other(WIN32_OBJECT_HOLDER, {"open-semaphore", name});
    HANDLE sem = CreateSemaphoreA(nullptr, 1, 1, name.c_str());
    ASSERT_NE(sem, nullptr);
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(WaitForSingleObject(sem, 0), WAIT_OBJECT_0);
        LONG previous = -1;
        ASSERT_TRUE(ReleaseSemaphore(sem, 1, &previous));
        // The previous value is the count before the release: the wait took it from 1 to 0, so
        // every round must report 0.
        EXPECT_EQ(previous, 0);
    }
    // The count is back at 1, and 1 + 1 would pass the maximum. A refused release must leave the
    // count as it was, which the taker below confirms.
    EXPECT_FALSE(ReleaseSemaphore(sem, 1, nullptr)) << "the maximum is 1";
    EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
    // The other process sees the one count too.
    CHolderProcess taker(WIN32_OBJECT_HOLDER, {"take-semaphore", name});
    EXPECT_EQ(taker.Greeting(), "got");
    CloseHandle(sem);
}

// Win32 itself does not restore a semaphore's count when a process dies. Here it is restored, so a
// killed holder cannot block the others for good.
TEST_F(NamedObject, CountOfAKilledHolderIsGivenBack) {
    const std::string name = UniqueName("lock");
    HANDLE sem = CreateSemaphoreA(nullptr, 1, 1, name.c_str());
    ASSERT_NE(sem, nullptr);
    CHolderProcess holder(WIN32_OBJECT_HOLDER, {"hold-semaphore", name});
    ASSERT_EQ(holder.Greeting(), "held");
    // Shows that the helper really has the count; otherwise the successful wait after the kill
    // would prove nothing.
    EXPECT_EQ(WaitForSingleObject(sem, 0), WAIT_TIMEOUT);

    holder.Kill();
    EXPECT_EQ(WaitForSingleObject(sem, 1000), WAIT_OBJECT_0);
    LONG previous = -1;
    EXPECT_TRUE(ReleaseSemaphore(sem, 1, &previous));
    EXPECT_EQ(previous, 0) << "given back once, never above the maximum";
    EXPECT_FALSE(ReleaseSemaphore(sem, 1, nullptr));
    CloseHandle(sem);
}

TEST_F(NamedObject, WaiterGetsTheCountWhenTheHolderDies) {
    const std::string name = UniqueName("lock");
    HANDLE sem = CreateSemaphoreA(nullptr, 1, 1, name.c_str());
    CHolderProcess holder(WIN32_OBJECT_HOLDER, {"hold-semaphore", name});
    ASSERT_EQ(holder.Greeting(), "held");
    // Nothing makes the kill wait until this thread is blocked, so the holder may die before or
    // during the wait. Both orders must end with the count taken.
    auto wait = std::async(std::launch::async, [&] { return WaitForSingleObject(sem, 10000); });
    holder.Kill();
    // The result is collected before the handle is closed, because the other thread still uses it
    // until then.
    EXPECT_EQ(wait.get(), WAIT_OBJECT_0);
    CloseHandle(sem);
}

TEST_F(NamedObject, MutexExcludesOtherProcessesAndPassesOn) {
    const std::string name = UniqueName("mutex");
    CHolderProcess holder(WIN32_OBJECT_HOLDER, {"hold-mutex", name});
    ASSERT_EQ(holder.Greeting(), "held");
    // FALSE asks for no ownership, so this only opens the mutex that the helper holds.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(WaitForSingleObject(mutex, 50), WAIT_TIMEOUT);
    EXPECT_EQ(holder.Send("release"), "released");
    EXPECT_EQ(WaitForSingleObject(mutex, 1000), WAIT_OBJECT_0) << "released, not abandoned";
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
}

TEST_F(NamedObject, MutexOfADeadHolderIsAbandonedToTheNextWaiter) {
    const std::string name = "Tarvo32@4: Initialization mutex for CFGP";
    CHolderProcess holder(WIN32_OBJECT_HOLDER, {"hold-mutex", name});
    ASSERT_EQ(holder.Greeting(), "held");
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    ASSERT_NE(mutex, nullptr);
    // A mutex belongs to the thread that waited for it, so the release has to happen in this same
    // thread. The result is kept first and returned afterwards.
    auto wait = std::async(std::launch::async, [&] {
        const DWORD result = WaitForSingleObject(mutex, 10000);
        ReleaseMutex(mutex);
        return result;
    });
    holder.Kill();
    // An abandoned mutex is still acquired; the value only warns that the last owner died without
    // releasing it. That is why the thread above has to release it in this case too.
    EXPECT_EQ(wait.get(), WAIT_ABANDONED);
    // Released properly, the next owner finds nothing amiss.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    // A new process can take the mutex as well, so the release reached the shared state and not
    // just this process.
    CHolderProcess next(WIN32_OBJECT_HOLDER, {"hold-mutex", name});
    EXPECT_EQ(next.Greeting(), "held");
    CloseHandle(mutex);
}

TEST_F(NamedObject, ObjectOfEndedProcessesStartsFresh) {
    const std::string name = UniqueName("fresh");
    {
        CHolderProcess holder(WIN32_OBJECT_HOLDER, {"hold-semaphore", name});
        ASSERT_EQ(holder.Greeting(), "held");
        // The helper leaves in the regular way here, still holding the count; the blocks below
        // kill it instead.
        EXPECT_EQ(holder.Send("exit"), "bye");
    }
    EXPECT_EQ(OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // Killed, its file is left behind; the object is gone all the same.
    {
        CHolderProcess holder(WIN32_OBJECT_HOLDER, {"hold-semaphore", name});
        ASSERT_EQ(holder.Greeting(), "held");
        holder.Kill();
    }
    EXPECT_EQ(OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    {
        CHolderProcess holder(WIN32_OBJECT_HOLDER, {"hold-semaphore", name});
        ASSERT_EQ(holder.Greeting(), "held");
        holder.Kill();
    }
    // Creates over what a killed holder left, with other numbers. A count of 0 makes the wait
    // below time out.
    HANDLE sem = CreateSemaphoreA(nullptr, 0, 2, name.c_str());
    ASSERT_NE(sem, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "created, not opened";
    EXPECT_EQ(WaitForSingleObject(sem, 0), WAIT_TIMEOUT) << "our initial count, not the old one";
    LONG previous = -1;
    // Adding 2 at once to a count of 0 fits only because the maximum is the 2 asked for here.
    EXPECT_TRUE(ReleaseSemaphore(sem, 2, &previous));
    EXPECT_EQ(previous, 0);
    CloseHandle(sem);

    // Closing the last handle in this process ends it too.
    EXPECT_EQ(OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, name.c_str()), nullptr);
}

// Eight processes race to create and take one semaphore. If two of them each made an object of
// their own, both would report "got".
TEST_F(NamedObject, ProcessesStartingTogetherShareOneSemaphore) {
    const std::string name = UniqueName("race");
    std::vector<std::unique_ptr<CHolderProcess>> racers;
    for (int i = 0; i < 8; ++i) {
        // With false the greeting is left for ReadGreeting below, so all eight are started before
        // the first answer is awaited.
        racers.push_back(std::make_unique<CHolderProcess>(
            WIN32_OBJECT_HOLDER, std::vector<std::string>{"take-semaphore", name}, false));
    }
    int got = 0;
    // The vector keeps every helper until the counting is done; one that ended early would give
    // the count back and a second racer could get it.
    for (const auto& racer : racers) {
        racer->ReadGreeting();
        got += racer->Greeting() == "got" ? 1 : 0;
        EXPECT_TRUE(racer->Greeting() == "got" || racer->Greeting() == "busy") << racer->Greeting();
    }
    EXPECT_EQ(got, 1);
}

TEST_F(NamedObject, HandlesOfOneProcessShareTheObject) {
    const std::string name = UniqueName("shared");
    HANDLE a = CreateSemaphoreA(nullptr, 1, 1, name.c_str());
    HANDLE b = CreateSemaphoreA(nullptr, 1, 1, name.c_str());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The handles differ, yet both lead to one object with one count.
    EXPECT_NE(a, b);
    EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_TIMEOUT);
    // Given back through the other handle of the same process.
    EXPECT_TRUE(ReleaseSemaphore(b, 1, nullptr));
    // Closing one handle must neither end the object nor change its count while the other is open.
    CloseHandle(a);
    EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_OBJECT_0);
    CloseHandle(b);
}

TEST_F(NamedObject, NamedMutexIsRecursiveInOneThread) {
    const std::string name = UniqueName("mutex");
    // TRUE makes this thread the owner from the start. The wait raises the ownership to 2 and the
    // first release lowers it to 1, so the helper still times out; only the second release frees
    // the mutex.
    HANDLE mutex = CreateMutexA(nullptr, TRUE, name.c_str());
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    {
        CHolderProcess other(WIN32_OBJECT_HOLDER, {"hold-mutex", name, "50"});
        EXPECT_EQ(other.Greeting(), "timeout") << "still owned once";
    }
    EXPECT_TRUE(ReleaseMutex(mutex));
    CHolderProcess other(WIN32_OBJECT_HOLDER, {"hold-mutex", name});
    EXPECT_EQ(other.Greeting(), "held");
    CloseHandle(mutex);
}

// Semaphores and mutexes share one set of names, so a name in use by one kind is refused for the
// other, in this process and in others.
TEST_F(NamedObject, NameBelongsToOneKind) {
    const std::string name = UniqueName("kind");
    HANDLE sem = CreateSemaphoreA(nullptr, 1, 1, name.c_str());
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CHolderProcess other(WIN32_OBJECT_HOLDER, {"hold-mutex", name});
    // 6 is the value of ERROR_INVALID_HANDLE, the same error as in this process.
    EXPECT_EQ(other.Greeting(), "error 6");
    CloseHandle(sem);
    // Once the semaphore is closed the name is free again; the helper's failed attempt has left no
    // mutex behind.
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// Four threads take 100 turns each, every one through its own handle. The lock has to exclude
// threads of one process as well as other processes.
TEST_F(NamedObject, ThreadsOfOneProcessTakeTurnsOnANamedLock) {
    const std::string name = UniqueName("turns");
    HANDLE sem = CreateSemaphoreA(nullptr, 1, 1, name.c_str());
    // Keeps it shared with a second process.
    CHolderProcess other(WIN32_OBJECT_HOLDER, {"open-semaphore", name});
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            HANDLE own = OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, name.c_str());
            for (int i = 0; i < 100; ++i) {
                // A failed assertion here returns from the lambda, so it ends this thread only and
                // not the test.
                ASSERT_EQ(WaitForSingleObject(own, 10000), WAIT_OBJECT_0);
                // fetch_add returns the value before the addition, so anything but 0 means that
                // another thread is inside at the same time.
                if (inside.fetch_add(1) != 0) {
                    ++overlaps;
                }
                inside.fetch_sub(1);
                ASSERT_TRUE(ReleaseSemaphore(own, 1, nullptr));
            }
            CloseHandle(own);
        });
    }
    for (auto& thread : threads) {
        // All threads must be done before the overlaps are read, and before the locals they use by
        // reference go away.
        thread.join();
    }
    EXPECT_EQ(overlaps.load(), 0);
    LONG previous = -1;
    EXPECT_FALSE(ReleaseSemaphore(sem, 1, &previous)) << "the one count is back, no more";
    CloseHandle(sem);
}

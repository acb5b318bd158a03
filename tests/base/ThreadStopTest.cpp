// Stopping a worker thread: it is waited for and its handle closed, and a
// cancellable wait it is in (or starts later) is cancelled first, so a worker
// that waits for the stopping thread ends instead of deadlocking.
#include <base/kivBase.h>
#include <win32/Thread.h>
#include <win32/ThreadCancel.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// What a worker waits for: a flag that only a cancellation sets here, as the
// answer of a UI thread that is busy stopping the worker never comes.
struct SWorker {
    std::mutex lock;
    std::condition_variable changed;
    bool inWait = false;
    bool released = false;
    int waits = 0;     // how many waits to go through
    int cancelled = 0; // how many of them were cancelled
    DWORD beginResults[2] = {1, 1};
};

DWORD CancellableWorker(LPVOID parameter) {
    auto* w = static_cast<SWorker*>(parameter);
    for (int i = 0; i < w->waits; ++i) {
        auto flag = std::make_shared<std::atomic<bool>>(false);
        const UINT_PTR cookie = Win32BeginCancellableWait([w, flag] {
            flag->store(true);
            std::lock_guard<std::mutex> g(w->lock);
            w->changed.notify_all();
        });
        w->beginResults[i] = cookie == 0 ? 0 : 1;
        std::unique_lock<std::mutex> g(w->lock);
        w->inWait = true;
        w->changed.notify_all();
        w->changed.wait(g, [&] { return flag->load() || w->released; });
        if (flag->load())
            ++w->cancelled;
        g.unlock();
        Win32EndCancellableWait(cookie);
    }
    return 7;
}

DWORD QuickWorker(LPVOID parameter) {
    static_cast<std::atomic<int>*>(parameter)->store(1);
    return 3;
}

TEST(ThreadStop, WaitsForTheThreadAndClosesItsHandle) {
    std::atomic<int> ran{0};
    HANDLE h = CreateThread(nullptr, 0, QuickWorker, &ran, 0, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(basStopThread(h), 0u);
    EXPECT_EQ(ran.load(), 1);
    DWORD code = 0;
    EXPECT_FALSE(GetExitCodeThread(h, &code)) << "the handle is closed";
    EXPECT_EQ(basStopThread(h), ERROR_INVALID_HANDLE);
    EXPECT_EQ(basStopThread(nullptr), ERROR_INVALID_HANDLE);
}

TEST(ThreadStop, CancelsTheWaitTheWorkerIsInAndTheOnesItStartsAfterwards) {
    SWorker w;
    w.waits = 2;
    HANDLE h = CreateThread(nullptr, 0, CancellableWorker, &w, 0, nullptr);
    ASSERT_NE(h, nullptr);
    {
        std::unique_lock<std::mutex> g(w.lock);
        w.changed.wait(g, [&] { return w.inWait; });
    }
    // Without the cancellation this would wait for ever: nobody releases the worker.
    EXPECT_EQ(basStopThread(h), 0u);
    EXPECT_EQ(w.cancelled, 2);
    EXPECT_EQ(w.beginResults[0], 1u) << "the first wait was registered";
    EXPECT_EQ(w.beginResults[1], 0u) << "the second was cancelled as it began";
}

TEST(ThreadStop, ACancellationEndsWithItsThread) {
    // A thread that was cancelled and ended leaves nothing behind for the
    // next thread that happens to get the same thread ID, nor for this one.
    for (int round = 0; round < 3; ++round) {
        SWorker w;
        w.waits = 1;
        HANDLE h = CreateThread(nullptr, 0, CancellableWorker, &w, 0, nullptr);
        ASSERT_NE(h, nullptr);
        {
            std::unique_lock<std::mutex> g(w.lock);
            w.changed.wait(g, [&] { return w.inWait; });
        }
        ASSERT_EQ(basStopThread(h), 0u);
        ASSERT_EQ(w.cancelled, 1);
    }
    bool called = false;
    const UINT_PTR cookie = Win32BeginCancellableWait([&] { called = true; });
    EXPECT_NE(cookie, 0u) << "the test's own thread was never cancelled";
    Win32EndCancellableWait(cookie);
    EXPECT_FALSE(called);
}

TEST(ThreadStop, AWaitThatEndedIsNotCancelled) {
    SWorker w;
    w.waits = 1;
    HANDLE h = CreateThread(nullptr, 0, CancellableWorker, &w, 0, nullptr);
    ASSERT_NE(h, nullptr);
    {
        std::unique_lock<std::mutex> g(w.lock);
        w.changed.wait(g, [&] { return w.inWait; });
        w.released = true;
        w.changed.notify_all();
    }
    ASSERT_EQ(WaitForSingleObject(h, INFINITE), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(h, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(basStopThread(h), 0u);
    EXPECT_EQ(w.cancelled, 0);
}

} // namespace

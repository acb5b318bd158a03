/*
 * Exercises thread creation, exit codes, suspended starts and handle errors. Semaphores, not
 * timing, decide when a worker may finish or show that it has done its work. The workers get a
 * pointer to a struct on the test's stack, so a test has to wait for its worker before that struct
 * goes away.
 */
#include <win32/Thread.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

struct SGate {
    // The count starts at 0, so the worker blocks until the test releases it once.
    HANDLE go = CreateSemaphoreA(nullptr, 0, 1, nullptr);
    std::atomic<bool> ran{false};
    // Not atomic: the test reads it only after waiting for the thread to end.
    DWORD threadId = 0;
    ~SGate() { CloseHandle(go); }
};

DWORD GatedWorker(LPVOID parameter) {
    auto* gate = static_cast<SGate*>(parameter);
    gate->threadId = GetCurrentThreadId();
    gate->ran = true;
    WaitForSingleObject(gate->go, INFINITE);
    return 7;
}

} // namespace

TEST(Thread, ExitCodeIsStillActiveUntilTheThreadEnds) {
    SGate gate;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, GatedWorker, &gate, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    // The worker is still held at the gate, so this short wait has to time out.
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);

    ReleaseSemaphore(gate.go, 1, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(gate.threadId, id);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "stays signalled";
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_FALSE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(Thread, SuspendedThreadRunsOnlyWhenResumed) {
    SGate gate;
    HANDLE thread = CreateThread(nullptr, 0, GatedWorker, &gate, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    EXPECT_FALSE(gate.ran.load());
    // Opened before the resume: the count of 1 is kept, and the worker then passes the gate
    // without blocking.
    ReleaseSemaphore(gate.go, 1, nullptr);
    // The result is the suspend count before the call, 1 here and 0 for the finished thread below.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    EXPECT_TRUE(gate.ran.load());
    EXPECT_EQ(ResumeThread(thread), 0u);
    CloseHandle(thread);
}

TEST(Thread, HandleClosedWhileRunningDoesNotStopTheThread) {
    struct SDone {
        HANDLE done = CreateSemaphoreA(nullptr, 0, 1, nullptr);
        std::atomic<int> value{0};
    } state;
    auto finisher = [](LPVOID parameter) -> DWORD {
        auto* s = static_cast<SDone*>(parameter);
        s->value = 5;
        ReleaseSemaphore(s->done, 1, nullptr);
        return 0;
    };
    HANDLE thread = CreateThread(nullptr, 0, finisher, &state, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    // With the thread handle closed, this semaphore is the one sign that the worker has stored its
    // value.
    EXPECT_EQ(WaitForSingleObject(state.done, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(state.value.load(), 5);
    CloseHandle(state.done);
}

TEST(Thread, BadArguments) {
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // A live handle of the wrong kind must be refused like an invalid one.
    HANDLE sem = CreateSemaphoreA(nullptr, 0, 1, nullptr);
    EXPECT_EQ(ResumeThread(sem), static_cast<DWORD>(-1));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    CloseHandle(sem);
}

// A wait on a named semaphore that runs out of memory leaves the semaphore
// usable by every process: its shared guard is not left locked and no count
// is lost, whichever allocation of the wait fails (a wait that allocates
// nothing passes at once).
//
// This executable replaces the global allocation functions
// (FailingAllocator.h); only the thread that arms a failure is counted.
#include "FailingAllocator.h"
#include "Win32Fixture.h"

#include <HolderProcess.h>

#include <win32/Sync.h>

#include <new>

namespace {

class SemaphoreMemory : public CWin32Fixture {};

TEST_F(SemaphoreMemory, AWaitThatRunsOutOfMemoryLeavesTheSemaphoreToOthers) {
    const std::string name = UniqueName("lock");
    HANDLE sem = CreateSemaphoreA(nullptr, 1, 1, name.c_str());
    ASSERT_NE(sem, nullptr);
    int nFailures = 0;
    for (long n = 0; n < 100; ++n) {
        SCOPED_TRACE(n);
        t_nAllowed = n;
        DWORD dwResult = WAIT_FAILED;
        bool bThrew = false;
        try {
            dwResult = WaitForSingleObject(sem, 0);
        } catch (const std::bad_alloc&) {
            bThrew = true;
        }
        const bool bFailed = t_nAllowed < 0;
        t_nAllowed = -1;
        if (!bFailed) {
            EXPECT_EQ(dwResult, WAIT_OBJECT_0);
            break;
        }
        ++nFailures;
        EXPECT_TRUE(bThrew);
        // Another process finds the count there and takes it at once.
        CHolderProcess taker(WIN32_OBJECT_HOLDER, {"take-semaphore", name});
        EXPECT_EQ(taker.Greeting(), "got");
        taker.Send("release");
    }
    // A wait of the mapped semaphore allocates nothing at all, so no
    // failure happens (nFailures stays 0); should it ever allocate, each
    // failure above must leave the count to the others.
    (void)nFailures;
    EXPECT_TRUE(ReleaseSemaphore(sem, 1, nullptr));
    CloseHandle(sem);
}

} // namespace

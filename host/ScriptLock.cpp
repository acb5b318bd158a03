/*
 * Takes and gives back a named semaphore for a script and keeps its handle in ctx.hLock, where
 * null means not held. RunLock stores the handle only after its wait has succeeded, so
 * ReleaseScriptLock may release whatever it finds there, and a second call does nothing.
 */
#include "ScriptLock.h"

#include <framework/AutoExpect.h>
#include <win32/Sync.h>
#include <win32/WinError.h>

namespace {

// The lock by the name every process of the product opens it with.
const char kAccessSemaphore[] = "Tarvo32@4: Semaphor to access data";

} // namespace

CAutoResult RunLock(CScriptContext& ctx, const CScriptLine&) {
    // A semaphore has no owner: waiting again would block on the script's own hold until the
    // timeout.
    if (ctx.hLock != nullptr)
        return CAutoResult::Fail("the script holds the access lock already");
    // If the name exists already, the counts given here are ignored and the existing semaphore is
    // opened.
    HANDLE hLock = CreateSemaphoreA(nullptr, 1, 1, kAccessSemaphore);
    if (hLock == nullptr)
        return CAutoResult::Fail("the access lock cannot be opened (error " +
                                 std::to_string(GetLastError()) + ")");
    if (WaitForSingleObject(hLock, static_cast<DWORD>(ctx.nTimeoutMs)) != WAIT_OBJECT_0) {
        // The wait took no count, so the handle is closed without a release.
        CloseHandle(hLock);
        return AfxExpectFailure("", "the access lock free", "it held by another process");
    }
    ctx.hLock = hLock;
    return CAutoResult::Ok();
}

CAutoResult RunUnlock(CScriptContext& ctx, const CScriptLine&) {
    if (ctx.hLock == nullptr)
        return CAutoResult::Fail("the script does not hold the access lock");
    ReleaseScriptLock(ctx);
    return CAutoResult::Ok();
}

void ReleaseScriptLock(CScriptContext& ctx) {
    if (ctx.hLock == nullptr)
        return;
    ReleaseSemaphore(ctx.hLock, 1, nullptr);
    CloseHandle(ctx.hLock);
    ctx.hLock = nullptr;
}

/*
 * Starts, resumes and queries threads through handles. Creation puts a CThreadObject into the
 * CHandleTable, and the other two calls look it up there; the shared pointer they hold keeps the
 * object alive for the length of the call.
 */
#include <win32/Thread.h>

#include "CHandleTable.h"
#include "CThreadObject.h"

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, std::size_t, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD flags, DWORD* threadId) {
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = CThreadObject::Start(start, parameter, (flags & CREATE_SUSPENDED) != 0);
    if (!thread) {
        return nullptr;
    }
    if (threadId != nullptr) {
        *threadId = thread->ThreadId();
    }
    return CHandleTable::Instance().Add(thread);
}

DWORD ResumeThread(HANDLE handle) {
    // The cast yields null for an object of another kind, which is then reported as an invalid
    // handle.
    auto thread = std::dynamic_pointer_cast<CThreadObject>(CHandleTable::Instance().Find(handle));
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    return thread->Resume();
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode) {
    auto thread = std::dynamic_pointer_cast<CThreadObject>(CHandleTable::Instance().Find(handle));
    if (!thread || exitCode == nullptr) {
        // When both arguments are wrong, the bad handle is the one reported.
        SetLastError(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = thread->ExitCode();
    return TRUE;
}

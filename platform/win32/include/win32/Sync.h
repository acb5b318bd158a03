// Handles, waits, named mutexes and semaphores shared between processes, and
// the critical section.
//
// Named objects live in the user's own runtime folder ($XDG_RUNTIME_DIR, or a
// private folder of the user's own when that is unset), which plays the part of
// the per-session name space; a folder that another user owns or may enter is
// refused with ERROR_ACCESS_DENIED. Names may hold any character. Mutexes and
// semaphores share one name space, as on the target system: a name in use by
// the other kind gives ERROR_INVALID_HANDLE. An object lives as long as some
// process has it open; after that the next Create starts it fresh. A mutex is
// recursive per thread; one whose holder process dies is abandoned and passes
// to the next waiter with WAIT_ABANDONED.
//
// Where this differs from the target system on purpose:
// - A semaphore count taken by a process that dies (or that closes its last
//   handle to the semaphore without giving the count back) is given back. On
//   the target system it is lost, and one crashed holder of a lock semaphore
//   would lock every other process out until the object is gone.
// - Security attributes, access masks and inheritance are accepted and
//   ignored: the runtime folder admits the user alone, and handles are never
//   inherited by new programs.
// - A thread that ends while it owns a mutex does not abandon it; only the end
//   of the owning process does.
// - A child made by fork() without exec shares the parent's open named
//   objects, and with them the parent's ownerships.
#pragma once

#include <win32/WinError.h>

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

#define SYNCHRONIZE 0x00100000u
#define SEMAPHORE_MODIFY_STATE 0x0002u
#define SEMAPHORE_ALL_ACCESS 0x001F0003u
#define MUTEX_ALL_ACCESS 0x001F0001u

BOOL CloseHandle(HANDLE handle);

// Waits for a mutex, semaphore or thread handle. Time-out in milliseconds,
// INFINITE for none.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// Creates the named mutex, or opens it when it exists (last error then
// ERROR_ALREADY_EXISTS). A null name makes a mutex private to the process.
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
HANDLE OpenMutexA(DWORD access, BOOL inherit, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);

HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount,
                        LPCSTR name);
// Fails with ERROR_FILE_NOT_FOUND when no process has the semaphore open.
HANDLE OpenSemaphoreA(DWORD access, BOOL inherit, LPCSTR name);
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);

// The critical section: a recursive lock within one process.
struct CRITICAL_SECTION {
    void* impl;
};
void InitializeCriticalSection(CRITICAL_SECTION* cs);
void EnterCriticalSection(CRITICAL_SECTION* cs);
void LeaveCriticalSection(CRITICAL_SECTION* cs);
void DeleteCriticalSection(CRITICAL_SECTION* cs);

DWORD GetTickCount();
void Sleep(DWORD milliseconds);
DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();

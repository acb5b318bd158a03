// Stopping a worker thread: what it waits for on other threads is cancelled,
// then the thread is waited for and its handle closed.
#include <base/kivBase.h>
#include <win32/Thread.h>
#include <win32/ThreadCancel.h>

extern "C" DWORD basStopThread(HANDLE thread) {
    if (thread == nullptr)
        return ERROR_INVALID_HANDLE;
    // Cancelling first lets a worker that waits for a dialog on the calling
    // (UI) thread end instead of waiting for a thread that waits for it.
    if (!Win32CancelThreadWaits(thread))
        return ERROR_INVALID_HANDLE;
    if (WaitForSingleObject(thread, INFINITE) == WAIT_FAILED)
        return ERROR_INVALID_HANDLE;
    return CloseHandle(thread) ? 0 : ERROR_INVALID_HANDLE;
}

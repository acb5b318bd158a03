// Cancelling what a thread waits for on behalf of another thread.
//
// A worker thread that hands work to the UI thread (a dialog shown for it) and
// waits for the answer registers that wait. When the thread is stopped
// through its handle (the base library's basStopThread does this before it
// waits for the thread to end), every such wait of that thread is cancelled,
// and so is every wait it registers afterwards: a thread that is being waited
// for never goes on waiting for the thread that waits for it. This plays the
// part that CancelSynchronousIo plays for synchronous I/O on the target
// system.
//
// The waits themselves belong to the caller (a condition variable, a pipe);
// this registry only tells them, through onCancel, to give up.
#pragma once

#include <win32/WinTypes.h>

#include <functional>

// Registers a wait of the calling thread. onCancel is called at most once:
// on the cancelling thread, or at once on this one (and the result is 0) when
// the thread has been cancelled already. Otherwise the result is a cookie for
// Win32EndCancellableWait.
UINT_PTR Win32BeginCancellableWait(std::function<void()> onCancel);
// Ends the wait; its onCancel is not called after this returns, except when a
// cancellation is calling it at this moment. A cookie of 0 is ignored.
void Win32EndCancellableWait(UINT_PTR cookie);
// Cancels the waits of the thread behind the handle, now and until it ends.
// FALSE (ERROR_INVALID_HANDLE) when the handle is not a thread's.
BOOL Win32CancelThreadWaits(HANDLE thread);

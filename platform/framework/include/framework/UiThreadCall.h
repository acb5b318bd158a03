// Running work on the UI thread for another thread, and waiting for it.
//
// Widgets live on the UI thread only (the thread of the Qt application
// object), so a worker thread that must show a dialog hands the dialog to the
// UI thread and waits until it is closed. AfxCallOnUiThread does that: the
// call is queued to the UI thread's event loop (nested modal loops included,
// as posted messages are) and the caller sleeps on a condition until the call
// has returned; nothing polls.
//
// It cannot deadlock with a UI thread that waits for the worker: the wait is
// registered with Win32BeginCancellableWait, so stopping the worker through its
// handle (basStopThread) cancels it, and the worker goes on with
// ERROR_CANCELLED. A call that has not started by then never starts; one that
// is running (its dialog is open) goes on to its end while nobody waits for it.
// That is why the call must own what it uses: capture by value or by
// std::shared_ptr, never references to the caller's stack.
//
// The callable is destroyed before the caller's wait ends (on the UI thread
// when it ran, on the calling thread when it never will), so a module may be
// unloaded once the call has returned 0. After ERROR_CANCELLED the call may
// still be running: a module whose code it is must then stay loaded.
#pragma once

#include <win32/WinTypes.h>

#include <functional>

// Runs call on the UI thread and waits for it to return. On the UI thread
// itself, and when there is no application object yet (so the calling thread
// is the one that will make it), call runs at once on the calling thread.
// 0 when the call ran to its end; ERROR_CANCELLED (1223) when the calling
// thread was stopped first, or when the application object went away before
// the call could start. An exception that leaves call is raised again in the
// calling thread when that thread is still waiting for the call.
DWORD AfxCallOnUiThread(std::function<void()> call);

/*
 * Keeps a mutex-guarded counter with a condition variable, so a thread can take Count, test its
 * own condition, and then sleep in WaitForChange until Note moves the count on.
 */
#include "WindowChanges.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

struct SChanges {
    std::mutex lock;
    std::condition_variable changed;
    unsigned count = 0;
};

SChanges& Changes() {
    static SChanges* changes = new SChanges; // outlives every waiting thread
    return *changes;
}

} // namespace

namespace windowchanges {

void Note() {
    SChanges& c = Changes();
    {
        std::lock_guard<std::mutex> guard(c.lock);
        ++c.count;
    }
    c.changed.notify_all();
}

unsigned Count() {
    SChanges& c = Changes();
    std::lock_guard<std::mutex> guard(c.lock);
    return c.count;
}

void WaitForChange(unsigned seen, int ms) {
    SChanges& c = Changes();
    std::unique_lock<std::mutex> guard(c.lock);
    // The predicate is tested before sleeping, so a change noted since the caller's Count returns
    // at once.
    c.changed.wait_for(guard, std::chrono::milliseconds(ms), [&] { return c.count != seen; });
}

} // namespace windowchanges

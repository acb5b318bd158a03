/*
 * Answers whether a file may have changed by reading the inotify events of its folder.
 * MayHaveChanged does the work: it gives up a queue inherited over fork, opens the queue and adds
 * the folder watch where they are lacking, and otherwise drains the pending events into the
 * objects' flags, then returns and clears its own. One drain serves every object in the process,
 * because the single queue carries the events of all folders. The queue's mutex guards the flags,
 * the watch descriptors and the map.
 */
#include "CChangeWatch.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <unordered_map>

namespace kivbase {
namespace {

constexpr std::uint32_t kFileEvents =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE | IN_DELETE;
constexpr std::uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;

// The process's one inotify instance and the watches on it. Never destroyed,
// so that store objects may still unregister while the process exits.
struct SQueue {
    std::mutex mutex;
    int fd = -1;
    std::uint64_t generation = 0;
    // Objects on the same folder share a descriptor, because inotify_add_watch returns the
    // existing one; hence a multimap.
    std::unordered_multimap<int, CChangeWatch*> watches;

    void LoseWatch(int wd) {
        auto [from, to] = watches.equal_range(wd);
        for (auto it = from; it != to; ++it)
            it->second->MarkLost();
        watches.erase(from, to);
    }
    void LoseAll() {
        for (auto& [wd, watch] : watches)
            watch->MarkLost();
        watches.clear();
    }
    void Drain() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // EAGAIN is the normal end, an empty queue. Another error drops every watch, so
                // that each object answers true and registers anew.
                if (n < 0 && errno != EAGAIN)
                    LoseAll();
                return;
            }
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                // The kernel has dropped events and cannot say whose, so every file counts as
                // changed; the watches themselves stay.
                if (event->mask & IN_Q_OVERFLOW) {
                    for (auto& [wd, watch] : watches)
                        watch->MarkChanged();
                } else if (event->mask & kFolderGone) {
                    // A moved folder keeps its watch, but the path no longer
                    // leads there.
                    if (!(event->mask & IN_IGNORED))
                        inotify_rm_watch(fd, event->wd);
                    LoseWatch(event->wd);
                } else if (event->len > 0) {
                    auto [from, to] = watches.equal_range(event->wd);
                    for (auto it = from; it != to; ++it)
                        if (std::strcmp(event->name, it->second->Name().c_str()) == 0)
                            it->second->MarkChanged();
                }
            }
        }
    }
};

// Raised in the child alone, with the lock held: a process at 0 has a child at 1 and a grandchild
// at 2. A queue of another generation was opened before the fork.
std::uint64_t g_forks = 0;
// The fork handlers cannot capture anything, so they reach the queue through this pointer, which
// is set before they are registered.
SQueue* g_queue = nullptr;

SQueue& Queue() {
    static SQueue* queue = [] {
        g_queue = new SQueue;
        // The lock is held across fork, so that the child never inherits it
        // taken by a thread that does not exist there.
        pthread_atfork([] { g_queue->mutex.lock(); }, [] { g_queue->mutex.unlock(); },
                       [] {
                           ++g_forks;
                           g_queue->mutex.unlock();
                       });
        return g_queue;
    }();
    return *queue;
}

} // namespace

CChangeWatch::CChangeWatch(std::string folder, std::string name)
    : m_folder(std::move(folder)), m_name(std::move(name)) {}

CChangeWatch::~CChangeWatch() {
    SQueue& q = Queue();
    std::lock_guard<std::mutex> guard(q.mutex);
    auto [from, to] = q.watches.equal_range(m_wd);
    for (auto it = from; it != to; ++it) {
        if (it->second == this) {
            q.watches.erase(it);
            break;
        }
    }
    // The kernel watch goes only with its last object; removed earlier, it would silence the
    // others on that folder.
    if (m_wd >= 0 && q.fd >= 0 && q.watches.count(m_wd) == 0)
        inotify_rm_watch(q.fd, m_wd);
}

bool CChangeWatch::MayHaveChanged() {
    SQueue& q = Queue();
    std::lock_guard<std::mutex> guard(q.mutex);
    if (q.fd >= 0 && q.generation != g_forks) {
        // The parent's queue: reading it would take the parent's events.
        close(q.fd);
        q.fd = -1;
        q.LoseAll();
    }
    if (q.fd < 0) {
        q.fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (q.fd < 0)
            return true;
        q.generation = g_forks;
    }
    if (m_wd < 0) {
        m_wd = inotify_add_watch(q.fd, m_folder.c_str(), kFileEvents | kFolderGone | IN_ONLYDIR);
        if (m_wd >= 0)
            q.watches.emplace(m_wd, this);
        // This answer already reports the change that MarkLost noted. If no watch was added, m_wd
        // is still negative and the next call tries again.
        m_changed = false;
        return true;
    }
    q.Drain();
    if (m_wd < 0)
        return true;
    bool changed = m_changed;
    m_changed = false;
    return changed;
}

} // namespace kivbase

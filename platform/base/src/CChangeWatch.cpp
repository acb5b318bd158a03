#include "CChangeWatch.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <pthread.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace kivbase {
namespace {

std::atomic<std::uint64_t> g_forks{0};

std::uint64_t ForkGeneration() {
    static const bool registered = [] {
        pthread_atfork(nullptr, nullptr, [] { g_forks.fetch_add(1); });
        return true;
    }();
    (void)registered;
    return g_forks.load();
}

constexpr std::uint32_t kFileEvents =
    IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_CREATE | IN_DELETE;
constexpr std::uint32_t kLostEvents = IN_Q_OVERFLOW | IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

CChangeWatch::CChangeWatch(std::string folder, std::string name)
    : m_folder(std::move(folder)), m_name(std::move(name)) {}

CChangeWatch::~CChangeWatch() {
    Stop();
}

void CChangeWatch::Stop() {
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

bool CChangeWatch::MayHaveChanged() {
    const std::uint64_t generation = ForkGeneration();
    if (m_fd >= 0 && generation != m_forkGeneration)
        Stop(); // the parent's queue: reading it would steal the parent's events
    if (m_fd < 0) {
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd < 0)
            return true;
        if (inotify_add_watch(m_fd, m_folder.c_str(), kFileEvents | kLostEvents | IN_ONLYDIR) < 0) {
            Stop();
            return true;
        }
        m_forkGeneration = generation;
        return true;
    }
    bool changed = false;
    bool lost = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0 && errno != EAGAIN)
                lost = true;
            break;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & kLostEvents)
                lost = true;
            else if (event->len > 0 && std::strcmp(event->name, m_name.c_str()) == 0)
                changed = true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (lost)
        Stop();
    return changed || lost;
}

} // namespace kivbase

// Tells whether a file may have changed since the last look, without a look at
// the file itself: an inotify watch on its folder collects every event that
// names it (written, replaced, renamed, deleted, attributes changed) or that
// could hide one (queue overflow, the folder itself moved or deleted).
//
// The kernel queues an event before the call that caused it returns, so a
// change that another process has finished is reported to the next check. When
// no watch can be had (no such folder yet, inotify limits, a file system
// without notification), every check answers "may have changed", and the
// caller compares the file's identity as it would without a watch. All watches
// of a process share one inotify instance (the user's instances are few); a
// child process made by fork does not share its parent's: it starts its own.
#pragma once

#include <string>

namespace kivbase {

class CChangeWatch {
public:
    CChangeWatch(std::string folder, std::string name);
    ~CChangeWatch();
    CChangeWatch(const CChangeWatch&) = delete;
    CChangeWatch& operator=(const CChangeWatch&) = delete;

    // True when the file may have changed since the last call, or when there is
    // no watch. A watch is started here when there is none, before the answer,
    // so that no change between this call and the caller's look is missed.
    bool MayHaveChanged();

    // Called by the shared queue, under its lock.
    const std::string& Name() const { return m_name; }
    void MarkChanged() { m_changed = true; }
    void MarkLost() {
        m_wd = -1;
        m_changed = true;
    }

private:
    std::string m_folder;
    std::string m_name;
    int m_wd = -1;
    bool m_changed = false;
};

} // namespace kivbase

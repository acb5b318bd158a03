// Tells whether a file may have changed since the last look, without a look at
// the file itself: an inotify watch on its folder collects every event that
// names it (written, replaced, renamed, deleted, attributes changed) or that
// could hide one (queue overflow, the folder itself moved or deleted).
//
// The kernel queues an event before the call that caused it returns, so a
// change that another process has finished is reported to the next check. When
// no watch can be had (no such folder yet, inotify limits, a file system
// without notification), every check answers "may have changed", and the
// caller compares the file's identity as it would without a watch. A child
// process made by fork does not share its parent's watch: it starts its own.
#pragma once

#include <cstdint>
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

private:
    void Stop();

    std::string m_folder;
    std::string m_name;
    int m_fd = -1;
    std::uint64_t m_forkGeneration = 0;
};

} // namespace kivbase

// One store file (the profile or the per-user values) shared with other
// processes.
//
// Reads are served from one parse of the file and parse it again only when it
// changed on disk (inode, size, modification and change times to the
// nanosecond), so a
// write by another process is seen by the next read. While a watch on the
// folder reports no event for the file, not even that is looked at. A write takes an exclusive
// lock on "<file>.lock" (flock: other processes and other threads of this one
// wait), re-reads what is on disk at that moment, applies its change to it and
// replaces the file atomically: a temporary file "<file>.tmp" in the same
// folder, written, flushed to disk, given the old file's mode (0600 for a new
// file), then renamed over the file. Only the lock holder ever writes the
// temporary file, so one left behind by a killed writer is simply replaced by
// the next. A crash at any moment leaves the old or the new file, never a mix.
#pragma once

#include "CChangeWatch.h"
#include "CIniDocument.h"

#include <win32/WinTypes.h>

#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>

namespace kivbase {

class CStoreFile {
public:
    // The one object of a path in this process.
    static CStoreFile& ForPath(const std::string& path);

    const std::string& Path() const { return m_path; }

    // Calls fn with the current text; 0, or the code of a read failure (fn then
    // sees an empty text). A missing file is an empty text, not a failure.
    DWORD Read(const std::function<void(const CIniDocument&)>& fn);

    // Under the lock: fn changes the text and returns 0 or a code. The file is
    // replaced only when fn returned 0 and changed something. Set
    // createFolder to make the file's folder (mode 0700) when it is missing.
    DWORD Update(const std::function<DWORD(CIniDocument&, bool& changed)>& fn,
                 bool createFolder = false);

private:
    struct SIdentity {
        bool exists = false;
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        timespec mtime{};
        timespec ctime{};
        bool operator==(const SIdentity& o) const;
    };

    explicit CStoreFile(std::string path);
    DWORD RefreshLocked();
    DWORD ReplaceLocked(const std::string& text);

    std::string m_path;
    std::mutex m_mutex;
    CChangeWatch m_watch; // spares the look at the file while nothing changed
    bool m_loaded = false;
    SIdentity m_identity;
    CIniDocument m_doc;
};

} // namespace kivbase

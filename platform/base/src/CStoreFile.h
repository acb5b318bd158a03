// One store file (the profile or the per-user values) shared with other
// processes.
//
// Reads are served from one parse of the file and parse it again only when it
// changed on disk (inode, size, modification and change times to the
// nanosecond), so a write by another process is seen by the next read. While a
// watch on the folder reports no event for the file, not even that is looked
// at (unless the store is a symbolic link, whose target may change elsewhere).
//
// A write takes an exclusive lock on the lock file beside the file (flock:
// other processes and other threads of this one wait), re-reads what is on
// disk at that moment, applies its change to it and replaces the file
// atomically: a temporary file beside it, written, flushed to disk, given the
// old file's mode, group (and owner, for root), then renamed over the file.
// Only the lock holder ever writes the temporary file, so one left behind by a
// killed writer is simply replaced by the next. A crash at any moment leaves
// the old or the new file, never a mix.
//
// Files of a program folder that several users share:
//  - a file that the writer may not write, or whose mode lets nobody write it
//    (the target system's read-only attribute; root too), is refused with
//    ERROR_ACCESS_DENIED and left as it is;
//  - a replace that cannot keep the file's group, where the group's rights
//    differ from everybody's, is refused the same way, so that no write locks
//    the group out;
//  - the lock file is created with the file's mode and group, so that whoever
//    may write the file may take the lock; it is opened without following a
//    symbolic link (a link, or anything but a plain file, is refused);
//  - a file that is a symbolic link is written through to its target,
//    replaced in the target's folder, under the target's lock file. A link is
//    followed only when it belongs to root, to the writer or to the owner of
//    its target, so that whoever may write the folder cannot point a writer
//    at a file of somebody else's.
//
// Batches: between BeginBatch and the EndBatch that closes the outermost
// level, writes of every thread of the process are kept in memory instead of
// being written; reads see them. Ending the outermost level replays the kept
// writes of each store, in order, over what is on disk at that moment, under
// the store's lock, and replaces the file once.
#pragma once

#include "CChangeWatch.h"
#include "CIniDocument.h"

#include <win32/WinTypes.h>

#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kivbase {

enum class EStoreKind { Profile, UserValues };

class CStoreFile {
public:
    // A change of the text: returns 0 or a code, and says whether it changed
    // the text. Kept in a batch and replayed later, so it must own what it
    // uses (capture by value).
    using FChange = std::function<DWORD(CIniDocument&, bool& changed)>;

    // The one object of a path in this process.
    static CStoreFile& ForPath(const std::string& path, EStoreKind kind);

    const std::string& Path() const { return m_path; }

    // Calls fn with the current text, the writes of an open batch included; 0,
    // or the code of a read failure (fn then sees an empty text). A missing
    // file is an empty text, not a failure.
    DWORD Read(const std::function<void(const CIniDocument&)>& fn);
    // The same, but the text on disk, without the writes of an open batch.
    DWORD ReadStored(const std::function<void(const CIniDocument&)>& fn);

    // Outside a batch: under the lock, fn changes the text and the file is
    // replaced when fn returned 0 and changed something. Inside a batch: fn is
    // applied to the batch's text at once (its code is the result) and, when
    // it returned 0, kept for the end of the batch. Set createFolder to make
    // the file's folder (mode 0700) when it is missing.
    DWORD Update(const FChange& fn, bool createFolder = false);

    // Whether a write of this process could replace (or make) the store file at
    // path, by the rules above, without writing anything: 0, or the code a
    // write would fail with and a sentence saying why. target receives the
    // file a write goes to.
    static DWORD CheckWrite(const std::string& path, std::string& target, std::string& problem);

    // Opens a level of the process's batch.
    static void BeginBatch();
    // Closes the innermost level: with commit its writes join the level
    // around it, or are written when it was the outermost; without, they are
    // dropped. ERROR_INVALID_HANDLE when no batch is open. results[kind]
    // receives 0 or the code of the first store of that kind that could not
    // be written.
    static DWORD EndBatch(bool commit, DWORD results[2]);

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
    struct SKept {
        FChange change;
        int level;
    };

    CStoreFile(std::string path, EStoreKind kind);
    template <typename F> DWORD Guarded(F&& f);
    DWORD RefreshLocked();
    // Applies the kept writes to m_doc, a copy of m_disk.
    void ReplayLocked();
    DWORD ReplaceLocked(const std::string& target, const std::string& text);
    DWORD WriteLocked(const FChange& fn, bool createFolder);
    DWORD CommitLocked();
    // Drops (or, with merge, hands to the level around it) the writes of level.
    void EndLevelLocked(int level, bool merge);

    std::string m_path;
    EStoreKind m_kind;
    std::mutex m_mutex;
    CChangeWatch m_watch; // spares the look at the file while nothing changed
    bool m_loaded = false;
    bool m_link = false; // the path was a symbolic link at the last look
    SIdentity m_identity;
    CIniDocument m_doc;
    // While writes are kept: the text on disk, the writes, and whether they
    // change it.
    CIniDocument m_disk;
    std::vector<SKept> m_kept;
    bool m_keptChange = false;
    bool m_keptCreateFolder = false;
};

} // namespace kivbase

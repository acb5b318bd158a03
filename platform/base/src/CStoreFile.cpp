/*
 * Keeps one parsed text per store path and writes changes back by replacing the whole file. Read
 * and Update both go through RefreshLocked, which parses again when the file's identity differs; a
 * write then runs through WriteLocked and ReplaceLocked, while in a batch it is kept in m_kept
 * until EndBatch. Locks are taken in the order batch gate, m_mutex of the store, flock on the lock
 * file, and methods ending in Locked expect m_mutex to be held. The registry mutex is held just
 * long enough to find or list the stores.
 */
#include "CStoreFile.h"

#include <win32/WinError.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <new>
#include <shared_mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivbase {
namespace {

// Must run before another call can overwrite errno. The fallback matters because 0 means success
// to the callers, so an errno without a counterpart must still give a code.
DWORD LastErrno() {
    DWORD code = Win32ErrorFromErrno(errno);
    return code ? code : ERROR_GEN_FAILURE;
}

// Gives "." for "a.ini", "/" for "/a.ini" and "/x" for "/x/a.ini".
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

DWORD MakeFolders(const std::string& folder) {
    struct stat st;
    if (stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : ERROR_PATH_NOT_FOUND;
    // Parents are made first, by recursion that stops at a folder that exists, at a name without a
    // slash or at a slash in first place.
    size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        if (DWORD code = MakeFolders(folder.substr(0, slash)))
            return code;
    }
    // EEXIST counts as success because another process may make the folder between the stat above
    // and this call.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return LastErrno();
    return 0;
}

// The file a write of path goes to: path itself, or, when path is a symbolic
// link, the file at the end of its links. Every link on the way must belong
// to root, to the writer or to the owner of that file; a dangling link gives
// ERROR_PATH_NOT_FOUND.
DWORD ResolveTarget(const std::string& path, std::string& target) {
    target = path;
    struct stat st;
    // A path that does not exist yet is its own target, which lets a first write create the file.
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return 0;
    std::vector<uid_t> owners;
    std::string at = path;
    // The bound ends the walk on a cycle of links; realpath below then reports the failure.
    for (int hop = 0; hop < 40; ++hop) {
        if (lstat(at.c_str(), &st) != 0)
            return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : LastErrno();
        if (!S_ISLNK(st.st_mode))
            break;
        owners.push_back(st.st_uid);
        // A link may report size 0, and then PATH_MAX is used. readlink adds no terminator, so the
        // string is cut to the count it returns.
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        ssize_t n = readlink(at.c_str(), link.data(), link.size());
        if (n < 0)
            return LastErrno();
        link.resize(static_cast<size_t>(n));
        // A relative link counts from the folder of the link itself: "../b" found at "/a/l" leads
        // to "/a/../b".
        at = !link.empty() && link[0] == '/' ? link : FolderOf(at) + "/" + link;
    }
    char* real = realpath(path.c_str(), nullptr);
    if (real == nullptr)
        return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : LastErrno();
    target = real;
    free(real);
    // Loads the owner of the final file into st, which the loop below compares with the owner of
    // each link passed.
    if (stat(target.c_str(), &st) != 0)
        return LastErrno();
    const uid_t writer = geteuid();
    for (uid_t owner : owners) {
        if (owner != 0 && owner != writer && owner != st.st_uid)
            return ERROR_ACCESS_DENIED;
    }
    return 0;
}

// Holds an exclusive flock on the lock file of a store for its lifetime. A new
// lock file takes the store's mode (read and write bits) and group, and for
// root its owner too (a lock file of root's would shut out the owner of a
// private store); one this process owns is brought in line with them.
class CLockFile {
public:
    // A failure does not throw: the caller must look at Code() before relying on the lock. Without
    // a store the lock file is made with mode 0600; a store of mode 0755 gives 0644, since execute
    // bits are masked out.
    CLockFile(const std::string& path, const struct stat* store) {
        const mode_t mode = store ? (store->st_mode & 0666) : 0600;
        // O_NOFOLLOW makes open fail with ELOOP on a symbolic link, and O_NONBLOCK keeps it from
        // hanging on a FIFO, which the S_ISREG test then refuses.
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        bool created = true;
        // O_EXCL tells whether this call made the file, which decides below whether its mode and
        // group may be set.
        m_fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0600);
        if (m_fd < 0 && errno == EEXIST) {
            created = false;
            // flock needs no particular access: whichever the file grants.
            for (int access : {O_RDWR, O_RDONLY, O_WRONLY}) {
                m_fd = open(path.c_str(), access | kFlags);
                if (m_fd >= 0 || errno != EACCES)
                    break;
            }
        }
        if (m_fd < 0) {
            m_code = errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND
                     : errno == ELOOP                    ? ERROR_ACCESS_DENIED
                                                         : LastErrno();
            return;
        }
        struct stat st;
        if (fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            m_code = ERROR_ACCESS_DENIED;
            return;
        }
        if (store && (created || st.st_uid == geteuid())) {
            // An owner of -1 tells fchown to leave the owner alone; only root passes a real one.
            const uid_t owner = geteuid() == 0 ? store->st_uid : static_cast<uid_t>(-1);
            if (st.st_gid != store->st_gid ||
                (owner != static_cast<uid_t>(-1) && st.st_uid != owner))
                (void)!fchown(m_fd, owner, store->st_gid);
            // The mode given to open is cut by the umask, but fchmod sets exactly the bits asked
            // for.
            if ((st.st_mode & 07777) != mode)
                fchmod(m_fd, mode);
        }
        // Waits until the present holder lets go; a signal that interrupts the wait just starts it
        // again.
        while (flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_code = LastErrno();
                return;
            }
        }
    }
    // The lock file itself stays on disk. Removing it would let one process lock the unlinked file
    // while another locks a new one of the same name.
    ~CLockFile() {
        if (m_fd >= 0)
            close(m_fd); // closing the last descriptor drops the lock
    }
    CLockFile(const CLockFile&) = delete;
    CLockFile& operator=(const CLockFile&) = delete;
    DWORD Code() const { return m_code; }

private:
    int m_fd = -1;
    DWORD m_code = 0;
};

// write may take fewer bytes than offered, so the loop goes on from where it stopped. On false,
// errno still holds the reason for the caller's LastErrno.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The batch of the process: its depth, and a gate that writers pass shared
// and the end of a level passes alone, so that no write slips past a commit.
struct SBatch {
    std::shared_mutex gate;
    // Changes only while the gate is held alone, so a writer holding it shared sees one depth for
    // its whole call.
    int depth = 0;
};

// The object is never deleted, so it can still be used while static objects are being destroyed at
// exit. Registry() does the same.
SBatch& Batch() {
    static SBatch* batch = new SBatch;
    return *batch;
}

struct SRegistry {
    std::mutex mutex;
    // Entries are never erased, so a reference or pointer to a store stays valid after the mutex
    // is released.
    std::map<std::string, std::unique_ptr<CStoreFile>> files;
};

SRegistry& Registry() {
    static SRegistry* registry = new SRegistry;
    return *registry;
}

} // namespace

// The change time is compared too, so a rewrite of the same size whose modification time was set
// back is still noticed.
bool CStoreFile::SIdentity::operator==(const SIdentity& o) const {
    return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
           mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec &&
           ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
}

CStoreFile& CStoreFile::ForPath(const std::string& path, EStoreKind kind) {
    SRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.mutex);
    // The key is the path as spelled: "a.ini" and "./a.ini" would get two objects, each with its
    // own text. kind counts only in the call that creates the object; later calls get the existing
    // one whatever they pass.
    auto& slot = registry.files[path];
    if (!slot)
        slot.reset(new CStoreFile(path, kind));
    return *slot;
}

CStoreFile::CStoreFile(std::string path, EStoreKind kind)
    : m_path(std::move(path)), m_kind(kind),
      m_watch(FolderOf(m_path), m_path.substr(m_path.rfind('/') + 1)) {}

// Starts from m_disk afresh, so each kept change sees the result of those before it. A change that
// fails over the newer text does not set m_keptChange, and the ones after it still run.
void CStoreFile::ReplayLocked() {
    m_doc = m_disk;
    m_keptChange = false;
    for (const SKept& kept : m_kept) {
        bool changed = false;
        if (kept.change(m_doc, changed) == 0)
            m_keptChange = m_keptChange || changed;
    }
}

DWORD CStoreFile::RefreshLocked() {
    // A link's target may change where the watch does not look.
    const bool maybe = m_watch.MayHaveChanged();
    if (!maybe && !m_link && m_loaded)
        return 0;
    // With nothing kept, m_doc alone holds the text. With kept writes, the new text goes to m_disk
    // and m_doc is built again from it, so readers go on seeing the batch's writes.
    auto setDisk = [this](CIniDocument doc) {
        if (m_kept.empty()) {
            m_doc = std::move(doc);
        } else {
            m_disk = std::move(doc);
            ReplayLocked();
        }
    };
    struct stat st;
    int rc = lstat(m_path.c_str(), &st);
    m_link = rc == 0 && S_ISLNK(st.st_mode);
    if (m_link)
        rc = stat(m_path.c_str(), &st);
    if (rc != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            // If the file was already known to be missing, m_doc is right as it stands and need
            // not be set again.
            if (!m_loaded || m_identity.exists)
                setDisk(CIniDocument());
            m_identity = SIdentity();
            m_loaded = true;
            return 0;
        }
        DWORD code = LastErrno();
        m_doc = CIniDocument();
        m_loaded = false;
        return code;
    }
    auto identityOf = [](const struct stat& s) {
        SIdentity id;
        id.exists = true;
        id.dev = s.st_dev;
        id.ino = s.st_ino;
        id.size = s.st_size;
        id.mtime = s.st_mtim;
        id.ctime = s.st_ctim;
        return id;
    };
    if (m_loaded && identityOf(st) == m_identity)
        return 0;

    // Cleared before the steps that can fail, so an early return leaves an empty text and the next
    // call tries again.
    m_doc = CIniDocument();
    m_loaded = false;
    if (!S_ISREG(st.st_mode))
        return ERROR_ACCESS_DENIED;
    if (static_cast<unsigned long long>(st.st_size) > CIniDocument::kMaxText)
        return ERROR_NOT_ENOUGH_MEMORY;
    int fd = open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return LastErrno();
    std::string text;
    DWORD code = 0;
    // This replaces the values from stat: the path may have been renamed over since then, and the
    // identity must describe the file that was opened.
    if (fstat(fd, &st) != 0) {
        code = LastErrno();
    } else {
        text.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        for (;;) {
            // A full buffer does not prove the end of the file; only a read of 0 does. For 100
            // bytes, the first read fills the buffer, it grows to 4196, the next read returns 0
            // and the text is cut back to 100.
            if (done == text.size())
                text.resize(text.size() + 4096); // the file grew since fstat
            ssize_t n = read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                code = LastErrno();
                break;
            }
            if (n == 0)
                break;
            done += static_cast<size_t>(n);
        }
        text.resize(done);
    }
    close(fd);
    if (code)
        return code;
    setDisk(CIniDocument::ParseOwned(std::move(text), m_path));
    // Uses the fstat from before the reading, so a write that lands during the read makes the
    // identities differ at the next comparison.
    m_identity = identityOf(st);
    m_loaded = true;
    return 0;
}

template <typename F> DWORD CStoreFile::Guarded(F&& f) {
    // Out of memory, the text in memory may be half made: it is read again next
    // time, and the failure goes on to the caller, who reports it (a reader that
    // took a default instead could save the default over the real value).
    try {
        return f();
    } catch (...) {
        m_doc = CIniDocument();
        m_loaded = false;
        throw;
    }
}

// fn runs with m_mutex held, so it must not call Read, ReadStored or Update on the same store; the
// mutex is not recursive.
DWORD CStoreFile::Read(const std::function<void(const CIniDocument&)>& fn) {
    std::lock_guard<std::mutex> guard(m_mutex);
    return Guarded([&] {
        DWORD code = RefreshLocked();
        fn(m_doc);
        return code;
    });
}

DWORD CStoreFile::ReadStored(const std::function<void(const CIniDocument&)>& fn) {
    std::lock_guard<std::mutex> guard(m_mutex);
    return Guarded([&] {
        DWORD code = RefreshLocked();
        // m_disk holds the stored text only while writes are kept. After a failed refresh it may
        // be an older text, so fn gets m_doc, which was emptied.
        fn(m_kept.empty() || code != 0 ? m_doc : m_disk);
        return code;
    });
}

// fn runs under the shared gate as well as m_mutex, so it must not begin or end a batch: that
// would wait for the gate its own thread holds.
DWORD CStoreFile::Update(const FChange& fn, bool createFolder) {
    SBatch& batch = Batch();
    std::shared_lock<std::shared_mutex> gate(batch.gate);
    std::lock_guard<std::mutex> guard(m_mutex);
    return Guarded([&] {
        if (batch.depth == 0)
            return WriteLocked(fn, createFolder);
        if (DWORD code = RefreshLocked())
            return code;
        // The first kept write splits the two texts: m_disk keeps what was read, and m_doc goes on
        // with the batch's changes.
        if (m_kept.empty()) {
            m_disk = m_doc;
            m_keptChange = false;
        }
        bool changed = false;
        DWORD code = fn(m_doc, changed);
        if (code == 0) {
            // The depth is stored with the change so that EndBatch can tell which level it belongs
            // to.
            m_kept.push_back(SKept{fn, batch.depth});
            m_keptChange = m_keptChange || changed;
            m_keptCreateFolder = m_keptCreateFolder || createFolder;
        } else if (m_kept.empty()) {
            m_disk = CIniDocument();
        }
        return code;
    });
}

// An empty fn means the commit of a batch: the kept changes are already in m_doc, or are replayed
// there by RefreshLocked, and m_keptChange says whether they altered anything.
DWORD CStoreFile::WriteLocked(const FChange& fn, bool createFolder) {
    if (createFolder) {
        // Comes before the lock, because the lock file lives in the same folder unless the store
        // is a link.
        if (DWORD code = MakeFolders(FolderOf(m_path)))
            return code;
    }
    std::string target;
    if (DWORD code = ResolveTarget(m_path, target))
        return code;
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    // Held until the method returns, so reading, changing and replacing form one step towards
    // other writers. A refresh before this point could miss a write made while waiting for the
    // lock.
    CLockFile lock(target + ".lock", exists ? &st : nullptr);
    if (DWORD code = lock.Code())
        return code;
    // Never write over a file that could not be read: that would lose it.
    if (DWORD code = RefreshLocked())
        return code;
    bool changed = fn ? false : m_keptChange;
    DWORD code = fn ? fn(m_doc, changed) : 0;
    // A change that altered nothing leaves the file and its times untouched.
    if (code == 0 && changed)
        code = ReplaceLocked(target, m_doc.Serialize());
    if (code != 0)
        m_loaded = false; // the text in memory may be ahead of the disk
    return code;
}

DWORD CStoreFile::ReplaceLocked(const std::string& target, const std::string& text) {
    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    mode_t mode = 0600;
    if (exists) {
        // Whoever may not write the file, or nobody at all (the read-only
        // attribute of the target system), does not get it replaced.
        if (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0)
            return ERROR_ACCESS_DENIED;
        // rename asks only for rights on the folder, so without this test a file the user may not
        // write would be replaced all the same. AT_EACCESS checks the effective user, as open
        // does.
        if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return errno == EROFS ? ERROR_WRITE_PROTECT : ERROR_ACCESS_DENIED;
        mode = old.st_mode & 07777;
    }
    const std::string temp = target + ".tmp";
    // A leftover temporary file must go first, or O_EXCL would make the open below fail.
    if (unlink(temp.c_str()) != 0 && errno != ENOENT)
        return LastErrno();
    // Mode 0600 keeps the text from other users until the final mode is set.
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return LastErrno();
    DWORD code = 0;
    if (!WriteAll(fd, text))
        code = LastErrno();
    if (code == 0 && exists) {
        // Root gives the file back to its owner; anybody else keeps its group
        // when they may, and may not write at all when a changed group would
        // give its members other rights than before.
        bool kept = geteuid() == 0 && fchown(fd, old.st_uid, old.st_gid) == 0;
        struct stat now;
        // Compares the group bits with those for others. With mode 0640 they are 4 and 0, so a
        // group that cannot be kept stops the write; with 0644 both are 4 and the write goes on
        // under the new group.
        if (!kept && fstat(fd, &now) == 0 && now.st_gid != old.st_gid &&
            fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 && ((mode >> 3) & 7) != (mode & 7))
            code = ERROR_ACCESS_DENIED;
    }
    // The mode is set after the owner, because a change of owner can clear set-ID bits. fsync
    // comes before the rename, or a crash could leave the store's name on a file whose data never
    // reached the disk.
    if (code == 0 && (fchmod(fd, mode) != 0 || fsync(fd) != 0))
        code = LastErrno();
    if (close(fd) != 0 && code == 0)
        code = LastErrno();
    if (code == 0 && rename(temp.c_str(), target.c_str()) != 0)
        code = LastErrno();
    if (code != 0) {
        // The target has not been touched on these paths; only the temporary file is removed.
        unlink(temp.c_str());
        return code;
    }
    // Make the rename itself durable.
    int dir = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported, since the new file is already in place.
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    // The rename changed the file's change time; record what readers will see.
    struct stat st;
    // Looks through m_path, as RefreshLocked does, so the identities match and our own write is
    // not parsed again.
    if (stat(m_path.c_str(), &st) == 0) {
        m_identity.exists = true;
        m_identity.dev = st.st_dev;
        m_identity.ino = st.st_ino;
        m_identity.size = st.st_size;
        m_identity.mtime = st.st_mtim;
        m_identity.ctime = st.st_ctim;
        m_loaded = true;
    } else {
        m_loaded = false;
    }
    return 0;
}

DWORD CStoreFile::CommitLocked() {
    if (m_kept.empty())
        return 0;
    DWORD code = 0;
    // Out of memory becomes a code here, so EndBatch can go on to the remaining stores.
    try {
        code = WriteLocked(nullptr, m_keptCreateFolder);
    } catch (const std::bad_alloc&) {
        code = ERROR_NOT_ENOUGH_MEMORY;
    }
    // Cleared only after WriteLocked, whose refresh may need to replay them. They go on failure as
    // well: a commit is tried once.
    m_kept.clear();
    m_disk = CIniDocument();
    m_keptChange = false;
    m_keptCreateFolder = false;
    if (code != 0) {
        // What was kept is gone; the next read shows the disk again.
        m_doc = CIniDocument();
        m_loaded = false;
    }
    return code;
}

void CStoreFile::EndLevelLocked(int level, bool merge) {
    // Ending level 3 with commit turns its writes into writes of level 2, which a later drop of
    // level 2 then removes too.
    if (merge) {
        for (SKept& kept : m_kept)
            if (kept.level == level)
                kept.level = level - 1;
        return;
    }
    const size_t before = m_kept.size();
    std::erase_if(m_kept, [level](const SKept& kept) { return kept.level >= level; });
    // No write of this store belonged to the level, so its text already is what it should be.
    if (m_kept.size() == before)
        return;
    try {
        if (m_kept.empty()) {
            // With no kept writes left, the stored text becomes the current one again without
            // reading the file.
            m_doc = std::move(m_disk);
            m_disk = CIniDocument();
            m_keptChange = false;
            m_keptCreateFolder = false;
        } else {
            ReplayLocked();
        }
    } catch (const std::bad_alloc&) {
        m_doc = CIniDocument();
        m_loaded = false;
    }
}

// Goes through the tests of ResolveTarget, ReplaceLocked and CLockFile without writing, so a rule
// changed there must be changed here too. It takes no lock: the answer holds for the moment of the
// call and a later write may still fail.
DWORD CStoreFile::CheckWrite(const std::string& path, std::string& target, std::string& problem) {
    problem.clear();
    // Each sentence starts with its verb, as in "is not a plain file", so the caller can put the
    // name of the file before it.
    auto refuse = [&problem](DWORD code, std::string why) {
        problem = std::move(why);
        return code;
    };
    auto modeText = [](mode_t mode) {
        char text[8];
        std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
        return std::string(text);
    };
    if (DWORD code = ResolveTarget(path, target)) {
        return refuse(code, code == ERROR_ACCESS_DENIED
                                ? "is a symbolic link of a user other than root, this user or "
                                  "its target's owner, which writes do not follow"
                                : "is a symbolic link to nothing");
    }
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode))
            return refuse(ERROR_ACCESS_DENIED, "is not a plain file");
        if ((st.st_mode & 0222) == 0)
            return refuse(ERROR_ACCESS_DENIED,
                          "is read-only (mode " + modeText(st.st_mode) + "): nobody may write it");
        if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return refuse(ERROR_ACCESS_DENIED, "may not be written by this user (mode " +
                                                   modeText(st.st_mode) + ", owner " +
                                                   std::to_string(st.st_uid) + ")");
    }
    const std::string folder = FolderOf(target);
    // The temporary file, the rename and a new lock file all need write and search rights on the
    // folder, even when the store itself may be written.
    if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return refuse(ERROR_PATH_NOT_FOUND,
                          "cannot be made: its folder " + folder + " does not exist");
        return refuse(ERROR_ACCESS_DENIED,
                      "cannot be replaced: this user may not write its folder " + folder);
    }
    const std::string lock = target + ".lock";
    struct stat lk;
    // lstat looks at the lock file itself, because a link is refused whatever it points to. A
    // missing one is no obstacle: the folder test above covers making it.
    if (lstat(lock.c_str(), &lk) == 0) {
        if (S_ISLNK(lk.st_mode))
            return refuse(ERROR_ACCESS_DENIED, "has a lock file " + lock +
                                                   " that is a symbolic link, which writes refuse");
        if (!S_ISREG(lk.st_mode))
            return refuse(ERROR_ACCESS_DENIED,
                          "has a lock file " + lock + " that is no plain file");
        // Either right is enough, as CLockFile tries each kind of access in turn.
        if (faccessat(AT_FDCWD, lock.c_str(), R_OK, AT_EACCESS) != 0 &&
            faccessat(AT_FDCWD, lock.c_str(), W_OK, AT_EACCESS) != 0)
            return refuse(ERROR_ACCESS_DENIED,
                          "has a lock file " + lock + " that this user may not open (mode " +
                              modeText(lk.st_mode) + ", owner " + std::to_string(lk.st_uid) + ")");
    }
    return 0;
}

void CStoreFile::BeginBatch() {
    SBatch& batch = Batch();
    // Waits for every Update under way, so each write falls wholly before or wholly inside the new
    // level.
    std::unique_lock<std::shared_mutex> gate(batch.gate);
    ++batch.depth;
}

DWORD CStoreFile::EndBatch(bool commit, DWORD results[2]) {
    results[0] = results[1] = 0;
    SBatch& batch = Batch();
    // Held alone to the end, so no Update can run between the commits of two stores.
    std::unique_lock<std::shared_mutex> gate(batch.gate);
    if (batch.depth == 0)
        return ERROR_INVALID_HANDLE;
    // The level being closed is the depth before the decrement, so 1 is the outermost.
    const int level = batch.depth--;
    std::vector<CStoreFile*> files;
    {
        SRegistry& registry = Registry();
        std::lock_guard<std::mutex> guard(registry.mutex);
        for (auto& [path, file] : registry.files)
            files.push_back(file.get());
    }
    // The profile first, as a Save writes it first.
    std::stable_sort(files.begin(), files.end(), [](const CStoreFile* a, const CStoreFile* b) {
        // The order follows the enum, where Profile comes before UserValues; stores of one kind
        // stay in path order.
        return a->m_kind < b->m_kind;
    });
    for (CStoreFile* file : files) {
        std::lock_guard<std::mutex> guard(file->m_mutex);
        // Only a commit of the outermost level writes to disk. A commit further in merges the
        // writes into the level around it, and without commit they are dropped at any level.
        if (commit && level == 1) {
            DWORD code = file->CommitLocked();
            // The enum value is the index, Profile 0 and UserValues 1, so another kind would need
            // a larger array from each caller.
            DWORD& result = results[static_cast<int>(file->m_kind)];
            // Keeps the first failure of a kind; the stores after it are still committed.
            if (result == 0)
                result = code;
        } else {
            file->EndLevelLocked(level, commit);
        }
    }
    return results[0] ? results[0] : results[1];
}

} // namespace kivbase

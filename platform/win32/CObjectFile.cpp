#include "CObjectFile.h"

#include <win32/WinError.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr DWORD kMagic = 0x4B323357; // "W32K"
constexpr DWORD kVersion = 1;

// The state record as it lies in the file.
struct SRecord {
    DWORD magic;
    DWORD version;
    DWORD kind;
    LONG maximum;
    LONG count;
    DWORD mutexOwned;
    DWORD reserved[2];
};
static_assert(sizeof(SRecord) == 32);

constexpr off_t kEntriesOffset = sizeof(SRecord);
constexpr off_t kLockBase = 1 << 20;
constexpr off_t kGuardByte = kLockBase;
constexpr off_t kPresenceByte = kLockBase + 1;
constexpr off_t kMutexByte = kLockBase + 2;
constexpr off_t kEntryBase = kLockBase + 16;

bool SetLock(int fd, off_t offset, short type, bool wait) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    for (;;) {
        if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

bool SameFile(int fd, const std::string& path) {
    struct stat a {};
    struct stat b {};
    return fstat(fd, &a) == 0 && lstat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// Moves all size bytes at offset with pread or pwrite, which may move fewer.
template <typename Byte, typename Transfer>
bool TransferAll(int fd, Byte* data, std::size_t size, off_t offset, Transfer transfer) {
    while (size > 0) {
        const ssize_t n = transfer(fd, data, size, offset);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

bool WriteAll(int fd, const void* data, std::size_t size, off_t offset) {
    return TransferAll(fd, static_cast<const char*>(data), size, offset, pwrite);
}

bool ReadAll(int fd, void* data, std::size_t size, off_t offset) {
    return TransferAll(fd, static_cast<char*>(data), size, offset, pread);
}

} // namespace

std::unique_ptr<CObjectFile> CObjectFile::Open(const std::string& path, EKind kind, bool create,
                                               LONG initialCount, LONG maximumCount, bool& fresh,
                                               DWORD& error) {
    fresh = false;
    // A closing process may remove the file between our open and our guard
    // lock; then the file we hold is no longer the object and we start over.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
        const int fd = open(path.c_str(), flags, 0600);
        if (fd < 0) {
            error = errno == ELOOP ? ERROR_ACCESS_DENIED : Win32ErrorFromErrno(errno);
            return nullptr;
        }
        // Closing the descriptor drops every lock taken through it.
        auto fail = [fd, &error](DWORD code) {
            close(fd);
            error = code;
            return nullptr;
        };
        struct stat st {};
        if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
            return fail(ERROR_ACCESS_DENIED);
        }
        SetLock(fd, kGuardByte, F_WRLCK, true);
        if (!SameFile(fd, path)) {
            close(fd);
            continue;
        }
        SRecord record{};
        if (SetLock(fd, kPresenceByte, F_WRLCK, false)) {
            // Nobody has it open: whatever the file holds is left over from
            // processes that have ended.
            if (!create) {
                unlink(path.c_str());
                return fail(ERROR_FILE_NOT_FOUND);
            }
            record = SRecord{kMagic, kVersion, kind, maximumCount, initialCount, 0, {0, 0}};
            const off_t size =
                kEntriesOffset +
                (kind == kSemaphore ? kEntries * static_cast<off_t>(sizeof(LONG)) : 0);
            if (ftruncate(fd, 0) != 0 || ftruncate(fd, size) != 0 ||
                !WriteAll(fd, &record, sizeof(record), 0)) {
                const DWORD code = Win32ErrorFromErrno(errno);
                unlink(path.c_str());
                return fail(code);
            }
            fresh = true;
        } else if (!ReadAll(fd, &record, sizeof(record), 0) || record.magic != kMagic ||
                   record.version != kVersion) {
            return fail(ERROR_INVALID_DATA);
        } else if (record.kind != kind) {
            return fail(ERROR_INVALID_HANDLE);
        }
        // Shared presence from now on (converts an exclusive lock in place).
        SetLock(fd, kPresenceByte, F_RDLCK, false);
        SetLock(fd, kGuardByte, F_UNLCK, false);
        error = ERROR_SUCCESS;
        return std::unique_ptr<CObjectFile>(new CObjectFile(fd, path));
    }
    error = ERROR_SHARING_VIOLATION;
    return nullptr;
}

CObjectFile::~CObjectFile() {
    if (m_fd < 0) {
        return;
    }
    LockGuard();
    if (Lock(kPresenceByte, F_WRLCK, false) && SameFile(m_fd, m_path)) {
        unlink(m_path.c_str());
    }
    close(m_fd); // releases every lock of this description
}

bool CObjectFile::Lock(off_t offset, short type, bool wait) {
    return SetLock(m_fd, offset, type, wait);
}

void CObjectFile::LockGuard() {
    Lock(kGuardByte, F_WRLCK, true);
}
void CObjectFile::UnlockGuard() {
    Lock(kGuardByte, F_UNLCK, false);
}

bool CObjectFile::TryLockMutex() {
    return Lock(kMutexByte, F_WRLCK, false);
}
void CObjectFile::UnlockMutex() {
    Lock(kMutexByte, F_UNLCK, false);
}

bool CObjectFile::TryLockEntry(int index) {
    return Lock(kEntryBase + index, F_WRLCK, false);
}
void CObjectFile::UnlockEntry(int index) {
    Lock(kEntryBase + index, F_UNLCK, false);
}

bool CObjectFile::ReadState(SState& state) {
    SRecord record{};
    if (!ReadAll(m_fd, &record, sizeof(record), 0) || record.magic != kMagic) {
        return false;
    }
    state = SState{record.kind, record.maximum, record.count, record.mutexOwned};
    return true;
}

bool CObjectFile::WriteState(const SState& state) {
    const SRecord record{kMagic,      kVersion,         state.kind, state.maximum,
                         state.count, state.mutexOwned, {0, 0}};
    return WriteAll(m_fd, &record, sizeof(record), 0);
}

bool CObjectFile::ReadEntries(std::vector<LONG>& held) {
    held.assign(kEntries, 0);
    return ReadAll(m_fd, held.data(), held.size() * sizeof(LONG), kEntriesOffset);
}

bool CObjectFile::WriteEntry(int index, LONG held) {
    return WriteAll(m_fd, &held, sizeof(held),
                    kEntriesOffset + index * static_cast<off_t>(sizeof(LONG)));
}

#include "CObjectFile.h"

#include <win32/WinError.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr DWORD kMagic = 0x4B323357; // "W32K"
// 2: both kinds have the entries and the same size; entries stay claimed
// while their process has the semaphore open.
constexpr DWORD kVersion = 2;

static_assert(sizeof(CObjectFile::SRecord) == 32);

constexpr off_t kEntriesOffset = sizeof(CObjectFile::SRecord);
constexpr off_t kFileSize = kEntriesOffset + CObjectFile::kEntries * sizeof(LONG);
constexpr off_t kLockBase = 1 << 20;
constexpr off_t kGuardByte = kLockBase;
constexpr off_t kPresenceByte = kLockBase + 1;
constexpr off_t kMutexByte = kLockBase + 2;
constexpr off_t kEntryBase = kLockBase + 16;

bool SetLock(int fd, off_t offset, off_t length, short type, bool wait) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = length;
    for (;;) {
        if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

bool SetLock(int fd, off_t offset, short type, bool wait) {
    return SetLock(fd, offset, 1, type, wait);
}

} // namespace

std::unique_ptr<CObjectFile> CObjectFile::Open(const std::string& path, EKind kind, bool create,
                                               LONG initialCount, LONG maximumCount, bool& fresh,
                                               DWORD& error) {
    fresh = false;
    // A closing process may remove the file between our open and our
    // presence lock; then the file we hold is no longer the object and we
    // start over.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
        const int fd = open(path.c_str(), flags, 0600);
        if (fd < 0) {
            error = errno == ELOOP ? ERROR_ACCESS_DENIED : Win32ErrorFromErrno(errno);
            return nullptr;
        }
        // Closing the descriptor drops every lock taken through it; a file
        // that did not attach is not ours to remove. Attach checks that the
        // file is a plain file of this user's.
        std::unique_ptr<CObjectFile> file(new CObjectFile(fd, path));
        switch (file->Attach(kind, create, initialCount, maximumCount, fresh, error)) {
        case kAttached:
            return file;
        case kNotAttached:
            error = ERROR_FILE_NOT_FOUND;
            [[fallthrough]];
        case kFailed:
            file->m_path.clear();
            return nullptr;
        case kStale:
            file->m_path.clear();
            break;
        }
    }
    error = ERROR_SHARING_VIOLATION;
    return nullptr;
}

// Whoever holds the presence lock exclusively is alone with the object: the
// first user making it fresh, or its last user removing the file. Everybody
// else holds it shared; so a process that cannot have it exclusively waits
// for it shared, which it gets once a first user is done, and then has an
// object that is ready.
CObjectFile::EAttach CObjectFile::Attach(EKind kind, bool create, LONG initialCount,
                                         LONG maximumCount, bool& fresh, DWORD& error) {
    fresh = false;
    const bool bAlone = SetLock(m_fd, kPresenceByte, F_WRLCK, false);
    if (!bAlone && !SetLock(m_fd, kPresenceByte, F_RDLCK, true)) {
        error = Win32ErrorFromErrno(errno);
        return kFailed;
    }
    auto give_up = [this](EAttach result) {
        SetLock(m_fd, kPresenceByte, F_UNLCK, false);
        return result;
    };
    struct stat st {};
    if (fstat(m_fd, &st) != 0) {
        error = Win32ErrorFromErrno(errno);
        return give_up(kFailed);
    }
    if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        error = ERROR_ACCESS_DENIED;
        return give_up(kFailed);
    }
    // Removed by its last user before we had the lock (the folder is
    // private, so a file that is still linked is the one at our path).
    if (st.st_nlink == 0) {
        return give_up(kStale);
    }
    if (st.st_size != kFileSize && !bAlone) {
        error = ERROR_INVALID_DATA;
        return give_up(kFailed);
    }
    if (bAlone) {
        // Nobody has it open: whatever the file holds is left over from
        // processes that have ended, or from this one.
        if (!create) {
            return give_up(kNotAttached);
        }
        if (st.st_size != kFileSize && ftruncate(m_fd, kFileSize) != 0) {
            error = Win32ErrorFromErrno(errno);
            return give_up(kFailed);
        }
        if (!Map(error)) {
            return give_up(kFailed);
        }
        *m_pRecord = SRecord{kMagic, kVersion, kind, maximumCount, initialCount, 0, 0, 0};
        // Written only where needed: a clean page stays clean.
        for (int i = 0; i < kEntries; ++i) {
            if (m_pEntries[i] != 0) {
                m_pEntries[i] = 0;
            }
        }
        fresh = true;
        // Shared from now on (converts the exclusive lock in place).
        SetLock(m_fd, kPresenceByte, F_RDLCK, false);
    } else {
        if (!Map(error) || m_pRecord->magic != kMagic || m_pRecord->version != kVersion ||
            m_pRecord->entriesUsed < 0 || m_pRecord->entriesUsed > kEntries) {
            error = ERROR_INVALID_DATA;
            return give_up(kFailed);
        }
        if (m_pRecord->kind != kind) {
            error = ERROR_INVALID_HANDLE;
            return give_up(kFailed);
        }
    }
    error = ERROR_SUCCESS;
    return kAttached;
}

bool CObjectFile::Map(DWORD& error) {
    if (m_pMapping != nullptr) {
        return true;
    }
    void* p = mmap(nullptr, kFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
    if (p == MAP_FAILED) {
        error = Win32ErrorFromErrno(errno);
        return false;
    }
    m_pMapping = p;
    m_pRecord = static_cast<SRecord*>(p);
    m_pEntries = reinterpret_cast<LONG*>(static_cast<char*>(p) + kEntriesOffset);
    return true;
}

CObjectFile::~CObjectFile() {
    if (m_pMapping != nullptr) {
        munmap(m_pMapping, kFileSize);
    }
    if (m_fd < 0) {
        return;
    }
    struct stat st {};
    if (!m_path.empty() && Lock(kPresenceByte, F_WRLCK, false) && fstat(m_fd, &st) == 0 &&
        st.st_nlink > 0) {
        unlink(m_path.c_str());
    }
    close(m_fd); // releases every lock of this description
}

void CObjectFile::Retire() {
    // Presence, mutex and every entry in one go.
    SetLock(m_fd, kPresenceByte, kEntryBase + kEntries - kPresenceByte, F_UNLCK, false);
}

CObjectFile::EReopen CObjectFile::Reopen(EKind kind, bool create, LONG initialCount,
                                         LONG maximumCount, bool& fresh, DWORD& error) {
    switch (Attach(kind, create, initialCount, maximumCount, fresh, error)) {
    case kAttached:
        return kReopened;
    case kNotAttached:
        return kNotOpen;
    case kStale:
        return kGone;
    case kFailed:
        break;
    }
    return kReopened;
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

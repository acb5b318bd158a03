// The file that carries one named mutex or semaphore between processes.
//
// Each process that has the object open holds one open file description of
// it and takes open-file-description locks on separate bytes of it:
//   guard     exclusive, briefly, around every change of the state record;
//   presence  shared, for as long as the process has the object open, so that
//             an opener can tell whether anybody else still has it;
//   mutex     exclusive, while a thread of the process owns the mutex;
//   entry i   exclusive, while the process holds semaphore counts recorded in
//             holder entry i.
// The kernel drops every lock of a process that dies, which is what lets a
// dead holder be detected. The file starts with a small state record; a
// semaphore's holder entries follow it.
#pragma once

#include <win32/WinTypes.h>

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

class CObjectFile {
public:
    enum EKind : DWORD { kMutex = 1, kSemaphore = 2 };

    struct SState {
        DWORD kind = 0;
        LONG maximum = 0;
        LONG count = 0;
        DWORD mutexOwned = 0; // set by an owner, cleared on release
    };

    // Holder entries of a semaphore: how many processes can hold counts at
    // the same time.
    static constexpr int kEntries = 1024;

    // Opens the object whose file is path, or with create makes it when no process
    // has it open (a stale file of ended processes starts fresh); fresh tells
    // which. Null with error set (ERROR_FILE_NOT_FOUND when it does not exist
    // and create is false; ERROR_INVALID_HANDLE when the name belongs to an
    // object of another kind).
    static std::unique_ptr<CObjectFile> Open(const std::string& path, EKind kind, bool create,
                                             LONG initialCount, LONG maximumCount, bool& fresh,
                                             DWORD& error);
    // Closes; the last process to close removes the file.
    ~CObjectFile();

    CObjectFile(const CObjectFile&) = delete;
    CObjectFile& operator=(const CObjectFile&) = delete;

    const std::string& Path() const { return m_path; }

    void LockGuard();
    void UnlockGuard();

    bool TryLockMutex();
    void UnlockMutex();
    bool TryLockEntry(int index);
    void UnlockEntry(int index);

    bool ReadState(SState& state);
    bool WriteState(const SState& state);
    bool ReadEntries(std::vector<LONG>& held);
    bool WriteEntry(int index, LONG held);

private:
    CObjectFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}

    bool Lock(off_t offset, short type, bool wait);

    int m_fd;
    std::string m_path;
};

// The file that carries one named mutex or semaphore between processes.
//
// Each process that has the object open holds one open file description of
// it, maps its state into memory and takes open-file-description locks on
// separate bytes of it:
//   guard     exclusive, briefly, around every change of a semaphore's
//             state;
//   presence  shared, for as long as the process has the object open;
//             exclusive while a process is alone with it: its first user
//             making it fresh, or its last user removing the file;
//   mutex     exclusive, while a thread of the process owns the mutex;
//   entry i   exclusive, while the process has the semaphore open and has
//             taken a count of it at least once: holder entry i records the
//             counts it holds.
// The kernel drops every lock of a process that dies, which is what lets a
// dead holder be detected. The file holds a small state record and a
// semaphore's holder entries; both kinds have the same size.
//
// The last process to close the object removes the file. A process that
// still has other objects of the same folder open may keep the file instead
// (Retire): it gives up its presence and every lock, so that for the others
// the object has ended exactly as if the file were gone, and it can open the
// object again (Reopen) without looking the name up and making the file anew.
#pragma once

#include <win32/WinTypes.h>

#include <sys/types.h>

#include <memory>
#include <string>

class CObjectFile {
public:
    enum EKind : DWORD { kMutex = 1, kSemaphore = 2 };

    // The state record as it lies in the file.
    struct SRecord {
        DWORD magic;
        DWORD version;
        DWORD kind;
        LONG maximum;
        LONG count;
        DWORD mutexOwned; // set by an owner, cleared on release
        LONG entriesUsed; // no holder entry from here on has been claimed
        DWORD reserved;
    };

    // Holder entries of a semaphore: how many processes can have taken
    // counts of it and still have it open at the same time.
    static constexpr int kEntries = 1024;

    // Opens the object whose file is path, or with create makes it when no process
    // has it open (a stale file of ended processes starts fresh); fresh tells
    // which. Null with error set (ERROR_FILE_NOT_FOUND when nobody has it open
    // and create is false; ERROR_INVALID_HANDLE when the name belongs to an
    // object of another kind).
    static std::unique_ptr<CObjectFile> Open(const std::string& path, EKind kind, bool create,
                                             LONG initialCount, LONG maximumCount, bool& fresh,
                                             DWORD& error);
    // Removes the file when no other process has the object open; closes.
    ~CObjectFile();

    CObjectFile(const CObjectFile&) = delete;
    CObjectFile& operator=(const CObjectFile&) = delete;

    // Gives up the presence and every lock of this process, keeping the file
    // open: the process has closed the object.
    void Retire();
    enum EReopen { kReopened, kNotOpen, kGone };
    // Opens a retired file's object again, as Open would: kNotOpen when
    // nobody has it open and create is false (the file stays retired), kGone
    // when the file is no longer the object's (the caller opens by path);
    // kReopened with error 0 or, on a failure, error set.
    EReopen Reopen(EKind kind, bool create, LONG initialCount, LONG maximumCount, bool& fresh,
                   DWORD& error);

    const std::string& Path() const { return m_path; }

    // The mapped state; changed only under the guard (the mutex marker under
    // the mutex lock).
    SRecord& Record() const { return *m_pRecord; }
    LONG& Entry(int index) const { return m_pEntries[index]; }

    void LockGuard();
    void UnlockGuard();

    bool TryLockMutex();
    void UnlockMutex();
    bool TryLockEntry(int index);
    void UnlockEntry(int index);

private:
    enum EAttach { kAttached, kNotAttached, kStale, kFailed };

    CObjectFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}

    // Joins the object as its first user or as one more.
    EAttach Attach(EKind kind, bool create, LONG initialCount, LONG maximumCount, bool& fresh,
                   DWORD& error);
    bool Map(DWORD& error);
    bool Lock(off_t offset, short type, bool wait);

    int m_fd;
    std::string m_path;
    void* m_pMapping = nullptr;
    SRecord* m_pRecord = nullptr;
    LONG* m_pEntries = nullptr;
};

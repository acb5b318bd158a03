// A process that closes a name while it keeps other objects of the folder
// open keeps the name's file for its next open. For every other process the
// object has ended all the same: what it held comes back, and a new open
// starts fresh. Checked against real second processes.
#include "HolderProcess.h"
#include "Win32Fixture.h"

#include <win32/Sync.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

std::size_t FileCount(const std::string& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++n;
    }
    return n;
}

ino_t OnlyFileBut(const std::string& folder, ino_t other) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        struct stat st {};
        if (stat(entry.path().c_str(), &st) == 0 && st.st_ino != other) {
            return st.st_ino;
        }
    }
    return 0;
}

} // namespace

class KeptObjectFile : public CWin32Fixture {
protected:
    void SetUp() override {
        CWin32Fixture::SetUp();
        m_keep = CreateSemaphoreA(nullptr, 1, 1, UniqueName("keep").c_str());
        ASSERT_NE(m_keep, nullptr);
        struct stat st {};
        ASSERT_EQ(FileCount(m_runtime), 1u);
        for (const auto& entry : std::filesystem::directory_iterator(m_runtime)) {
            ASSERT_EQ(stat(entry.path().c_str(), &st), 0);
        }
        m_keepInode = st.st_ino;
    }
    void TearDown() override {
        if (m_keep != nullptr) {
            CloseHandle(m_keep);
        }
        CWin32Fixture::TearDown();
    }

    HANDLE m_keep = nullptr;
    ino_t m_keepInode = 0;
};

TEST_F(KeptObjectFile, NextOpenUsesTheFileAndTheLastCloseRemovesAll) {
    const std::string name = UniqueName("init");
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    ASSERT_NE(mutex, nullptr);
    const ino_t inode = OnlyFileBut(m_runtime, m_keepInode);
    ASSERT_NE(inode, 0u);
    ASSERT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    ASSERT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
    EXPECT_EQ(FileCount(m_runtime), 2u) << "kept while the other object is open";

    for (int round = 0; round < 3; ++round) {
        mutex = CreateMutexA(nullptr, FALSE, name.c_str());
        ASSERT_NE(mutex, nullptr);
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "made fresh, as nobody had it open";
        EXPECT_EQ(OnlyFileBut(m_runtime, m_keepInode), inode) << "the same file, not a new one";
        EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0) << "not abandoned";
        EXPECT_TRUE(ReleaseMutex(mutex));
        CloseHandle(mutex);
    }
    EXPECT_EQ(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    CloseHandle(m_keep);
    m_keep = nullptr;
    EXPECT_EQ(FileCount(m_runtime), 0u) << "the folder's last close takes the kept file along";
}

TEST_F(KeptObjectFile, OthersSeeTheObjectEndedAndStartItFresh) {
    const std::string name = UniqueName("lock");
    HANDLE sem = CreateSemaphoreA(nullptr, 1, 1, name.c_str());
    ASSERT_NE(sem, nullptr);
    ASSERT_EQ(WaitForSingleObject(sem, 0), WAIT_OBJECT_0);
    CloseHandle(sem); // with its count still taken

    {
        CHolderProcess other(WIN32_OBJECT_HOLDER, {"open-semaphore", name});
        EXPECT_EQ(other.Greeting(), "created") << "nobody has it open";
        // Opened again here, it is the other process's object with its count.
        sem = CreateSemaphoreA(nullptr, 1, 1, name.c_str());
        ASSERT_NE(sem, nullptr);
        EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
        EXPECT_EQ(WaitForSingleObject(sem, 0), WAIT_OBJECT_0);
        CHolderProcess taker(WIN32_OBJECT_HOLDER, {"take-semaphore", name});
        EXPECT_EQ(taker.Greeting(), "busy");
        EXPECT_TRUE(ReleaseSemaphore(sem, 1, nullptr));
        CloseHandle(sem);
    }
    // The other process has ended and removed the file; the name opens anew.
    sem = CreateSemaphoreA(nullptr, 0, 1, name.c_str());
    ASSERT_NE(sem, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(WaitForSingleObject(sem, 0), WAIT_TIMEOUT) << "our initial count";
    CloseHandle(sem);
}

// What the process held when it closed its last handle comes back to the
// others although it keeps the file.
TEST_F(KeptObjectFile, WhatWasHeldAtTheCloseComesBack) {
    const std::string semName = UniqueName("sem");
    CHolderProcess semOther(WIN32_OBJECT_HOLDER, {"open-semaphore", semName});
    ASSERT_EQ(semOther.Greeting(), "created");
    HANDLE sem = OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, semName.c_str());
    ASSERT_NE(sem, nullptr);
    ASSERT_EQ(WaitForSingleObject(sem, 0), WAIT_OBJECT_0);
    CloseHandle(sem);
    CHolderProcess taker(WIN32_OBJECT_HOLDER, {"take-semaphore", semName});
    EXPECT_EQ(taker.Greeting(), "got");

    const std::string mutexName = UniqueName("mutex");
    HANDLE mutex = CreateMutexA(nullptr, TRUE, mutexName.c_str());
    ASSERT_NE(mutex, nullptr);
    // Another process has it open too, so the object outlives our handle.
    CHolderProcess opener(WIN32_OBJECT_HOLDER, {"hold-mutex", mutexName, "20"});
    ASSERT_EQ(opener.Greeting(), "timeout");
    CloseHandle(mutex); // still owned
    CHolderProcess next(WIN32_OBJECT_HOLDER, {"hold-mutex", mutexName});
    EXPECT_EQ(next.Greeting(), "abandoned");
}

// Where named objects live, and which folders are refused.
#include "Win32Fixture.h"

#include <HolderProcess.h>

#include <win32/NamedObjectFolder.h>
#include <win32/Sync.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Sets HOME for one test and gives the old value back.
class CHomeGuard {
public:
    explicit CHomeGuard(const std::string& home) {
        const char* old = std::getenv("HOME");
        m_had = old != nullptr;
        // Copied before setenv, which may invalidate the text that getenv points to.
        m_old = m_had ? old : "";
        setenv("HOME", home.c_str(), 1);
    }
    ~CHomeGuard() {
        if (m_had) {
            setenv("HOME", m_old.c_str(), 1);
        } else {
            unsetenv("HOME");
        }
    }
    // A copy would restore HOME a second time, perhaps after another test had changed it.
    CHomeGuard(const CHomeGuard&) = delete;
    CHomeGuard& operator=(const CHomeGuard&) = delete;

private:
    // Tells an unset HOME from an empty one; m_old is empty in both cases.
    bool m_had = false;
    std::string m_old;
};

// Lists the direct entries in no particular order, subfolders included but not entered. A missing
// folder makes the iterator throw, which fails the test.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}
} // namespace

class RuntimeFolder : public CWin32Fixture {};

TEST_F(RuntimeFolder, ObjectsLiveInTheRuntimeFolder) {
    HANDLE mutex = CreateMutexA(nullptr, FALSE, "plain");
    ASSERT_NE(mutex, nullptr);
    // The runtime folder is fresh for this test, so the one entry belongs to the mutex.
    EXPECT_EQ(FilesIn(m_runtime).size(), 1u);
    CloseHandle(mutex);
    EXPECT_TRUE(FilesIn(m_runtime).empty()) << "the last close removes the object";
}

TEST_F(RuntimeFolder, RefusesFoldersOthersCouldUse) {
    const struct {
        const char* what;
        unsigned mode;
        DWORD error;
    } cases[] = {
        {"group and others may enter", 0755, ERROR_ACCESS_DENIED},
        {"others may write", 0703, ERROR_ACCESS_DENIED},
        {"group may read", 0740, ERROR_ACCESS_DENIED},
        {"private", 0700, ERROR_SUCCESS},
    };
    for (const auto& c : cases) {
        // The mode goes into the name in decimal (0755 gives "mode493"), so each case gets a
        // folder of its own.
        const std::string folder = MakeFolder(std::string("mode") + std::to_string(c.mode), c.mode);
        // The variable changes between calls in one process, so the cases hold only if the folder
        // is looked up anew for each creation.
        setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
        HANDLE h = CreateSemaphoreA(nullptr, 1, 1, "x");
        EXPECT_EQ(h == nullptr ? GetLastError() : ERROR_SUCCESS, c.error) << c.what;
        EXPECT_EQ(OpenSemaphoreA(SEMAPHORE_ALL_ACCESS, FALSE, "x") != nullptr, h != nullptr);
        if (h != nullptr) {
            CloseHandle(h);
        } else {
            // The refusal must come before anything is written into the folder.
            EXPECT_TRUE(FilesIn(folder).empty()) << c.what;
        }
    }
}

TEST_F(RuntimeFolder, RefusesWhatIsNotAFolder) {
    setenv("XDG_RUNTIME_DIR", WriteFile("plainfile", "x").c_str(), 1);
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, "x"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // A path that does not exist gives a different error from one that is not a folder, and is not
    // created on demand.
    setenv("XDG_RUNTIME_DIR", (m_base + "/missing").c_str(), 1);
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, "x"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(RuntimeFolder, RefusesAFolderOfAnotherUser) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "giving a folder to another user needs root";
    }
    const std::string folder = MakeFolder("foreign");
    // The folder keeps its mode of 0700, so the owner is the one thing wrong with it. The id 12345
    // just has to differ from root's 0.
    ASSERT_EQ(chown(folder.c_str(), 12345, 12345), 0);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    EXPECT_EQ(CreateSemaphoreA(nullptr, 1, 1, "x"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    unsetenv("XDG_RUNTIME_DIR");
    const std::string home = MakeFolder("userhome");
    // The name ends in the effective user id, which is 0 here because the test has been skipped
    // for other users.
    const std::string fallback = home + "/.cache/win32-0";
    // mkdir makes one level at a time, so the parent comes first.
    ASSERT_EQ(mkdir((home + "/.cache").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(fallback.c_str(), 0700), 0);
    ASSERT_EQ(chown(fallback.c_str(), 12345, 12345), 0);
    CHomeGuard guard(home);
    EXPECT_EQ(CreateSemaphoreA(nullptr, 1, 1, "x"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // What is wrong can be told to the user.
    std::string located;
    std::string problem;
    EXPECT_EQ(Win32CheckNamedObjectFolder(located, problem), ERROR_ACCESS_DENIED);
    // The path is filled in even when the folder is refused, so a message can name it.
    EXPECT_EQ(located, fallback);
    EXPECT_EQ(problem, "belongs to user 12345, not to this user (0)");
}

// Without XDG_RUNTIME_DIR the folder is made under the user's home, where no
// other user can make it first; a shared temporary folder plays no part.
TEST_F(RuntimeFolder, FallbackFolderIsMadePrivateUnderTheHome) {
    unsetenv("XDG_RUNTIME_DIR");
    const std::string home = MakeFolder("userhome");
    CHomeGuard guard(home);
    // Mode 01777 imitates a shared temporary folder. TMPDIR points to it, so an object put there
    // by mistake would show up in the check for emptiness below.
    const std::string tmp = MakeFolder("tmp", 01777);
    setenv("TMPDIR", tmp.c_str(), 1);
    const std::string fallback = home + "/.cache/win32-" + std::to_string(geteuid());

    HANDLE sem = CreateSemaphoreA(nullptr, 1, 1, "fallback");
    ASSERT_NE(sem, nullptr);
    struct stat st {};
    // lstat does not follow links, so a symbolic link here would fail the folder test.
    ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(FilesIn(fallback).size(), 1u);
    EXPECT_TRUE(FilesIn(tmp).empty());
    std::string folder;
    std::string problem;
    EXPECT_EQ(Win32CheckNamedObjectFolder(folder, problem), ERROR_SUCCESS);
    EXPECT_EQ(folder, fallback);
    {
        // The other process can say "opened" only while sem is still open, since the last close
        // removes the object. That is why CloseHandle comes after this block.
        CHolderProcess other(WIN32_OBJECT_HOLDER, {"open-semaphore", "fallback"});
        EXPECT_EQ(other.Greeting(), "opened") << "the other process finds the same folder";
    }
    CloseHandle(sem);

    // A fallback folder that lets others in, or a link planted in its place,
    // is not used, and the check says why.
    chmod(fallback.c_str(), 0777);
    EXPECT_EQ(CreateSemaphoreA(nullptr, 1, 1, "fallback"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Win32CheckNamedObjectFolder(folder, problem), ERROR_ACCESS_DENIED);
    EXPECT_EQ(problem, "has mode 0777: other users may enter it (it must be 0700)");
    // symlink fails on an existing path, so the real folder has to go first.
    std::filesystem::remove_all(fallback);
    // The target is a private 0700 folder of this user and would pass by itself, so the refusal
    // must come from the link.
    const std::string elsewhere = MakeFolder("elsewhere");
    ASSERT_EQ(symlink(elsewhere.c_str(), fallback.c_str()), 0);
    EXPECT_EQ(CreateSemaphoreA(nullptr, 1, 1, "fallback"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(FilesIn(elsewhere).empty());
    EXPECT_EQ(Win32CheckNamedObjectFolder(folder, problem), ERROR_ACCESS_DENIED);
    EXPECT_NE(problem.find("symbolic link"), std::string::npos) << problem;
    unsetenv("TMPDIR");
}

TEST_F(RuntimeFolder, NamesStayInsideTheFolder) {
    // The runtime folder lies directly below m_base, so a name such as "../escape" taken as a path
    // would add an entry here.
    const std::size_t parentBefore = FilesIn(m_base).size();
    const char* names[] = {"../escape",   "a/b/c",
                           "/etc/passwd", "..",
                           ".",           "Tarvo32@4: Semaphor to access data",
                           "back\\slash", "\xC3\xA9t\xC3\xA9"};
    std::vector<HANDLE> handles;
    for (const char* name : names) {
        HANDLE h = CreateSemaphoreA(nullptr, 1, 1, name);
        ASSERT_NE(h, nullptr) << name;
        // An existing object would give ERROR_ALREADY_EXISTS, so success shows that no two of
        // these names were mapped to the same object.
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << name << " is a name of its own";
        handles.push_back(h);
    }
    // Listed while the handles are open, because closing them removes the files.
    const auto files = FilesIn(m_runtime);
    EXPECT_EQ(files.size(), std::size(names));
    for (const auto& file : files) {
        // The text is a set of characters, not a prefix: a file name may use nothing else, which
        // rules out slashes, dots and backslashes.
        EXPECT_EQ(file.find_first_not_of("win32-obj-0123456789abcdef"), std::string::npos) << file;
    }
    EXPECT_EQ(FilesIn(m_base).size(), parentBefore);
    for (HANDLE h : handles) {
        CloseHandle(h);
    }
}

TEST_F(RuntimeFolder, LongNamesStayDistinct) {
    // The names are 301 bytes long, more than the usual limit of 255 for a file name, and differ
    // in the last byte. Simply cutting them would make both the same object.
    const std::string stem(300, 'n');
    HANDLE a = CreateMutexA(nullptr, FALSE, (stem + "a").c_str());
    HANDLE b = CreateMutexA(nullptr, FALSE, (stem + "b").c_str());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Reports on the second creation: b did not open the mutex of a.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(FilesIn(m_runtime).size(), 2u);
    for (const auto& file : FilesIn(m_runtime)) {
        EXPECT_LT(file.size(), 256u);
    }
    CloseHandle(a);
    CloseHandle(b);
}

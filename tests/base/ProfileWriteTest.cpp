// Writing the profile: where new keys and sections go, deletes, what a write
// keeps, file modes, and failures that must leave the old file intact.
#include "StoreEnv.h"

#include <base/Stores.h>
#include <base/kivBase.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The fixture starts without a profile. A test that needs one calls SetText first, and the others
// see how a missing or odd one is treated.
class ProfileWrite : public ::testing::Test {
protected:
    std::string Text() const { return CStoreEnv::ReadFile(m_env.Profile()); }
    void SetText(const std::string& text) const { CStoreEnv::WriteFile(m_env.Profile(), text); }
    // The mask drops the file type bits, so the result compares directly with a value such as
    // 0600. A path that cannot be examined gives 0.
    static mode_t ModeOf(const fs::path& path) {
        struct stat st {};
        stat(path.c_str(), &st);
        return st.st_mode & 07777;
    }
    // Tells a replaced file from one left alone, since a write that changes something puts a new
    // file in place of the old one.
    static ino_t InodeOf(const fs::path& path) {
        struct stat st {};
        stat(path.c_str(), &st);
        return st.st_ino;
    }
    CStoreEnv m_env;
};

// Blank lines at the end of a section stay behind a new key, so New lands right after x=1. A
// comment counts as content, so Other goes after the tail comment.
TEST_F(ProfileWrite, NewKeysGoToTheEndOfTheirSectionAndNewSectionsToTheEnd) {
    SetText("; head\n[A]\nx=1\n\n\n[B]\ny=2\n; tail comment\n");
    EXPECT_EQ(basWriteProfileStringA("a", "New", "n"), 0u);
    EXPECT_EQ(basWriteProfileStringA("B", "Other", "o"), 0u);
    EXPECT_EQ(basWriteProfileStringA("C", "k", "v"), 0u);
    EXPECT_EQ(Text(), "; head\n[A]\nx=1\nNew=n\n\n\n[B]\ny=2\n; tail comment\nOther=o\n[C]\nk=v\n");
}

// Only the text after the equals sign and its blanks is replaced. A semicolon inside a value
// starts no comment, so the rest of that line goes with the old value.
TEST_F(ProfileWrite, ReplacingAValueKeepsTheLinesSpelling) {
    SetText("[Sec]\n  MyKey = old value ; not a comment\nz=1\n");
    EXPECT_EQ(basWriteProfileStringA("SEC", "mykey", "new"), 0u);
    EXPECT_EQ(Text(), "[Sec]\n  MyKey = new\nz=1\n");
}

TEST_F(ProfileWrite, FirstProfileIsCreatedReadableByTheUserAlone) {
    // Under this umask a file created with the usual 0666 would end up as 0644, so a result of
    // 0600 must come from the mode the write asks for.
    umask(0022);
    EXPECT_EQ(basWriteProfileStringA("Communication", "SMTPUserPassword", "secret"), 0u);
    EXPECT_EQ(ModeOf(m_env.Profile()), 0600u);
    EXPECT_EQ(Text(), "[Communication]\nSMTPUserPassword=secret\n");
}

// Since a write replaces the file, its mode has to be carried over. Neither 0644 nor 0640 is the
// 0600 a new profile gets, so a mode that was not carried over shows.
TEST_F(ProfileWrite, ExistingFileKeepsItsMode) {
    SetText("[A]\nx=1\n");
    chmod(m_env.Profile().c_str(), 0644);
    EXPECT_EQ(basWriteProfileStringA("A", "x", "2"), 0u);
    EXPECT_EQ(ModeOf(m_env.Profile()), 0644u);
    chmod(m_env.Profile().c_str(), 0640);
    EXPECT_EQ(basWriteProfileStringA("A", "x", "3"), 0u);
    EXPECT_EQ(ModeOf(m_env.Profile()), 0640u);
}

TEST_F(ProfileWrite, WriteThatChangesNothingLeavesTheFileAlone) {
    SetText("[A]\nx=1\n");
    ino_t before = InodeOf(m_env.Profile());
    EXPECT_EQ(basWriteProfileStringA("A", "X", "1"), 0u);
    EXPECT_EQ(basWriteProfileStringA("A", "missing", nullptr), 0u);
    EXPECT_EQ(InodeOf(m_env.Profile()), before);
    // A real change must give a new inode. Without this check, the equal inodes above would prove
    // nothing.
    EXPECT_EQ(basWriteProfileStringA("A", "X", "2"), 0u);
    EXPECT_NE(InodeOf(m_env.Profile()), before);
}

TEST_F(ProfileWrite, DeletesKeysAndSections) {
    SetText("[A]\nx=1\ny=2\nX=dup\n[B]\nz=3\n[a]\nx=hidden\n");
    // Deleting removes every x in the first section of that name, whatever its case, but does not
    // reach into the later [a].
    EXPECT_EQ(basWriteProfileStringA("A", "x", nullptr), 0u);
    EXPECT_EQ(Text(), "[A]\ny=2\n[B]\nz=3\n[a]\nx=hidden\n");
    char buf[16];
    basGetProfileStringA("A", "x", "gone", buf, sizeof buf);
    EXPECT_STREQ(buf, "gone"); // the duplicate section stays hidden behind the first
    // A null key deletes the section, and here all sections of that name go, so the hidden [a]
    // does not come to light.
    EXPECT_EQ(basWriteProfileStringA("a", nullptr, nullptr), 0u);
    EXPECT_EQ(Text(), "[B]\nz=3\n");
    EXPECT_EQ(basDeleteProfileKey("B", "z"), 0u);
    // Unlike a write with a null text, which returns 0 for a missing key, this call reports that
    // there was nothing to delete. The emptied section keeps its header.
    EXPECT_EQ(basDeleteProfileKey("B", "z"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Text(), "[B]\n");
}

// A later section of the same name is not merged into the first, so a key found only there reads
// as absent. A write changes just the first k, whereas a delete takes the duplicates too.
TEST_F(ProfileWrite, DuplicatesTheFirstOneIsReadAndWritten) {
    SetText("[A]\nk=first\nk=second\n[A]\nk=third\nonly=second section\n");
    char buf[32];
    basGetProfileStringA("a", "K", "", buf, sizeof buf);
    EXPECT_STREQ(buf, "first");
    basGetProfileStringA("A", "only", "absent", buf, sizeof buf);
    EXPECT_STREQ(buf, "absent");
    EXPECT_EQ(basWriteProfileStringA("A", "k", "changed"), 0u);
    EXPECT_EQ(Text(), "[A]\nk=changed\nk=second\n[A]\nk=third\nonly=second section\n");
}

TEST_F(ProfileWrite, RefusesTextsThatWouldChangeTheFilesStructure) {
    SetText("[A]\nx=1\n");
    const std::string before = Text();
    // Each text would read back as something else: a line break starts a new line, a bracket ends
    // or opens a header, an equals sign splits the key early, a semicolon makes a comment, and a
    // leading blank is trimmed away.
    struct {
        const char* section;
        const char* key;
        const char* text;
    } cases[] = {
        {"A", "x", "1\n[Injected]\nk=v"},
        {"A", "x", "a\rb"},
        {"A]", "x", "v"},
        {"A\n", "x", "v"},
        {"A", "x=y", "v"},
        {"A", ";x", "v"},
        {"A", "[x", "v"},
        {"A", " x", "v"},
        {"", "x", "v"},
        {"A", "", "v"},
        {nullptr, "x", "v"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(basWriteProfileStringA(c.section, c.key, c.text), ERROR_INVALID_PARAMETER)
            << (c.section ? c.section : "(null)") << "/" << c.key;
    EXPECT_EQ(Text(), before);
}

TEST_F(ProfileWrite, MissingFolderGivesACode) {
    setenv("TARVO_HOME", (m_env.Root() / "no-such-folder").c_str(), 1);
    EXPECT_EQ(basWriteProfileStringA("A", "x", "1"), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(fs::exists(m_env.Root() / "no-such-folder"));
}

// A folder the writer may not change. Root may change any folder, so as root the
// write runs in a child that has given up its rights.
TEST_F(ProfileWrite, ReadOnlyFolderGivesACodeAndKeepsTheOldFile) {
    SetText("[A]\nx=old\n");
    chmod(m_env.Profile().c_str(), 0644);
    // The child must still be able to pass through the root folder and read the profile after
    // changing user, so that the missing write right on the home folder is what stops it.
    chmod(m_env.Root().c_str(), 0755);
    chmod(m_env.Home().c_str(), 0555);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            // The group is changed first, because after setuid the process no longer has the right
            // to change it.
            if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0)
                _exit(100);
        }
        DWORD code = basWriteProfileStringA("A", "x", "new");
        // The exit code tells the parent what happened: 100 for no change of user, 101 for a write
        // that succeeded, 102 for some other error. _exit keeps the child from running the rest of
        // the test program and its cleanup.
        _exit(code == ERROR_ACCESS_DENIED ? 0 : code == 0 ? 101 : 102);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    chmod(m_env.Home().c_str(), 0700);
    EXPECT_EQ(Text(), "[A]\nx=old\n");
    for (const auto& entry : fs::directory_iterator(m_env.Home()))
        EXPECT_EQ(entry.path().filename(), "Tarvo.ini"); // no half-written file beside it
}

TEST_F(ProfileWrite, UnreadableProfileIsNeverOverwritten) {
    // A folder in the profile's place cannot be read as a file even by root, whom file modes would
    // not stop.
    fs::create_directory(m_env.Profile());
    EXPECT_NE(basWriteProfileStringA("A", "x", "1"), 0u);
    EXPECT_TRUE(fs::is_directory(m_env.Profile()));
}

// The list follows what a read can reach: the key before any section, the duplicate B and the
// whole second [b] are left out, and values come without their quotes.
TEST_F(ProfileWrite, ListShowsTheVisibleKeysInFileOrder) {
    SetText("orphan=1\n[B]\nb=2\nB=dup\n[A]\na=\"q\"\n[b]\nc=3\n");
    std::vector<SProfileEntry> entries;
    ASSERT_EQ(basListProfile(entries), 0u);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].section + "/" + entries[0].key + "=" + entries[0].value, "B/b=2");
    EXPECT_EQ(entries[1].section + "/" + entries[1].key + "=" + entries[1].value, "A/a=q");
    std::string value;
    EXPECT_EQ(basGetProfileValue("b", "B", value), 0u);
    EXPECT_EQ(value, "2");
    EXPECT_EQ(basGetProfileValue("b", "c", value), ERROR_FILE_NOT_FOUND);
}

} // namespace

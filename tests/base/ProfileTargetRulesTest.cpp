// Profile behaviour that readers of the target system's profile rely on: a
// default comes back without trailing blanks, a lone CR ends a line (so a
// file with CR endings reads and is written line by line), and a file
// rewritten in place is read afresh even when no change watch runs and its
// modification time was set back.
#include "StoreEnv.h"

#include <TempFolder.h>

#include <base/kivBase.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Get(const char* section, const char* key, const char* def = "<default>") {
    char buffer[64];
    basGetProfileStringA(section, key, def, buffer, sizeof buffer);
    return buffer;
}

class ProfileTargetRules : public ::testing::Test {
protected:
    CStoreEnv m_env;
};

TEST_F(ProfileTargetRules, DefaultComesBackWithoutTrailingBlanks) {
    CStoreEnv::WriteFile(m_env.Profile(), "[Common]\nKey=  value  \n");
    EXPECT_EQ(Get("Common", "Missing", "  padded \t "), "  padded");
    EXPECT_EQ(Get("Common", "Missing", "   "), "");
    EXPECT_EQ(Get("Common", "Key", "unused  "), "value");
    char buffer[8];
    EXPECT_EQ(basGetProfileStringA("Common", "Missing", "abc   ", buffer, sizeof buffer), 3u);
}

TEST_F(ProfileTargetRules, FileWithCrEndingsReadsAndIsWrittenLineByLine) {
    CStoreEnv::WriteFile(m_env.Profile(), "[Common]\rLoggingLevel=9\r[Other]\rK=v\r");
    EXPECT_EQ(basGetProfileInt("Common", "LoggingLevel", 0), 9);
    EXPECT_EQ(Get("Other", "K"), "v");
    // New lines go where a reader of the target system looks for them, with
    // the file's own line ending.
    ASSERT_EQ(basWriteProfileStringA("Common", "New", "n"), 0u);
    ASSERT_EQ(basWriteProfileStringA("Third", "T", "t"), 0u);
    EXPECT_EQ(CStoreEnv::ReadFile(m_env.Profile()),
              "[Common]\rLoggingLevel=9\rNew=n\r[Other]\rK=v\r[Third]\rT=t\r");
}

// The change watch needs to read the folder; a reader that may only pass
// through it checks the file itself on every read. Root reads any folder, so
// as root the reader is a child that runs as daemon.
TEST_F(ProfileTargetRules, RewriteInPlaceWithTheOldTimeIsSeenWithoutAWatch) {
    const bool root = geteuid() == 0;
    const CTempFolder made("cfgp-nowatch");
    ASSERT_TRUE(made.Ok());
    std::string why;
    if (root) {
        ASSERT_TRUE(made.OpenToOtherUsers(&why)) << why;
    }
    const fs::path folder = made.Path();
    const fs::path profile = folder / "Tarvo.ini";
    CStoreEnv::WriteFile(profile, "[Common]\nKey=first\n");
    chmod(profile.c_str(), 0644);
    chmod(folder.c_str(), root ? 0711 : 0300);

    int ask[2];
    int told[2];
    ASSERT_EQ(pipe(ask), 0);
    ASSERT_EQ(pipe(told), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ask[0]);
        close(told[1]);
        const passwd* daemon = getpwnam("daemon");
        if (root && (!daemon || setgroups(0, nullptr) != 0 || setgid(daemon->pw_gid) != 0 ||
                     setuid(daemon->pw_uid) != 0))
            _exit(10);
        setenv("TARVO_HOME", folder.c_str(), 1);
        if (Get("Common", "Key") != "first")
            _exit(11);
        char c;
        if (write(ask[1], "r", 1) != 1 || read(told[0], &c, 1) != 1)
            _exit(12);
        _exit(Get("Common", "Key") == "other" ? 0 : 13);
    }
    close(ask[1]);
    close(told[0]);
    char c;
    ASSERT_EQ(read(ask[0], &c, 1), 1);
    // Same size, same inode, and the modification time set back to what it was.
    struct stat before {};
    ASSERT_EQ(stat(profile.c_str(), &before), 0);
    int fd = open(profile.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, "other", 5, 13), 5);
    struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(futimens(fd, times), 0);
    close(fd);
    ASSERT_EQ(write(told[1], "w", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    close(ask[0]);
    close(told[1]);
    chmod(folder.c_str(), 0700);
    fs::remove_all(folder);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace

// The profile in a program folder that several users share, written by real
// processes of real users (root, nobody, daemon) through tarvo-settings: a
// file nobody may write, or this writer may not, is refused and left as it
// is; a shared file stays writable for everybody who could write it; lock
// files and profiles that are symbolic links. Runs as root only, since only
// root can start processes of other users.
#include "ProcessRun.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <memory>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string kTool = std::string(CFGP_BIN_DIR) + "/tarvo-settings";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

struct SFileState {
    bool exists = false;
    bool link = false;
    ino_t ino = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    std::string text;
    bool operator==(const SFileState&) const = default;
};

SFileState StateOf(const fs::path& path) {
    SFileState s;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return s;
    s.exists = true;
    s.link = S_ISLNK(st.st_mode);
    s.ino = st.st_ino;
    s.uid = st.st_uid;
    s.gid = st.st_gid;
    s.mode = st.st_mode & 07777;
    if (!s.link)
        s.text = ReadFile(path);
    return s;
}

uid_t Uid(const char* user) {
    const passwd* pw = getpwnam(user);
    return pw ? pw->pw_uid : static_cast<uid_t>(-1);
}

gid_t Gid(const char* name) {
    const struct group* gr = getgrnam(name);
    return gr ? gr->gr_gid : static_cast<gid_t>(-1);
}

// True when every folder on the way to path lets other users pass (x for
// others): the writers run the build's own tarvo-settings and libraries.
bool OthersCanReach(fs::path path) {
    for (path = fs::absolute(path); !path.empty(); path = path.parent_path()) {
        struct stat st {};
        if (stat(path.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0)
            return false;
        if (path == path.root_path())
            break;
    }
    return true;
}

class SharedFolder : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root: the writers run as nobody and daemon";
        if (Uid("nobody") == static_cast<uid_t>(-1) || Uid("daemon") == static_cast<uid_t>(-1))
            GTEST_SKIP() << "needs the users nobody and daemon";
        if (access("/usr/bin/setpriv", X_OK) != 0)
            GTEST_SKIP() << "needs setpriv to run a process as another user";
        if (!OthersCanReach(CFGP_BIN_DIR) || !OthersCanReach(CFGP_LIB_DIR))
            GTEST_SKIP() << "other users cannot reach the build's programs in " CFGP_BIN_DIR
                            " (a folder on the way gives them no x right)";
        // Other users must reach it.
        m_folder = std::make_unique<CTempFolder>("cfgp-shared");
        std::string why;
        ASSERT_TRUE(m_folder->OpenToOtherUsers(&why)) << why;
        m_root = m_folder->Path();
        fs::create_directory(Program());
        chmod(Program().c_str(), 0777);
    }
    void TearDown() override { m_folder.reset(); }

    fs::path Program() const { return m_root / "program"; }
    fs::path Profile() const { return Program() / "Tarvo.ini"; }

    // tarvo-settings profile set, as user (root: this process's own user).
    SRunResult Set(const std::string& user, const std::string& key, const std::string& value) {
        std::vector<std::string> args = {
            "--home", Program().string(), "profile", "set", "Common", key, value};
        if (user == "root")
            return RunProgram(kTool, args);
        const passwd* pw = getpwnam(user.c_str());
        args.insert(args.begin(),
                    {"--reuid=" + std::to_string(pw->pw_uid),
                     "--regid=" + std::to_string(pw->pw_gid), "--init-groups", kTool});
        return RunProgram("/usr/bin/setpriv", args);
    }

    void MakeProfile(mode_t mode, uid_t uid = 0, gid_t gid = 0) const {
        WriteFile(Profile(), "; shared profile\n[Common]\nLoggingLevel=5\n");
        ASSERT_EQ(chown(Profile().c_str(), uid, gid), 0);
        ASSERT_EQ(chmod(Profile().c_str(), mode), 0);
    }

    std::unique_ptr<CTempFolder> m_folder;
    fs::path m_root;
};

TEST_F(SharedFolder, FilesNobodyOrThisWriterMayNotWriteAreRefusedAndLeftAsTheyAre) {
    struct {
        const char* name;
        mode_t mode;
        const char* group;
        const char* writer;
    } cases[] = {
        {"read-only profile, root", 0444, "root", "root"},
        {"read-only profile, another user", 0444, "root", "nobody"},
        {"profile of another user in a folder everybody writes", 0644, "root", "nobody"},
        {"group profile, a user outside the group", 0660, "nogroup", "daemon"},
    };
    for (const auto& c : cases) {
        MakeProfile(c.mode, 0, Gid(c.group));
        const SFileState before = StateOf(Profile());
        SRunResult r = Set(c.writer, "LoggingLevel", "9");
        EXPECT_EQ(r.status, 1) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find("(code 5)"), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(StateOf(Profile()), before) << c.name;
    }
}

TEST_F(SharedFolder, SharedProfileStaysWritableForEveryUserWhoCouldWriteIt) {
    struct {
        const char* name;
        mode_t mode;
        const char* owner;
        const char* group;
        bool groupKept; // a group whose rights differ from everybody's stays
        std::vector<const char*> writers;
    } cases[] = {
        {"0666 profile",
         0666,
         "root",
         "root",
         false,
         {"root", "nobody", "daemon", "root", "nobody"}},
        {"0660 profile of a group", 0660, "root", "nogroup", true, {"nobody", "root", "nobody"}},
        // Root's lock file must not shut the owner of a private profile out.
        {"0600 profile of a user", 0600, "nobody", "nogroup", true, {"root", "nobody", "root"}},
    };
    for (const auto& c : cases) {
        fs::remove(Program() / "Tarvo.ini.lock");
        MakeProfile(c.mode, Uid(c.owner), Gid(c.group));
        int n = 0;
        for (const char* writer : c.writers) {
            const std::string key = std::string("By") + writer + std::to_string(n++);
            SRunResult r = Set(writer, key, "written");
            ASSERT_EQ(r.status, 0) << c.name << ", " << key << ": " << r.err;
            const SFileState now = StateOf(Profile());
            EXPECT_EQ(now.mode, c.mode) << c.name << ", " << key;
            if (c.groupKept) {
                EXPECT_EQ(now.gid, Gid(c.group)) << c.name << ", " << key;
            }
            EXPECT_NE(now.text.find(key + "=written\n"), std::string::npos) << c.name;
            // The lock file is as open as the profile, so the next user may take it.
            const SFileState lock = StateOf(Program() / "Tarvo.ini.lock");
            EXPECT_FALSE(lock.link);
            EXPECT_EQ(lock.mode, c.mode & 0666) << c.name << ", " << key;
            if (c.groupKept) {
                EXPECT_EQ(lock.gid, Gid(c.group)) << c.name << ", " << key;
            }
        }
        EXPECT_NE(StateOf(Profile()).text.find("LoggingLevel=5\n"), std::string::npos);
    }
    // Root gives the file back to the owner it had.
    MakeProfile(0660, Uid("nobody"), Gid("nogroup"));
    ASSERT_EQ(Set("root", "ByRoot", "1").status, 0);
    EXPECT_EQ(StateOf(Profile()).uid, Uid("nobody"));
}

TEST_F(SharedFolder, SymbolicLinks) {
    const fs::path elsewhere = m_root / "elsewhere";
    fs::create_directory(elsewhere);
    chmod(elsewhere.c_str(), 0777);

    // A lock file that is a link is refused, and nothing is made where it points.
    MakeProfile(0666);
    const fs::path victim = m_root / "victim";
    fs::create_symlink(victim, Program() / "Tarvo.ini.lock");
    SFileState before = StateOf(Profile());
    for (const char* writer : {"root", "nobody"}) {
        SRunResult r = Set(writer, "LoggingLevel", "9");
        EXPECT_EQ(r.status, 1) << writer << ": " << r.err;
        EXPECT_NE(r.err.find("(code 5)"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(fs::symlink_status(victim))) << writer;
        EXPECT_EQ(StateOf(Profile()), before) << writer;
    }
    fs::remove(Program() / "Tarvo.ini.lock");

    // A profile that is a link is written through to its target, replaced in
    // the target's folder under the target's lock.
    fs::remove(Profile());
    const fs::path target = elsewhere / "Tarvo.ini";
    WriteFile(target, "[Common]\nLoggingLevel=5\n");
    chmod(target.c_str(), 0666);
    fs::create_symlink(target, Profile());
    for (const char* writer : {"root", "nobody"}) {
        SRunResult r = Set(writer, std::string("Via") + writer, "1");
        ASSERT_EQ(r.status, 0) << writer << ": " << r.err;
    }
    EXPECT_TRUE(fs::is_symlink(Profile()));
    EXPECT_EQ(ReadFile(target), "[Common]\nLoggingLevel=5\nViaroot=1\nVianobody=1\n");
    EXPECT_EQ(StateOf(target).mode, 0666u);
    EXPECT_TRUE(fs::exists(elsewhere / "Tarvo.ini.lock"));
    EXPECT_FALSE(fs::exists(Program() / "Tarvo.ini.tmp"));
    EXPECT_FALSE(fs::exists(elsewhere / "Tarvo.ini.tmp"));

    // A link that another user planted, to a file of somebody else's, is not
    // followed: root does not write where nobody chose.
    fs::remove(Profile());
    const fs::path rootsFile = m_root / "roots-file";
    WriteFile(rootsFile, "[Common]\nLoggingLevel=5\n");
    chmod(rootsFile.c_str(), 0644);
    fs::create_symlink(rootsFile, Profile());
    ASSERT_EQ(lchown(Profile().c_str(), Uid("nobody"), Gid("nogroup")), 0);
    before = StateOf(rootsFile);
    SRunResult r = Set("root", "LoggingLevel", "9");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("(code 5)"), std::string::npos) << r.err;
    EXPECT_EQ(StateOf(rootsFile), before);
}

} // namespace

namespace {

// The profile holds the SMTP password.
TEST(DemoProfile, IsReadableByItsUserAlone) {
    struct stat st {};
    ASSERT_EQ(stat((fs::path(CFGP_DEMO_DIR) / "Tarvo.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

} // namespace

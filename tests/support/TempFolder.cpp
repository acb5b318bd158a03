/*
 * Makes private folders with mkdtemp below one root and removes them with all they hold. A
 * CTempFolder removes its folder in its destructor, while those of NewTempFolder share one parent
 * that goes at exit. Failure to make a folder shows as an empty path, which callers have to check.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path MakeFolderBelow(const fs::path& parent, const std::string& prefix) {
    std::string pattern = (parent / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

// The program's folder for NewTempFolder, made on first use and removed at
// exit by the process that made it (a forked child that calls exit leaves it).
struct SProgramFolder {
    std::once_flag once;
    fs::path path;
    pid_t owner = -1;
};

SProgramFolder& ProgramFolder() {
    static SProgramFolder folder;
    // Runs once even when it fails, so a root that could not be made is not tried again. The
    // handler is registered after the static object is built and therefore runs before that object
    // is destroyed.
    std::call_once(folder.once, [] {
        folder.path = MakeFolderBelow(TestTempRoot(), "cfgp-test");
        folder.owner = getpid();
        if (!folder.path.empty()) {
            std::atexit([] {
                if (getpid() == ProgramFolder().owner)
                    RemoveTree(ProgramFolder().path);
            });
        }
    });
    return folder;
}

} // namespace

fs::path TestTempRoot() {
    for (const char* name : {"TEST_TMPDIR", "TMPDIR"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "/tmp";
}

CTempFolder::CTempFolder(const std::string& prefix)
    : m_path(MakeFolderBelow(TestTempRoot(), prefix)) {}

CTempFolder::~CTempFolder() {
    if (!m_path.empty())
        RemoveTree(m_path);
}

bool CTempFolder::OpenToOtherUsers(std::string* why) const {
    if (m_path.empty() || chmod(m_path.c_str(), 0711) != 0) {
        if (why != nullptr)
            *why = "cannot open " + m_path.string();
        return false;
    }
    // Every folder above needs the search right for others. The root is checked too and then ends
    // the loop, as it is its own parent.
    for (fs::path up = m_path.parent_path(); !up.empty(); up = up.parent_path()) {
        struct stat st {};
        if (stat(up.c_str(), &st) != 0 || (st.st_mode & S_IXOTH) == 0) {
            if (why != nullptr)
                *why = up.string() + " keeps other users out";
            return false;
        }
        if (up == up.root_path())
            break;
    }
    return true;
}

fs::path NewTempFolder(const std::string& prefix) {
    const fs::path& root = ProgramFolder().path;
    return root.empty() ? fs::path() : MakeFolderBelow(root, prefix);
}

void RemoveTree(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(path, ec))) {
        chmod(path.c_str(), 0700);
        for (auto it = fs::recursive_directory_iterator(path, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // Rights are given back before the iterator steps into the folder. Links are left out
            // because chmod would change their target, which may lie outside the tree.
            if (it->is_directory(ec) && !it->is_symlink(ec))
                chmod(it->path().c_str(), 0700);
        }
    }
    fs::remove_all(path, ec);
}

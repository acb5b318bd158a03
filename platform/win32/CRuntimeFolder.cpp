/*
 * Chooses the per-user folder for object files, checks that it belongs to this user alone, and
 * turns object names into file names. Locate and Win32CheckNamedObjectFolder both go through
 * LocateFolder, which takes a path from the environment or the home folder and ends in
 * CheckFolder; they differ in whether a readable reason comes back. ConfigKey reads the same
 * variables but leaves the file system alone. Nothing is remembered between calls.
 */
#include "CRuntimeFolder.h"

#include <win32/NamedObjectFolder.h>
#include <win32/WinError.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Stops at the first test that fails. The text put in problem is a phrase without a subject, since
// the caller has the folder's name; problem may be null.
DWORD CheckFolder(const std::string& folder, bool followLink, std::string* problem) {
    struct stat st {};
    const int rc = followLink ? stat(folder.c_str(), &st) : lstat(folder.c_str(), &st);
    auto refuse = [problem](DWORD code, const std::string& why) {
        if (problem != nullptr) {
            *problem = why;
        }
        return code;
    };
    if (rc != 0) {
        // Copied at once, because building the message may change errno.
        const int err = errno;
        return refuse(err == ENOENT ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(err),
                      std::string("cannot be looked at: ") + std::strerror(err));
    }
    if (S_ISLNK(st.st_mode)) {
        return refuse(ERROR_ACCESS_DENIED,
                      "is a symbolic link, which another user may have put in its place");
    }
    if (!S_ISDIR(st.st_mode)) {
        return refuse(ERROR_ACCESS_DENIED, "is not a folder");
    }
    if (st.st_uid != geteuid()) {
        return refuse(ERROR_ACCESS_DENIED, "belongs to user " + std::to_string(st.st_uid) +
                                               ", not to this user (" + std::to_string(geteuid()) +
                                               ")");
    }
    // The mask keeps the group and other bits: 0750 leaves 050 and is refused, 0700 leaves 0 and
    // passes.
    if ((st.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        return refuse(ERROR_ACCESS_DENIED, std::string("has mode ") + mode +
                                               ": other users may enter it (it must be 0700)");
    }
    return ERROR_SUCCESS;
}

// $HOME when it is an absolute path, else the home folder of the account.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return home;
    }
    const passwd* pw = getpwuid(geteuid());
    return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
}

DWORD LocateFolder(std::string& folder, std::string* problem) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] != '\0') {
        folder = runtime;
        // stat follows a link here, so the tests apply to the folder the variable leads to.
        return CheckFolder(folder, true, problem);
    }
    // Under the user's own home, where no other user can make it first.
    std::string home = HomeFolder();
    // "/home/u//" becomes "/home/u"; a lone "/" is kept and then refused as no home folder.
    while (home.size() > 1 && home.back() == '/') {
        home.pop_back();
    }
    if (home.empty() || home == "/") {
        folder.clear();
        if (problem != nullptr) {
            *problem = "XDG_RUNTIME_DIR is not set and the user has no home folder";
        }
        return ERROR_PATH_NOT_FOUND;
    }
    const std::string cache = home + "/.cache";
    // Set before anything is made, so that the caller can name the folder even after a failure.
    folder = cache + "/win32-" + std::to_string(geteuid());
    // Parent first, because mkdir makes a single level. EEXIST is no failure: what already stands
    // at the last level is judged by CheckFolder below.
    for (const std::string& level : {cache, folder}) {
        if (mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
            const int err = errno;
            if (problem != nullptr) {
                *problem = "cannot be made: " + std::string(std::strerror(err));
            }
            return Win32ErrorFromErrno(err);
        }
    }
    return CheckFolder(folder, false, problem);
}

const char kHex[] = "0123456789abcdef";

void AppendHex(std::string& out, unsigned char c) {
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

// 64-bit FNV-1a; the multiplication wraps modulo 2^64. The seed is a parameter so that one name
// can give two different hashes.
std::uint64_t Fnv1a(const std::string& text, std::uint64_t seed) {
    std::uint64_t h = seed;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

} // namespace

DWORD CRuntimeFolder::Locate(std::string& folder) {
    return LocateFolder(folder, nullptr);
}

std::string CRuntimeFolder::ConfigKey() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // An empty variable counts as unset, as in LocateFolder; the two must agree.
    if (runtime != nullptr && runtime[0] != '\0') {
        return std::string("runtime:") + runtime;
    }
    const char* home = std::getenv("HOME");
    return "home:" + std::to_string(geteuid()) + ":" + (home != nullptr ? home : "");
}

DWORD Win32CheckNamedObjectFolder(std::string& folder, std::string& problem) {
    problem.clear();
    return LocateFolder(folder, &problem);
}

std::string CRuntimeFolder::ObjectFileName(const std::string& name) {
    // Short names keep their whole text, so a listing of the folder can be
    // read back; longer ones would pass the file-name limit.
    constexpr std::size_t kWholeName = 100;
    constexpr std::size_t kPrefix = 40;
    std::string file = "win32-obj-";
    // 100 bytes give 10 + 200 = 210 characters. A longer name gives 10 + 80 + 1 + 32 = 123,
    // whatever its length.
    const std::size_t shown = name.size() <= kWholeName ? name.size() : kPrefix;
    for (std::size_t i = 0; i < shown; ++i) {
        AppendHex(file, static_cast<unsigned char>(name[i]));
    }
    if (shown < name.size()) {
        file += '-';
        // Both hashes cover the whole name, so names that share their first 40 bytes still get
        // different hash input. The "-" is no hex digit, which keeps long forms apart from short
        // ones.
        for (std::uint64_t h :
             {Fnv1a(name, 0xcbf29ce484222325ull), Fnv1a(name, 0x84222325cbf29ce4ull)}) {
            for (int shift = 56; shift >= 0; shift -= 8) {
                AppendHex(file, static_cast<unsigned char>(h >> shift));
            }
        }
    }
    return file;
}

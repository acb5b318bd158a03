#include "CRuntimeFolder.h"

#include <win32/WinError.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

DWORD CheckFolder(const std::string& folder, bool followLink) {
    struct stat st {};
    const int rc = followLink ? stat(folder.c_str(), &st) : lstat(folder.c_str(), &st);
    if (rc != 0) {
        return errno == ENOENT ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(errno);
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
        return ERROR_ACCESS_DENIED;
    }
    return ERROR_SUCCESS;
}

const char kHex[] = "0123456789abcdef";

void AppendHex(std::string& out, unsigned char c) {
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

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
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] != '\0') {
        folder = runtime;
        return CheckFolder(folder, true);
    }
    const char* tmp = std::getenv("TMPDIR");
    folder = (tmp != nullptr && tmp[0] != '\0') ? tmp : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    folder += "/win32-" + std::to_string(geteuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return Win32ErrorFromErrno(errno);
    }
    return CheckFolder(folder, false);
}

std::string CRuntimeFolder::ObjectFileName(const std::string& name) {
    // Short names keep their whole text, so a listing of the folder can be
    // read back; longer ones would pass the file-name limit.
    constexpr std::size_t kWholeName = 100;
    constexpr std::size_t kPrefix = 40;
    std::string file = "win32-obj-";
    const std::size_t shown = name.size() <= kWholeName ? name.size() : kPrefix;
    for (std::size_t i = 0; i < shown; ++i) {
        AppendHex(file, static_cast<unsigned char>(name[i]));
    }
    if (shown < name.size()) {
        file += '-';
        for (std::uint64_t h :
             {Fnv1a(name, 0xcbf29ce484222325ull), Fnv1a(name, 0x84222325cbf29ce4ull)}) {
            for (int shift = 56; shift >= 0; shift -= 8) {
                AppendHex(file, static_cast<unsigned char>(h >> shift));
            }
        }
    }
    return file;
}

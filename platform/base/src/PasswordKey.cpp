/*
 * Reads the key of the password coding from its file and creates that file on first use.
 * LoadPasswordKey tries ReadKey; if the file is missing, MakeKey puts one in place and ReadKey
 * runs again, so the key handed out is the one on disk even if another process linked its own
 * first. A damaged file is reported and left alone, because a new key could not decode what the
 * old one coded.
 */
#include "PasswordKey.h"

#include "StorePaths.h"

#include <base/kivBase.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivbase {

namespace {

const char kKeyFileName[] = "Password.key";

// read may deliver fewer bytes than asked, so the loop goes on from done. End of file before size
// bytes counts as failure, which covers a file cut short after its size was checked.
bool ReadAll(int fd, std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool RandomBytes(std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = getrandom(data + done, size - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the new directory entry durable. This is best effort: the key is already in place, so a
// failure here is ignored.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

enum class EReadResult { Read, Missing, Failed, Damaged };

EReadResult ReadKey(const std::string& path, PasswordKey& key) {
    // O_NONBLOCK keeps the open from hanging when a FIFO stands at the path; the type check below
    // then rejects it.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return EReadResult::Missing;
        // O_NOFOLLOW fails with ELOOP on a symbolic link.
        return errno == ELOOP ? EReadResult::Damaged : EReadResult::Failed;
    }
    struct stat st;
    EReadResult result = EReadResult::Read;
    if (fstat(fd, &st) != 0)
        result = EReadResult::Failed;
    else if (!S_ISREG(st.st_mode) || st.st_size != static_cast<off_t>(key.size()))
        result = EReadResult::Damaged;
    else if (!ReadAll(fd, key.data(), key.size()))
        result = EReadResult::Failed;
    close(fd);
    return result;
}

// Makes a new key under a temporary name and links it into place. True when a
// key file stands at path afterwards, ours or one another process linked first.
bool MakeKey(const std::string& folder, const std::string& path) {
    std::string temp = path + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    PasswordKey fresh;
    // The contents are synced before the link, so the final name does not come to stand for data
    // that a crash could still lose.
    bool ok = fchmod(fd, 0600) == 0 && RandomBytes(fresh.data(), fresh.size()) &&
              WriteAll(fd, fresh.data(), fresh.size()) && fsync(fd) == 0;
    explicit_bzero(fresh.data(), fresh.size());
    // close comes first in the condition so that it runs even after an earlier step failed.
    ok = close(fd) == 0 && ok;
    // link never replaces a name that exists, a symbolic link included.
    if (ok && link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST)
        ok = false;
    // After a successful link the file has two names, and removing this one leaves the key in
    // place.
    unlink(temp.c_str());
    if (ok)
        SyncFolder(folder);
    return ok;
}

} // namespace

std::string PasswordKeyPath() {
    return ProgramFolder() + "/" + kKeyFileName;
}

DWORD LoadPasswordKey(PasswordKey& key) {
    const std::string folder = ProgramFolder();
    const std::string path = folder + "/" + kKeyFileName;
    EReadResult result = ReadKey(path, key);
    if (result == EReadResult::Missing) {
        if (!MakeKey(folder, path))
            return BAS_E_PASSWORD_KEY;
        result = ReadKey(path, key);
    }
    switch (result) {
    case EReadResult::Read:
        return 0;
    case EReadResult::Damaged:
        // A failed read may have filled part of the key, so it is wiped before returning.
        explicit_bzero(key.data(), key.size());
        return BAS_E_PASSWORD_KEY_DAMAGED;
    default:
        explicit_bzero(key.data(), key.size());
        return BAS_E_PASSWORD_KEY;
    }
}

} // namespace kivbase

/*
 * Keeps a few numbers in a text file of "Name=Number" lines. Read loads the file into m_entries,
 * and Get answers from there without touching the disk. Write and Remove both go through Change,
 * which edits the file itself and not m_entries, so an object read earlier keeps its old values
 * until Read runs again. Change holds a lock from before its own read until after the rename; Read
 * takes no lock and relies on the rename to see a whole file.
 */
#include "CSetupState.h"

#include <base/kivBase.h>
#include <win32/WinError.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::size_t kMaxFileSize = 64 * 1024;

// '\n' is not trimmed because SplitLines has already cut there; '\r' is, so files with CRLF line
// ends parse too.
std::string Trim(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    const std::size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

bool ParseNumber(const std::string& text, DWORD& value) {
    // Ten digits at most keep std::stoull from overflowing and throwing. 4294967296 also has ten
    // digits, so the range check below is still needed. Signs, inner blanks and an empty text are
    // refused, and value is then left alone.
    if (text.empty() || text.size() > 10 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long n = std::stoull(text);
    if (n > 0xFFFFFFFFull)
        return false;
    value = static_cast<DWORD>(n);
    return true;
}

// The name of a "Name=..." line, or "" for comments, blanks and other lines.
std::string LineName(const std::string& line) {
    const std::string text = Trim(line);
    if (text.empty() || text[0] == '#' || text[0] == ';')
        return {};
    const std::size_t equals = text.find('=');
    return equals == std::string::npos ? std::string() : Trim(text.substr(0, equals));
}

// A final newline adds no empty line: "a\nb\n" gives "a" and "b". Change puts "\n" after each line
// again, so a file that ends in a newline comes out byte for byte the same.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

DWORD ReadWhole(const std::string& path, std::string& text) {
    FILE* f = std::fopen(path.c_str(), "rb");
    // A missing file needs its own code, since Change starts a new file on exactly this one.
    if (f == nullptr)
        return errno == ENOENT ? ERROR_FILE_NOT_FOUND : Win32ErrorFromErrno(errno);
    char buffer[4096];
    std::size_t n;
    DWORD code = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        text.append(buffer, n);
        if (text.size() > kMaxFileSize) {
            code = ERROR_INVALID_DATA;
            break;
        }
    }
    if (code == 0 && std::ferror(f))
        code = ERROR_GEN_FAILURE;
    std::fclose(f);
    // Part of a file must not pass for the whole: callers get either all of the text or none.
    if (code != 0)
        text.clear();
    return code;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal may interrupt the write before a byte is taken; a short write just moves done
        // forward. A result of 0 counts as a failure, so the loop cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Replaces path by text through a temporary file in the same folder.
DWORD Replace(const std::string& path, const std::string& text) {
    std::string temp = path + ".XXXXXX";
    // mkstemp puts the chosen name into temp itself, which rename and unlink use later.
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        return Win32ErrorFromErrno(errno);
    struct stat st {};
    // The new file takes over the permission bits of the old one, as the rename would otherwise
    // leave it with those of the temporary file; 0600 is for a file that did not exist.
    const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0600;
    DWORD code = 0;
    // The data must be on disk before the rename. Otherwise a crash could leave the final name on
    // a file whose content never arrived.
    if (!WriteAll(fd, text) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        code = Win32ErrorFromErrno(errno ? errno : EIO);
    ::close(fd);
    if (code == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        code = Win32ErrorFromErrno(errno);
    if (code != 0) {
        ::unlink(temp.c_str());
        return code;
    }
    const std::string folder = path.substr(0, path.rfind('/'));
    // Syncing the folder makes the rename itself durable. A failure here is not reported, because
    // the new file is already in place.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

} // namespace

const std::vector<std::string>& CSetupState::Names() {
    static const std::vector<std::string> names = {"LastCheck", "ServerVersion",
                                                   "InstalledVersion"};
    return names;
}

std::string CSetupState::KnownName(const std::string& name) {
    for (const std::string& known : Names()) {
        if (strcasecmp(known.c_str(), name.c_str()) == 0)
            return known;
    }
    return {};
}

std::string CSetupState::Path() {
    char szPath[4096];
    basCreatePath(fsGetTarvoProgramPath(), "Setup\\setiface.state", szPath, sizeof szPath);
    return szPath;
}

DWORD CSetupState::Read() {
    // Cleared first, so that after a failed read Get gives 0 and not the values of an earlier
    // read.
    m_entries.clear();
    std::string text;
    const DWORD code = ReadWhole(Path(), text);
    for (const std::string& line : SplitLines(text)) {
        const std::string name = KnownName(LineName(line));
        if (name.empty())
            continue;
        SEntry entry{name, 0, false};
        const std::string trimmed = Trim(line);
        // LineName found a name, so there is an '=' in the line. " LastCheck = 12 " gives "12";
        // "LastCheck=1=2" gives "1=2", which is no number and leaves an invalid entry.
        entry.valid = ParseNumber(Trim(trimmed.substr(trimmed.find('=') + 1)), entry.value);
        if (!entry.valid)
            entry.value = 0;
        // The last line of a name counts, as a writer replaces the first.
        std::erase_if(m_entries, [&](const SEntry& e) { return e.name == name; });
        m_entries.push_back(entry);
    }
    return code;
}

DWORD CSetupState::Get(const std::string& name, bool* pValid) const {
    for (const SEntry& e : m_entries) {
        if (strcasecmp(e.name.c_str(), name.c_str()) == 0) {
            if (pValid != nullptr)
                *pValid = e.valid;
            return e.value;
        }
    }
    if (pValid != nullptr)
        *pValid = false;
    return 0;
}

DWORD CSetupState::Write(const std::string& name, DWORD value) {
    return Change(name, &value);
}

DWORD CSetupState::Remove(const std::string& name) {
    return Change(name, nullptr);
}

// A null pValue removes the name, any other sets it.
DWORD CSetupState::Change(const std::string& name, const DWORD* pValue) {
    const std::string known = KnownName(name);
    if (known.empty())
        return ERROR_INVALID_PARAMETER;
    const std::string path = Path();
    const std::string folder = path.substr(0, path.rfind('/'));
    // Makes only the last folder of the path; the program folder must exist already.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return Win32ErrorFromErrno(errno);
    const std::string lockPath = path + ".lock";
    // The lock is on a file of its own because Replace puts a new file under the state file's
    // name: a lock on the old one would not hold back a writer that opens the new one.
    const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0)
        return Win32ErrorFromErrno(errno);
    while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    std::string text;
    DWORD code = ReadWhole(path, text);
    // A new file begins with this header. Removing a name from a missing file leaves out equal to
    // text below, so no file is made.
    if (code == ERROR_FILE_NOT_FOUND) {
        text = "# State of the setup interface: the update service's last check and part\n"
               "# versions. Numbers are unsigned decimal; LastCheck is seconds since\n"
               "# 1970-01-01 UTC, 0 for never.\n";
        code = 0;
    } else if (code == ERROR_INVALID_DATA) {
        code = 0; // an oversized file is not read: it is replaced
        text.clear();
    }
    // After any other read failure the file is left alone, since writing from an empty text would
    // lose its lines.
    if (code == 0) {
        std::string out;
        bool written = false;
        for (const std::string& line : SplitLines(text)) {
            // The first line of the name is replaced and later ones are dropped: writing 7 over
            // "LastCheck=1" and "lastcheck=2" leaves the single line "LastCheck=7".
            if (strcasecmp(LineName(line).c_str(), known.c_str()) == 0) {
                if (pValue != nullptr && !written)
                    out += known + "=" + std::to_string(*pValue) + "\n";
                written = true;
                continue;
            }
            out += line + "\n";
        }
        if (pValue != nullptr && !written)
            out += known + "=" + std::to_string(*pValue) + "\n";
        // Storing the value that is already there costs no write or sync.
        code = out == text ? 0 : Replace(path, out);
    }
    ::close(lock);
    // Closing the descriptor has released the lock. The lock file stays, as deleting it could let
    // two writers lock different files of the same name.
    return code;
}

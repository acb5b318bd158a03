/*
 * Lists the entries of a folder that match a wildcard pattern, on top of opendir and readdir.
 * FindFirstFileA splits the path, opens the folder and returns the first match; the handle is the
 * address of a CFindRecord, which FindNextFileA reads on from and FindClose frees. The set of live
 * records, guarded by g_lock, tells real handles from others.
 */
#include <win32/FileFind.h>
#include <win32/Mbcs.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace {

// Has no destructor of its own: whoever deletes a record must close dir first.
struct CFindRecord {
    DIR* dir = nullptr;
    std::string folder; // with a trailing "/"
    std::string pattern;
};

std::mutex g_lock;
// Call with g_lock held; the set is built on first use.
std::set<CFindRecord*>& LiveSearches() {
    static std::set<CFindRecord*> searches;
    return searches;
}

// Looks the pointer up without following it, so an unknown handle gives null.
CFindRecord* Live(HANDLE h) {
    std::lock_guard<std::mutex> guard(g_lock);
    auto* rec = static_cast<CFindRecord*>(h);
    return LiveSearches().count(rec) != 0 ? rec : nullptr;
}

// One character of a name against one of the pattern, without letter case.
bool SameCharacter(const char* a, std::size_t na, const char* b, std::size_t nb) {
    std::string x(a, na);
    std::string y(b, nb);
    return lstrcmpiA(x.c_str(), y.c_str()) == 0;
}

// For use on a character before the terminating zero, as Matches does.
std::size_t CharLength(const char* p) {
    return static_cast<std::size_t>(CharNextA(p) - p);
}

// Both texts are walked by whole characters, and the whole name must be used up. A "*" hands the
// rest of the pattern to a recursive call for each possible start in the name.
bool Matches(const char* pattern, const char* name) {
    while (*pattern != '\0') {
        if (*pattern == '*') {
            while (*pattern == '*')
                ++pattern;
            if (*pattern == '\0')
                return true;
            // "*.txt" against "a.b.txt" tries "a.b.txt", ".b.txt", "b.txt" and then ".txt", which
            // fits. The empty tail needs no try, since the rest of the pattern starts with
            // something other than "*" and takes at least one character.
            for (const char* n = name; *n != '\0'; n += CharLength(n))
                if (Matches(pattern, n))
                    return true;
            return false;
        }
        if (*name == '\0')
            return false;
        std::size_t np = CharLength(pattern);
        std::size_t nn = CharLength(name);
        if (*pattern != '?' && !SameCharacter(pattern, np, name, nn))
            return false;
        // The two lengths can differ: "?" is one byte but stands for a character of several, and İ
        // (two bytes) equals i (one byte) without case.
        pattern += *pattern == '?' ? 1 : np;
        name += nn;
    }
    return *name == '\0';
}

bool Fill(CFindRecord* rec, const dirent* entry, WIN32_FIND_DATAA* data) {
    std::size_t length = std::strlen(entry->d_name);
    // The name is copied with its terminating zero, so it must be shorter than MAX_PATH. Next
    // passes over a longer one.
    if (length >= MAX_PATH)
        return false;
    bool folder = entry->d_type == DT_DIR;
    bool link = entry->d_type == DT_LNK;
    // Some file systems report no type, so DT_UNKNOWN has to be settled with stat and lstat.
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
        // The kind of a link is that of what it names; a broken link is a file.
        std::string path = rec->folder + entry->d_name;
        struct stat st {};
        folder = stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        if (entry->d_type == DT_UNKNOWN) {
            struct stat lst {};
            link = lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
        }
    }
    *data = WIN32_FIND_DATAA{};
    DWORD attributes = 0;
    if (folder)
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (entry->d_name[0] == '.' && std::strcmp(entry->d_name, ".") != 0 &&
        std::strcmp(entry->d_name, "..") != 0)
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    if (link)
        attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    data->dwFileAttributes = attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
    std::memcpy(data->cFileName, entry->d_name, length + 1);
    return true;
}

// The next entry that matches, or false with the last error set.
bool Next(CFindRecord* rec, WIN32_FIND_DATAA* data) {
    for (;;) {
        // readdir returns null both at the end and on failure, and errno alone tells them apart. A
        // stat in Fill may have left a value there.
        errno = 0;
        const dirent* entry = readdir(rec->dir);
        if (entry == nullptr) {
            SetLastError(errno != 0 ? Win32ErrorFromErrno(errno) : ERROR_NO_MORE_FILES);
            return false;
        }
        if (Matches(rec->pattern.c_str(), entry->d_name) && Fill(rec, entry, data))
            return true;
    }
}

} // namespace

HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
    if (lpFileName == nullptr || lpFindFileData == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string path = lpFileName;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    std::size_t slash = path.rfind('/');
    // "logs\*.txt" gives "logs/" and "*.txt"; a bare "*.txt" searches "./".
    std::string folder = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
    std::string pattern = slash == std::string::npos ? path : path.substr(slash + 1);
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        int err = errno;
        SetLastError(err == ENOENT || err == ENOTDIR ? ERROR_PATH_NOT_FOUND
                                                     : Win32ErrorFromErrno(err));
        return INVALID_HANDLE_VALUE;
    }
    auto* rec = new CFindRecord{dir, folder, pattern};
    if (!Next(rec, lpFindFileData)) {
        DWORD code = GetLastError();
        closedir(dir);
        delete rec;
        // Running out of entries before the first match means that nothing was found, which has
        // its own code here.
        SetLastError(code == ERROR_NO_MORE_FILES ? ERROR_FILE_NOT_FOUND : code);
        return INVALID_HANDLE_VALUE;
    }
    std::lock_guard<std::mutex> guard(g_lock);
    // Registered after the first match, so a failed search never enters the set.
    LiveSearches().insert(rec);
    return rec;
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
    CFindRecord* rec = Live(hFindFile);
    if (rec == nullptr || lpFindFileData == nullptr) {
        SetLastError(rec == nullptr ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return Next(rec, lpFindFileData) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE hFindFile) {
    CFindRecord* rec = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        auto* candidate = static_cast<CFindRecord*>(hFindFile);
        // Erasing decides who frees the record: a second close of the same handle finds nothing
        // and fails.
        if (LiveSearches().erase(candidate) != 0)
            rec = candidate;
    }
    if (rec == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    closedir(rec->dir);
    delete rec;
    return TRUE;
}

/*
 * Lists, installs and removes language folders, where a folder counts as a language once its
 * Lang.dll reads as a resource module. Install and Remove take the named mutex, clear old work
 * folders and look at the disk again before they change anything. New content is built in a hidden
 * folder beside the target and renamed into place; removal renames the folder away first and
 * deletes it afterwards. So a half-copied or half-deleted tree does not stand under a language's
 * own name.
 */
#include "CLanguagePackages.h"

#include <base/kivBase.h>
#include <win32/ResourceModule.h>
#include <win32/Sync.h>
#include <win32/WinError.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char kModuleName[] = "Lang.dll";
// ReadLanguageModule takes the language's name from the string with this ID.
const UINT kNameString = 74;
// Bounds the buffer ReadLanguageModule allocates; a file of exactly this size is still read.
const std::uintmax_t kMaxModuleSize = 16u * 1024 * 1024;
const DWORD kMutexWaitMs = 10000;

DWORD CodeOf(const std::error_code& ec) {
    return ec ? Win32ErrorFromErrno(ec.value()) : 0;
}

// The folder's name as a language ID: decimal, 1 to 65535, no leading zero.
bool ParseId(const std::string& name, WORD& wId) {
    // Five digits at most keep stoul from overflowing. "1033" passes, "01033" is refused here, and
    // "65536" gets through to the range test below. Each ID therefore has just one spelling, the
    // one std::to_string gives.
    if (name.empty() || name.size() > 5 || name[0] == '0' ||
        name.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long n = std::stoul(name);
    if (n == 0 || n > 0xFFFF)
        return false;
    wId = static_cast<WORD>(n);
    return true;
}

// Reads folder/Lang.dll as a resource module; false when it is missing or
// not one.
bool ReadLanguageModule(const std::string& folder, SLanguage& language) {
    const fs::path path = fs::path(folder) / kModuleName;
    std::error_code ec;
    if (!fs::is_regular_file(fs::status(path, ec)))
        return false;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxModuleSize)
        return false;
    std::vector<BYTE> bytes(static_cast<std::size_t>(size));
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return false;
    const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    res::ModuleData data;
    std::string error;
    // A short read, such as from a file that shrank after its size was taken, counts as no module.
    if (n != bytes.size() || !res::ReadModule(bytes.data(), bytes.size(), data, error))
        return false;
    // A module without the name string still succeeds, with an empty name. wId is left alone;
    // callers that need it set it themselves.
    language.name.clear();
    for (const auto& [id, text] : data.strings) {
        if (id == kNameString)
            language.name = text;
    }
    return true;
}

std::vector<WORD> IdsIn(const std::string& folder) {
    std::vector<WORD> ids;
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing; the loop ends and
    // the IDs found so far are returned.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        WORD wId = 0;
        if (ParseId(it->path().filename().string(), wId))
            ids.push_back(wId);
    }
    // Directory order is unspecified. Sorting the numbers puts 9 before 1033, which sorting the
    // names would not.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The folder that holds the language folders.
std::string LanguagesRoot() {
    return fs::path(CLanguagePackages::LanguageFolder(CLanguagePackages::kEnglish))
        .parent_path()
        .string();
}

// The named mutex of the setup interface, held for one change.
class CSetifaceMutex {
public:
    // Afterwards either the mutex is owned and the code is 0, or it is not owned and the code is
    // nonzero. Callers must test WaitError before they touch the folders.
    CSetifaceMutex() {
        m_hMutex = CreateMutexA(nullptr, FALSE, "Setiface");
        if (m_hMutex == nullptr) {
            // The fallback keeps the code nonzero, as 0 would read as a mutex obtained.
            m_dwCode = GetLastError() ? GetLastError() : ERROR_GEN_FAILURE;
            return;
        }
        const DWORD wait = WaitForSingleObject(m_hMutex, kMutexWaitMs);
        // An abandoned mutex still passes to the waiter: its last owner ended without releasing
        // it. Work folders that owner left behind are removed by ClearLeftovers.
        if (wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED)
            m_bOwned = true;
        else
            m_dwCode = wait == WAIT_TIMEOUT ? ERROR_TIMEOUT : ERROR_GEN_FAILURE;
    }
    ~CSetifaceMutex() {
        if (m_bOwned)
            ReleaseMutex(m_hMutex);
        if (m_hMutex != nullptr)
            CloseHandle(m_hMutex);
    }
    // A copy would release and close the same handle a second time.
    CSetifaceMutex(const CSetifaceMutex&) = delete;
    CSetifaceMutex& operator=(const CSetifaceMutex&) = delete;
    DWORD WaitError() const { return m_dwCode; }

private:
    HANDLE m_hMutex = nullptr;
    bool m_bOwned = false;
    DWORD m_dwCode = 0;
};

// Flushes the folder's entries, so that new or renamed names in it survive a power loss. This is
// best effort: failures are not reported.
void SyncFolder(const std::string& folder) {
    if (const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A new, empty, hidden folder beside the language folders for one change.
DWORD MakeWorkFolder(const std::string& root, WORD wId, const char* kind, std::string& folder) {
    // mkdtemp replaces the six X's in place, giving for example ".1031.install-Ab12Cd". The
    // leading dot keeps IdsIn from taking it for a language, and being in root keeps the later
    // rename within one file system.
    std::string pattern = root + "/." + std::to_string(wId) + "." + kind + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        return Win32ErrorFromErrno(errno);
    folder = pattern;
    return 0;
}

// Work folders of changes that were interrupted (a crash, a full disk).
void ClearLeftovers(const std::string& root) {
    // Call this only with the mutex held, or it could delete the work folder of a change still
    // running. Paths are collected before deleting, so the iteration does not run over a folder
    // that is changing.
    std::error_code ec;
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // These marks must match the kinds passed to MakeWorkFolder, "install" and "remove".
        if (name.size() > 1 && name[0] == '.' &&
            (name.find(".install-") != std::string::npos ||
             name.find(".remove-") != std::string::npos))
            leftovers.push_back(it->path());
    }
    for (const fs::path& p : leftovers)
        fs::remove_all(p, ec);
}

DWORD CopyPlainFile(const fs::path& from, const fs::path& to, fs::perms perms) {
    // CopyTree checked the type earlier; O_NOFOLLOW makes the open fail if the name has become a
    // link since.
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0)
        return Win32ErrorFromErrno(errno);
    // Drops the set-ID and sticky bits and lets the owner read and write, so 0444 becomes 0644
    // before the umask applies.
    const mode_t mode = (static_cast<mode_t>(perms) & 0777) | 0600;
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return Win32ErrorFromErrno(err);
    }
    DWORD code = 0;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            code = Win32ErrorFromErrno(errno);
            break;
        }
        if (n == 0)
            break;
        // A write may take less than asked: if 40000 of 65536 bytes go out, the next round writes
        // the other 25536.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            // A write of nothing is treated as a full disk; otherwise the loop could spin forever.
            if (w <= 0) {
                code = Win32ErrorFromErrno(w < 0 ? errno : ENOSPC);
                break;
            }
            done += w;
        }
        if (code != 0)
            break;
    }
    if (code == 0 && ::fsync(out) != 0)
        code = Win32ErrorFromErrno(errno);
    ::close(in);
    // The file is closed in any case, but its error counts only when no earlier one is held.
    if (::close(out) != 0 && code == 0)
        code = Win32ErrorFromErrno(errno);
    return code;
}

// Copies the files and folders below from into the existing folder to, in
// name order. Anything else (a link, a device, a pipe) fails the copy: a
// package is plain files, and a link could bring in files from anywhere.
DWORD CopyTree(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    // Opening and advancing both stop the loop on an error, so one test here covers the two.
    // Without it a partial listing would pass for the whole package.
    if (ec)
        return CodeOf(ec);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.path().filename() < b.path().filename();
    });
    for (const fs::directory_entry& entry : entries) {
        // symlink_status does not follow links, so a link reaches the last branch even when it
        // points to a plain file.
        const fs::file_status st = entry.symlink_status(ec);
        if (ec)
            return CodeOf(ec);
        const fs::path target = to / entry.path().filename();
        DWORD code = 0;
        if (fs::is_directory(st)) {
            if (::mkdir(target.c_str(), 0755) != 0)
                return Win32ErrorFromErrno(errno);
            code = CopyTree(entry.path(), target);
        } else if (fs::is_regular_file(st)) {
            code = CopyPlainFile(entry.path(), target, st.permissions());
        } else {
            code = ERROR_BAD_FORMAT;
        }
        // What was copied so far stays in place; Install deletes the whole work folder on failure.
        if (code != 0)
            return code;
    }
    SyncFolder(to.string());
    return 0;
}

// Takes a folder out of the language folders at once, then deletes it.
DWORD Discard(const std::string& root, WORD wId, const std::string& folder) {
    std::string away;
    if (DWORD code = MakeWorkFolder(root, wId, "remove", away))
        return code;
    // rename may replace an empty folder, which is what MakeWorkFolder has just made. After it the
    // language is gone, however long the deletion takes.
    if (::rename(folder.c_str(), away.c_str()) != 0) {
        const int err = errno;
        ::rmdir(away.c_str());
        return Win32ErrorFromErrno(err);
    }
    SyncFolder(root);
    std::error_code ec;
    fs::remove_all(away, ec); // what stays is cleared by the next change
    return 0;
}

} // namespace

std::string CLanguagePackages::LanguageFolder(WORD wId) {
    // An empty result stands for failure; Install tests for it before building paths from it.
    char szFolder[4096];
    if (basCreateLanguagePath(wId, szFolder, sizeof szFolder) != 0)
        return {};
    return szFolder;
}

std::string CLanguagePackages::PackageFolder(WORD wId) {
    char szFolder[4096];
    const std::string relative = "Setup\\Packages\\" + std::to_string(wId);
    basCreatePath(fsGetTarvoProgramPath(), relative.c_str(), szFolder, sizeof szFolder);
    return szFolder;
}

// Reads the whole module, so a folder that exists but has no readable Lang.dll is not installed.
bool CLanguagePackages::IsInstalled(WORD wId) {
    SLanguage language;
    return ReadLanguageModule(LanguageFolder(wId), language);
}

bool CLanguagePackages::HasPackage(WORD wId) {
    SLanguage language;
    return ReadLanguageModule(PackageFolder(wId), language);
}

std::vector<SLanguage> CLanguagePackages::Installed() {
    std::vector<SLanguage> out;
    const std::string root = LanguagesRoot();
    for (WORD wId : IdsIn(root)) {
        // Only folders that are the language's folder by the base library.
        const std::string folder = LanguageFolder(wId);
        if (folder != root + "/" + std::to_string(wId))
            continue;
        SLanguage language;
        language.wId = wId;
        if (ReadLanguageModule(folder, language))
            out.push_back(language);
    }
    return out;
}

std::vector<SLanguage> CLanguagePackages::Available() {
    std::vector<SLanguage> out;
    const std::string root = fs::path(PackageFolder(kEnglish)).parent_path().string();
    for (WORD wId : IdsIn(root)) {
        SLanguage language;
        language.wId = wId;
        // The name comes from the package's own module, as nothing is installed yet to read it
        // from.
        if (!IsInstalled(wId) && ReadLanguageModule(PackageFolder(wId), language))
            out.push_back(language);
    }
    return out;
}

CLanguagePackages::ERemoval CLanguagePackages::CanRemove(WORD wId, WORD wShown) {
    // The fixed refusals come first, so English gives English even when it is also the language
    // shown, and the disk is read only for the rest.
    if (wId == kEnglish)
        return ERemoval::English;
    if (wId == wShown)
        return ERemoval::Shown;
    return IsInstalled(wId) ? ERemoval::Allowed : ERemoval::NotInstalled;
}

DWORD CLanguagePackages::Install(WORD wId) {
    const std::string package = PackageFolder(wId);
    std::error_code ec;
    // A link in place of the package folder is refused, even if it leads to a folder.
    if (!fs::is_directory(fs::symlink_status(package, ec)))
        return ERROR_FILE_NOT_FOUND;
    if (!HasPackage(wId))
        return ERROR_BAD_FORMAT;
    const std::string target = LanguageFolder(wId);
    if (target.empty())
        return ERROR_INVALID_PARAMETER;
    const std::string root = fs::path(target).parent_path().string();
    // The work folder is made inside root, so root must exist first; one that is already there is
    // no error.
    fs::create_directories(root, ec);
    if (ec)
        return CodeOf(ec);

    CSetifaceMutex mutex;
    if (DWORD code = mutex.WaitError())
        return code;
    ClearLeftovers(root);
    // Asked only under the mutex, since another process may have installed the language during the
    // wait of up to ten seconds.
    if (IsInstalled(wId))
        return ERROR_ALREADY_EXISTS;
    // mkdtemp makes the folder for its owner only; the chmod opens it for reading by other users,
    // since the rename keeps its mode.
    std::string work;
    if (DWORD code = MakeWorkFolder(root, wId, "install", work))
        return code;
    ::chmod(work.c_str(), 0755);
    // The copy is finished before the target is touched, so a failed copy leaves whatever stood
    // there.
    DWORD code = CopyTree(package, work);
    // A folder without a language module (what an old removal by hand left,
    // say) is not a language; the package takes its place.
    if (code == 0 && fs::exists(fs::symlink_status(target, ec)))
        code = Discard(root, wId, target);
    if (code == 0 && ::rename(work.c_str(), target.c_str()) != 0)
        code = Win32ErrorFromErrno(errno);
    if (code != 0) {
        // On each failure path the work folder still has its hidden name, because the rename is
        // the last step that can fail.
        fs::remove_all(work, ec);
        return code;
    }
    SyncFolder(root);
    return 0;
}

DWORD CLanguagePackages::Remove(WORD wId, WORD wShown) {
    // This first answer is given without the mutex, so a refusal does not have to wait for another
    // change.
    switch (CanRemove(wId, wShown)) {
    case ERemoval::English:
    case ERemoval::Shown:
        return ERROR_ACCESS_DENIED;
    case ERemoval::NotInstalled:
        return ERROR_FILE_NOT_FOUND;
    case ERemoval::Allowed:
        break;
    }
    const std::string target = LanguageFolder(wId);
    const std::string root = fs::path(target).parent_path().string();
    CSetifaceMutex mutex;
    if (DWORD code = mutex.WaitError())
        return code;
    ClearLeftovers(root);
    // Another process may have removed the language between CanRemove and getting the mutex.
    if (!IsInstalled(wId))
        return ERROR_FILE_NOT_FOUND;
    return Discard(root, wId, target);
}

WORD CLanguagePackages::LanguageOfModule(const std::string& modulePath) {
    const fs::path folder = fs::path(modulePath).parent_path();
    WORD wId = 0;
    if (!ParseId(folder.filename().string(), wId))
        return 0;
    // For a module in a folder named "1031", the ID counts only if LanguageFolder(1031) gives
    // exactly the same text; another spelling of the same folder yields 0. As ParseId refuses 0,
    // that value can stand for no language.
    return LanguageFolder(wId) == folder.string() ? wId : 0;
}

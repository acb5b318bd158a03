// tarvo-settings doctor: checks the stores, the lock folder and their modes
// as the user who runs it, and says what is wrong. One line per finding, "ok"
// or "problem", on standard output; exit status 1 when there is a problem.
#include "CommandGroup.h"

#include <base/Stores.h>
#include <base/kivBase.h>
#include <storage/kivDbs.h>
#include <win32/NamedObjectFolder.h>
#include <win32/NumberText.h>
#include <win32/WinError.h>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keeps the permission bits plus setuid, setgid and sticky, and drops the file type, so a regular
// file's st_mode of 0100644 gives "0644". The mask leaves at most four octal digits, which fit the
// eight bytes with room for the terminator.
std::string ModeText(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Win32ErrorText may give null for a code it has no text for; the word "failed" then stands in,
// and the number still tells the reader which code it was.
std::string CodeText(DWORD code) {
    LPCSTR text = Win32ErrorText(code);
    return std::string(text ? text : "failed") + " (code " + std::to_string(code) + ")";
}

// Gives the folder part of a path without touching the file system: "a/b" gives "a", "/b" gives
// "/" (cutting at the slash would leave nothing), and "b" gives "." for the current folder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// One run of the checks. Each check prints its findings as it goes through Ok() or Problem(), and
// only the count of problems is kept, so a check that finds something wrong does not stop the
// later ones.
class CDoctor {
public:
    // The profile and the storages are looked up only when the program folder is there, since
    // without it each would just repeat the same finding. The per-user store and the lock folder
    // are checked in either case.
    int Run() {
        if (ProgramFolder()) {
            Profile();
            Storages();
        }
        UserStore();
        LockFolder();
        if (m_problems == 0) {
            std::printf("no problems found\n");
            return kExitOk;
        }
        std::printf("%d problem%s found\n", m_problems, m_problems == 1 ? "" : "s");
        return kExitFailed;
    }

private:
    void Ok(const std::string& what) { std::printf("ok       %s\n", what.c_str()); }
    // Every finding that should make the exit status 1 has to go through here, because Run()
    // decides by the count alone.
    void Problem(const std::string& what) {
        std::printf("problem  %s\n", what.c_str());
        ++m_problems;
    }

    // Uses stat, so a link to a folder counts as a folder. The result tells Run() whether the
    // checks inside the folder make sense.
    bool ProgramFolder() {
        const std::string folder = fsGetTarvoProgramPath();
        struct stat st {};
        if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            Problem("program folder " + folder + " is not a folder: nothing can be read or saved");
            return false;
        }
        Ok("program folder " + folder);
        return true;
    }

    // The checks both store files share: the write check and the lines that
    // cannot be read. False when the file does not exist.
    bool StoreFile(const std::string& what, const std::string& path,
                   DWORD (*problems)(std::vector<std::string>&)) {
        // basCheckStoreWrite fills both: target is the file that would really be written, which
        // differs from path when path is a link, and problem is the wording for the finding.
        std::string target;
        std::string problem;
        const DWORD code = basCheckStoreWrite(path, target, problem);
        struct stat st {};
        // Looks at target rather than path, so the mode used further down is that of the file
        // itself and not of a link to it.
        const bool exists = stat(target.c_str(), &st) == 0;
        // A failed write check is reported whether or not the file exists. A file that is not
        // there yet is fine only when the check passed, hence the order of the two branches.
        if (code != 0) {
            Problem(what + " " + path + " " + problem + ": settings cannot be saved");
        } else if (!exists) {
            Ok(what + " " + path + " is not there yet; the first save makes it (mode 0600)");
        }
        // Without a file there are no lines or modes to look at. The caller also stops on false,
        // even if a write problem was reported above.
        if (!exists)
            return false;
        std::vector<std::string> lines;
        // Returns true although the file could not be read: it exists, so the caller's own checks
        // of its mode still apply.
        if (const DWORD read = problems(lines)) {
            Problem(what + " " + path + " cannot be read: " + CodeText(read));
            return true;
        }
        for (const std::string& line : lines)
            Problem(what + " " + path + ": " + line + "; the line is kept but not used");
        if (target != path)
            Ok(what + " " + path + " is a link to " + target + ", written there");
        // A lock file that lets fewer users in than the file shuts them out.
        struct stat lock {};
        // The expression keeps the read and write bits that the file grants and the lock file does
        // not. File 0660 with lock 0600 leaves 0060, a problem; file 0600 with lock 0600 leaves 0.
        // lstat and S_ISREG restrict the check to a real file, so a link under the lock's name is
        // not followed.
        if (lstat((target + ".lock").c_str(), &lock) == 0 && S_ISREG(lock.st_mode) &&
            ((st.st_mode & 0666) & ~lock.st_mode) != 0)
            Problem(what + " lock file " + target + ".lock has mode " + ModeText(lock.st_mode) +
                    " but the file " + ModeText(st.st_mode) +
                    ": other users who may write the file cannot take the lock (its owner, "
                    "or a save by a newer version, mends that)");
        // Printed only when the write check passed too; reading has already succeeded at this
        // point. Bad lines or a lock finding do not hold it back, so "ok" and "problem" lines for
        // one store can appear together.
        if (code == 0)
            Ok(what + " " + path + " (mode " + ModeText(st.st_mode) + ") can be read and saved");
        return true;
    }

    // Adds to the shared checks one that only the profile needs, as it holds a password. Only the
    // read bit for others is a problem here; group access is accepted, so 0660 passes and 0664
    // does not.
    void Profile() {
        const std::string path = basGetProfileFilePath();
        if (!StoreFile("profile", path, basListProfileProblems))
            return;
        struct stat st {};
        if (stat(path.c_str(), &st) == 0 && (st.st_mode & S_IROTH) != 0)
            Problem("profile " + path + " may be read by every user (mode " + ModeText(st.st_mode) +
                    ") and it holds the SMTP password; 0600 or 0660 for "
                    "a group that shares it");
    }

    // Checks the folder before the file. A bad owner or mode of the folder is reported, but the
    // file in it is still checked afterwards.
    void UserStore() {
        const std::string path = basGetUserStoreFilePath();
        const std::string folder = FolderOf(path);
        struct stat st {};
        // lstat does not follow a link, so a link in place of the folder reaches the test below
        // and fails S_ISDIR there.
        if (lstat(folder.c_str(), &st) != 0) {
            Ok("per-user store " + path +
               " is not there yet; the first save makes it (folder 0700, file 0600)");
            return;
        }
        // Compares with the effective user id, the one the system uses for file access. The mode
        // is looked at only when type and owner are right.
        if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid())
            Problem("per-user folder " + folder +
                    " is not a folder of this user: per-user values cannot be saved");
        else if ((st.st_mode & 077) != 0)
            Problem("per-user folder " + folder + " has mode " + ModeText(st.st_mode) +
                    ": other users may look into this user's values (0700 expected)");
        if (!StoreFile("per-user store", path, basListUserStoreProblems))
            return;
        // Stricter than for the profile: any bit for group or others counts, so 0640 is a problem
        // (0640 & 077 is 040) and 0600 is not. st is reused and now describes the file, no longer
        // the folder.
        if (stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0)
            Problem("per-user store " + path + " has mode " + ModeText(st.st_mode) +
                    ": other users may read it (0600 expected)");
        std::vector<SUserValue> values;
        // A value can sit on a well-formed line and still have a text that cannot be converted;
        // such values arrive here with type Invalid.
        if (basListUserValues(values) == 0) {
            for (const SUserValue& v : values)
                if (v.type == EUserValueType::Invalid)
                    Problem("per-user value " + v.name + " holds \"" + v.text +
                            "\", which is neither dword:N nor hex:..; it reads as not set");
        }
    }

    // Works in two steps: collect the numbers of the storage files from the folder, then open each
    // one through the storage library and test whether it can be written. The storages are
    // reported in the order readdir gives them, which is not sorted.
    void Storages() {
        const std::string folder = fsGetTarvoProgramPath();
        std::vector<DWORD> numbers;
        if (DIR* dir = opendir(folder.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                // Storage<N>.db, N written as the storage library writes it.
                const std::string_view name = entry->d_name;
                constexpr std::string_view kHead = "Storage", kTail = ".db";
                // The name must be longer than head and tail together, so "Storage.db" (7 + 3
                // characters, no number) is skipped. This also keeps the head and tail from
                // overlapping in the comparisons and the length below from wrapping.
                if (name.size() <= kHead.size() + kTail.size() ||
                    name.substr(0, kHead.size()) != kHead ||
                    name.substr(name.size() - kTail.size()) != kTail)
                    continue;
                const std::string_view digits =
                    name.substr(kHead.size(), name.size() - kHead.size() - kTail.size());
                // Blanks and signs are turned off, so only plain digits can make up the number.
                const numtext::SNumberText n =
                    numtext::ReadNumber(digits, {.blanks = "", .bPlus = false, .bMinus = false});
                // Turning the number back into text must give the same digits. "Storage02.db"
                // reads as 2, which is written "2" and not "02", so it is skipped; the path built
                // from the number below would name another file.
                if (n.IsWhole(digits) && std::to_string(n.magnitude) == digits)
                    numbers.push_back(n.magnitude);
            }
            closedir(dir);
        }
        // With no storage files there is nothing to open, so the library is not loaded at all.
        if (numbers.empty())
            return;
        if (basInitLibrary(1) != 0)
            return;
        HMODULE module = basLoadStorage();
        if (module == nullptr) {
            Problem("storage library in " + folder +
                    " cannot be loaded: " + CodeText(GetLastError()));
        } else {
            // The names carry the 32-bit stdcall decoration: a leading underscore and, after the
            // "@", the size of the arguments in bytes, 4 for the single argument. The lookup uses
            // this exact text.
            const auto open = reinterpret_cast<PFN_DBS_GET_STORAGE_PROC>(
                basGetProcAddress(module, "_dbsGetStorage@4"));
            const auto release = reinterpret_cast<PFN_DBS_RELEASE_STORAGE_PROC>(
                basGetProcAddress(module, "_dbsReleaseStorage@4"));
            for (DWORD number : numbers) {
                const std::string path = folder + "/Storage" + std::to_string(number) + ".db";
                // A procedure that was not found ends up as a null storage, so it is reported for
                // each storage instead of being called.
                HANDLE storage = open != nullptr ? open(number) : nullptr;
                if (storage == nullptr) {
                    Problem("storage " + path + " cannot be opened: " + CodeText(GetLastError()));
                    continue;
                }
                // Opening was itself the test for reading, so the handle goes back at once, before
                // the write check, which works on the path and not on the handle.
                if (release != nullptr)
                    release(storage);
                std::string target;
                std::string problem;
                if (basCheckStoreWrite(path, target, problem) != 0)
                    Problem("storage " + path + " " + problem + ": its settings cannot be saved");
                else
                    Ok("storage " + path + " can be read and saved");
            }
            // The module goes before the base library that loaded it; basFreeLibrary below pairs
            // with basInitLibrary(1) and is reached whether or not the module loaded.
            basFreeStorage(module);
        }
        basFreeLibrary();
    }

    void LockFolder() {
        std::string folder;
        std::string problem;
        // An empty variable counts as unset. This choice only words the message; the folder itself
        // comes from Win32CheckNamedObjectFolder.
        const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
        const bool runtime = pszRuntime != nullptr && *pszRuntime != '\0';
        const std::string from = runtime ? " (XDG_RUNTIME_DIR)" : " (under the home folder)";
        if (Win32CheckNamedObjectFolder(folder, problem) != 0)
            Problem("lock folder " + folder + from + " " + problem +
                    ": every settings dialog returns 1460");
        else
            Ok("lock folder " + folder + from);
    }

    using PFN_DBS_GET_STORAGE_PROC = HANDLE (*)(DWORD);
    using PFN_DBS_RELEASE_STORAGE_PROC = DWORD (*)(HANDLE);
    // Raised only by Problem(); zero at the end of Run() means exit status 0.
    int m_problems = 0;
};

} // namespace

int RunDoctorGroup(const std::vector<std::string>& args) {
    if (!args.empty())
        return UsageError("doctor takes no arguments");
    return CDoctor().Run();
}

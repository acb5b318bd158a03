// Library life cycle, the program and report folders, and path joining.
#include "StorageHold.h"
#include "StorePaths.h"

#include <base/kivBase.h>
#include <win32/WinError.h>

#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>

using namespace kivbase;

namespace {

std::mutex g_mutex;
// Number of basInitLibrary calls not yet matched by basFreeLibrary; guarded by g_mutex.
int g_initCount = 0;

// Texts handed out by the fs functions stay valid for the life of the process,
// even when TARVO_HOME changes between calls.
LPCSTR Intern(const std::string& text) {
    // Set nodes never move and nothing is erased, so pointers handed out earlier survive later
    // inserts; equal texts share one pointer.
    static std::set<std::string> texts;
    std::lock_guard<std::mutex> guard(g_mutex);
    return texts.insert(text).first->c_str();
}

// Strictly less, to leave room for the terminator: 9 characters need a capacity of 10.
bool Fits(const std::string& text, DWORD capacity) {
    return text.size() < capacity;
}

} // namespace

extern "C" DWORD basInitLibrary(DWORD) {
    std::string folder = ProgramFolder();
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return ERROR_PATH_NOT_FOUND;
    std::lock_guard<std::mutex> guard(g_mutex);
    // Only the step from 0 to 1 starts the holding. The folder check above returns before
    // counting, so a failed call must not be paired with basFreeLibrary.
    if (g_initCount++ == 0)
        BeginHoldingStorage();
    return 0;
}

extern "C" DWORD basFreeLibrary() {
    bool bLast = false;
    {
        std::lock_guard<std::mutex> guard(g_mutex);
        if (g_initCount == 0)
            return ERROR_INVALID_HANDLE;
        bLast = --g_initCount == 0;
    }
    // Unloading runs the modules' destructors, which must not meet the lock.
    if (bLast)
        EndHoldingStorage();
    return 0;
}

extern "C" LPCSTR fsGetTarvoProgramPath() {
    return Intern(ProgramFolder());
}

extern "C" LPCSTR fsGetTarvoReportPath() {
    return Intern(ProgramFolder() + "/Report");
}

extern "C" LPSTR basCreatePath(LPCSTR folder, LPCSTR file, LPSTR buffer, DWORD capacity) {
    if (!buffer)
        return nullptr;
    // Both inputs are copied before the buffer is written, so folder or file may point into the
    // buffer.
    std::string path = folder ? folder : "";
    std::string name = file ? file : "";
    for (char& c : path)
        if (c == '\\')
            c = '/';
    for (char& c : name)
        if (c == '\\')
            c = '/';
    // Leading separators of the file are dropped so that it always lands below the folder:
    // "/opt/app" and "\Lang\7" give "/opt/app/Lang/7".
    size_t skip = name.find_first_not_of('/');
    name.erase(0, skip == std::string::npos ? name.size() : skip);
    path = WithoutTrailingSeparator(path);
    if (!name.empty()) {
        // An empty folder gets no separator, which would turn a relative name into an absolute
        // one.
        if (!path.empty() && path != "/")
            path += '/';
        path += name;
    }
    if (capacity == 0)
        return buffer;
    // A path that does not fit gives an empty text, not a cut one; the caller can tell only by the
    // text, since the buffer is returned either way.
    if (!Fits(path, capacity)) {
        buffer[0] = '\0';
        return buffer;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return buffer;
}

extern "C" DWORD basCreateLanguagePath(WORD language, LPSTR buffer, DWORD capacity) {
    if (!buffer || capacity == 0)
        return ERROR_INVALID_PARAMETER;
    std::string path = ProgramFolder() + "/Lang/" + std::to_string(language);
    if (!Fits(path, capacity)) {
        buffer[0] = '\0';
        return ERROR_INSUFFICIENT_BUFFER;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return 0;
}

// Mapping the target system's module names to files of this host.
#include <win32/Module.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <strings.h>
#include <utility>

namespace {

bool IsFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EndsWithNoCase(const std::string& text, const char* suffix) {
    const std::size_t n = std::char_traits<char>::length(suffix);
    return text.size() > n && strcasecmp(text.c_str() + text.size() - n, suffix) == 0;
}

// The files of those names in their folder with the letter case ignored
// (names of the target system are case-insensitive: "Setup\SetIFace.dll" is
// "Setup/libsetiface.so"); the first in name order when several match. Both
// names are in one folder, which is read once: a module looked for where it is
// not installed costs a single look at the folder.
std::pair<std::string, std::string> FindFilesNoCase(const std::string& file,
                                                    const std::string& other) {
    const std::size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : file.substr(0, slash + 1);
    const std::string prefix = slash == std::string::npos ? "" : folder;
    const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const std::string otherName = other.empty() ? std::string() : other.substr(prefix.size());
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return {};
    }
    std::string best;
    std::string otherBest;
    while (const dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name.c_str()) == 0 &&
            (best.empty() || entry->d_name < best) && IsFile(folder + entry->d_name)) {
            best = entry->d_name;
        }
        if (!otherName.empty() && strcasecmp(entry->d_name, otherName.c_str()) == 0 &&
            (otherBest.empty() || entry->d_name < otherBest) && IsFile(folder + entry->d_name)) {
            otherBest = entry->d_name;
        }
    }
    closedir(dir);
    return {best.empty() ? std::string() : prefix + best,
            otherBest.empty() ? std::string() : prefix + otherBest};
}

// The file as given, else for "x.dll" or "x.cpl" the shared object
// "libx.so" beside it; each also with the letter case ignored.
std::string FindFile(const std::string& file) {
    if (IsFile(file)) {
        return file;
    }
    const bool module = EndsWithNoCase(file, ".dll") || EndsWithNoCase(file, ".cpl");
    std::string mapped;
    if (module) {
        const std::size_t slash = file.rfind('/');
        const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
        const std::string stem = file.substr(base, file.size() - 4 - base);
        mapped = file.substr(0, base) + "lib" + stem + ".so";
        if (IsFile(mapped)) {
            return mapped;
        }
    }
    auto [found, foundMapped] = FindFilesNoCase(file, mapped);
    return !found.empty() ? found : foundMapped;
}

} // namespace

std::string Win32SystemModuleFolder() {
    return WIN32_SYSTEM_MODULE_DIR;
}

std::string Win32ResolveModulePath(LPCSTR name) {
    if (name == nullptr || name[0] == '\0') {
        return {};
    }
    std::string path = name;
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (path.find('/') != std::string::npos) {
        return FindFile(path);
    }
    std::string folders = Win32SystemModuleFolder();
    if (const char* list = std::getenv("WIN32_MODULE_PATH"); list != nullptr && list[0] != '\0') {
        folders = list;
    }
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) {
            end = folders.size();
        }
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            std::string found = FindFile(folder + "/" + path);
            if (!found.empty()) {
                return found;
            }
        }
        start = end + 1;
    }
    return {};
}

/*
 * Gathers the starting points of the tree: the file system, the home folder and the removable
 * media. The text from ReadMountTable goes through RemovableMountPoints, and its result, with the
 * folder from ScanAreaHomeFolder, suits ScanAreaRoots. The two middle steps work on their
 * arguments alone, without touching the system.
 */
#include "ScanAreaRoots.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns a backslash and three octal digits back into the byte they stand for: "/media/My\040Disk"
// becomes "/media/My Disk". Anything else that follows a backslash is kept as it is.
std::string Decode(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(),
                            [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// True only for paths strictly inside the folder: for "/media", "/media/usb" passes, while
// "/media", "/media/" and "/mediastore" do not.
bool Below(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

std::string WithoutTrailingSlash(std::string path) {
    // The size test keeps "/" itself from becoming empty.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as one.
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::vector<std::string> RemovableMountPoints(const std::string& mountTable) {
    std::vector<std::string> points;
    std::istringstream lines(mountTable);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device;
        std::string point;
        if (!(fields >> device >> point))
            continue;
        // Decoded only after the line is split, since a blank inside the path is written as an
        // escape and would otherwise end the field.
        point = WithoutTrailingSlash(Decode(point));
        if (Below(point, "/media") || Below(point, "/run/media"))
            points.push_back(point);
    }
    std::sort(points.begin(), points.end());
    // unique removes only neighbours, hence the sort before it; a point mounted over twice is
    // listed once.
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

std::vector<CScanAreaRoot> ScanAreaRoots(const std::string& home,
                                         const std::vector<std::string>& media) {
    std::vector<CScanAreaRoot> roots;
    roots.push_back({CScanAreaRoot::EKind::kFileSystem, "/", ""});
    std::string homeFolder = WithoutTrailingSlash(home);
    // An empty home, or one that is "/", gets no root of its own, as the file system root already
    // covers it.
    if (!homeFolder.empty() && homeFolder != "/")
        roots.push_back({CScanAreaRoot::EKind::kHome, homeFolder, ""});
    for (const std::string& point : media) {
        if (point == "/" || point == homeFolder)
            continue;
        // The label is the last part of the path: "/media/usb" shows as "usb".
        roots.push_back({CScanAreaRoot::EKind::kMedia, point, point.substr(point.rfind('/') + 1)});
    }
    return roots;
}

std::string ScanAreaHomeFolder() {
    const char* home = std::getenv("HOME");
    // A HOME that is unset, relative or not a folder is passed over for the user's entry in the
    // password database; if that fails as well, the result is empty.
    if (home != nullptr && home[0] == '/' && IsFolder(home))
        return WithoutTrailingSlash(home);
    if (const passwd* pw = getpwuid(getuid());
        pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/' && IsFolder(pw->pw_dir))
        return WithoutTrailingSlash(pw->pw_dir);
    return std::string();
}

std::string ReadMountTable() {
    std::ifstream in("/proc/self/mounts");
    std::ostringstream text;
    // If the table cannot be opened, the text stays empty and no mount points come of it.
    text << in.rdbuf();
    return text.str();
}

// The top items of the scan-area browser: the root folder, the user's home
// folder and the mounted removable media.
#pragma once

#include <string>
#include <vector>

struct CScanAreaRoot {
    enum class EKind { kFileSystem, kHome, kMedia };
    EKind kind = EKind::kFileSystem;
    std::string path;  // "/", or a folder without "/" at its end
    std::string label; // media: the mount point's last name; else empty
};

// The mount points of a mount table (the text of /proc/self/mounts) where
// desktops mount removable media: below /media and /run/media. Octal escapes
// of the table ("\040" for a blank) are decoded; each point comes once, in
// name order.
std::vector<std::string> RemovableMountPoints(const std::string& mountTable);

// "/", then home unless it is "/" or empty, then the media points that are
// neither; in this order.
std::vector<CScanAreaRoot> ScanAreaRoots(const std::string& home,
                                         const std::vector<std::string>& media);

// The user's home folder: $HOME when it is an absolute path, else the
// account's, without "/" at its end; empty when neither names a folder.
std::string ScanAreaHomeFolder();
// The text of /proc/self/mounts (empty when it cannot be read).
std::string ReadMountTable();

// Where named kernel objects live: the user's own runtime folder, which plays
// the part of the target system's per-session name space.
//
// $XDG_RUNTIME_DIR when it is set; otherwise "win32-<uid>" in $TMPDIR (or
// /tmp), created with mode 0700. Either folder is refused (ERROR_ACCESS_DENIED)
// unless it is a directory owned by the user that no other user may enter, so
// that nobody else can take a name first or see which names are in use. The
// fallback folder is checked without following a symbolic link, since it sits
// in a folder that others can write to.
#pragma once

#include <win32/WinTypes.h>

#include <string>

class CRuntimeFolder {
public:
    // ERROR_SUCCESS with the folder in folder, or the reason it cannot be used.
    static DWORD Locate(std::string& folder);

    // The file name of an object name. Any name maps to a name of hex digits
    // (long names to a prefix and a hash), so that no name can leave the
    // folder or clash with another.
    static std::string ObjectFileName(const std::string& name);
};

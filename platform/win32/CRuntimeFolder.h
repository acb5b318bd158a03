// Where named kernel objects live: the user's own runtime folder, which plays
// the part of the target system's per-session name space.
//
// $XDG_RUNTIME_DIR when it is set; otherwise "<home>/.cache/win32-<uid>",
// created with mode 0700 under the user's own home, where no other user can
// make it first (a shared temporary folder would let anybody take the name
// and lock the user out). Either folder is refused (ERROR_ACCESS_DENIED)
// unless it is a directory owned by the user that no other user may enter, so
// that nobody else can take a name first or see which names are in use. The
// fallback folder is checked without following a symbolic link.
#pragma once

#include <win32/WinTypes.h>

#include <string>

class CRuntimeFolder {
public:
    // ERROR_SUCCESS with the folder in folder, or the reason it cannot be used.
    static DWORD Locate(std::string& folder);
    // A text that changes whenever what Locate looks at does (the variables
    // it reads and the user), without looking at the folder itself.
    static std::string ConfigKey();

    // The file name of an object name. Any name maps to a name of hex digits
    // (long names to a prefix and a hash), so that no name can leave the
    // folder or clash with another.
    static std::string ObjectFileName(const std::string& name);
};

// The folder that named mutexes and semaphores live in (Sync.h), for
// front ends and tools that must tell a user why the objects cannot be
// opened: $XDG_RUNTIME_DIR when it is set, else "<home>/.cache/win32-<uid>"
// (the home of $HOME, or of the account), made with mode 0700 under the
// user's own home, where no other user can make it first.
#pragma once

#include <win32/WinTypes.h>

#include <string>

// ERROR_SUCCESS with the folder in folder; or the code that CreateMutexA and
// CreateSemaphoreA fail with (ERROR_ACCESS_DENIED for a folder that another
// user owns or may enter, or a symbolic link in the fallback's place;
// ERROR_PATH_NOT_FOUND when it is missing) with a sentence in problem that
// says what is wrong with it.
DWORD Win32CheckNamedObjectFolder(std::string& folder, std::string& problem);

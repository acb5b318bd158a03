/*
 * Derives file attributes from the mode bits of a single stat call, after turning backslashes into
 * slashes.
 */
#include <win32/FileInfo.h>

#include <sys/stat.h>

#include <cerrno>
#include <string>

DWORD GetFileAttributesA(LPCSTR path) {
    if (path == nullptr || path[0] == '\0') {
        SetLastError(path == nullptr ? ERROR_INVALID_PARAMETER : ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    std::string file = path;
    for (char& c : file) {
        if (c == '\\') {
            c = '/';
        }
    }
    struct stat st {};
    // stat follows links: a link reports what it leads to, and a broken one fails.
    if (stat(file.c_str(), &st) != 0) {
        SetLastError(Win32ErrorFromErrno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode)) {
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    }
    // Read-only is a property of the file, not of who asks: no write
    // permission for anybody.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        attributes |= FILE_ATTRIBUTE_READONLY;
    }
    // FILE_ATTRIBUTE_NORMAL stands alone, for a file with neither flag.
    return attributes != 0 ? attributes : FILE_ATTRIBUTE_NORMAL;
}

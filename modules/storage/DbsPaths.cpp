/*
 * Works out where a numbered storage lies and looks after its file before SQLite opens it.
 * CDbsStorage::Open takes the path, has the file created if needed, and then picks a read-only or
 * writable connection by DbsIsWriteProtected.
 */
#include "DbsPaths.h"

#include <win32/WinError.h>

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string DbsProgramFolder() {
    const char* pszHome = std::getenv("TARVO_HOME");
    if (pszHome != nullptr && *pszHome != '\0') {
        return pszHome;
    }
    Dl_info info{};
    // The address of a function of this module leads dladdr to the file it was loaded from.
    if (dladdr(reinterpret_cast<const void*>(&DbsProgramFolder), &info) == 0 ||
        info.dli_fname == nullptr) {
        return {};
    }
    std::string path = info.dli_fname;
    const std::size_t nSlash = path.rfind('/');
    if (nSlash == std::string::npos) {
        return {};
    }
    // "/opt/x/lib.so" gives "/opt/x"; a module directly in the root needs "/", since cutting at
    // the slash would leave nothing.
    return nSlash == 0 ? std::string("/") : path.substr(0, nSlash);
}

std::string DbsStoragePath(DWORD number) {
    std::string folder = DbsProgramFolder();
    if (folder.empty()) {
        return {};
    }
    if (folder.back() != '/') {
        folder += '/';
    }
    return folder + "Storage" + std::to_string(number) + ".db";
}

DWORD DbsCreatePrivateFile(const std::string& path) {
    // O_EXCL makes creation one step: if two processes try at once, one gets EEXIST, which counts
    // as success, and an existing file keeps its content and mode.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return ERROR_SUCCESS;
    }
    if (errno == EEXIST) {
        return ERROR_SUCCESS;
    }
    const int nErr = errno;
    return nErr == ENOENT || nErr == ENOTDIR ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(nErr);
}

bool DbsIsWriteProtected(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return false; // what cannot be looked at fails on opening
    }
    // The mode is tested by itself because root passes the access check whatever the mode says.
    return (st.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

bool DbsIsPrivateToUs(const std::string& path) {
    struct stat st {};
    const uid_t uid = ::geteuid();
    return ::stat(path.c_str(), &st) == 0 && uid != 0 && st.st_uid == uid &&
           (st.st_mode & 077) == 0;
}

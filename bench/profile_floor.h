// The floors that reading and writing the stores are measured against:
//  - one read and parse of a store file, the least any reader of its values
//    must do;
//  - one atomic replace of a store file as the stores do it: lock file, a
//    temporary file beside it, flush, mode, rename, flush of the folder.
// Header only, so that any benchmark can measure its operations against the
// same floors in the same run.
#pragma once

#include <CIniDocument.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

inline std::string ProfileFloorReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads and parses the file once.
inline void ProfileFloorReadParse(const std::string& path) {
    std::string text = ProfileFloorReadFile(path);
    kivbase::CIniDocument doc = kivbase::CIniDocument::Parse(text, path);
    benchmark::DoNotOptimize(doc);
}

// Replaces the file atomically with text, under its lock.
inline bool ProfileFloorReplace(const std::string& path, const std::string& text) {
    int lock = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || flock(lock, LOCK_EX) != 0)
        return false;
    const std::string temp = path + ".floor";
    unlink(temp.c_str());
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
              fchmod(fd, 0600) == 0 && fsync(fd) == 0;
    if (fd >= 0)
        close(fd);
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    std::string folder = path.substr(0, path.rfind('/'));
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    close(lock);
    return ok;
}

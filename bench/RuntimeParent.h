// Where a benchmark makes its private runtime folder (XDG_RUNTIME_DIR, the
// named objects' folder): on a memory file system when the machine has one
// mounted at /dev/shm, as a desktop session's /run/user/<uid> is, else in
// the temporary folder. The program folder stays in the temporary folder, on
// disk, where a product's is.
#pragma once

#include <filesystem>
#include <string>
#include <sys/vfs.h>
#include <unistd.h>

#ifndef TMPFS_MAGIC
#define TMPFS_MAGIC 0x01021994
#endif

inline std::string BenchRuntimeParent() {
    struct statfs fs {};
    if (statfs("/dev/shm", &fs) == 0 && fs.f_type == TMPFS_MAGIC && access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    return std::filesystem::temp_directory_path().string();
}

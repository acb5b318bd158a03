/*
 * Checks that the last error is kept per thread, that errno values map to the expected codes, and
 * that texts exist for known codes alone.
 */
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

TEST(WinError, LastErrorIsPerThread) {
    SetLastError(ERROR_ACCESS_DENIED);
    // Starts at 1, so that reading ERROR_SUCCESS (0) proves the new thread began with a clear
    // error of its own.
    DWORD seenByOther = 1;
    std::thread([&] {
        seenByOther = GetLastError();
        SetLastError(ERROR_MOD_NOT_FOUND);
    }).join();
    // The join makes this read free of a race.
    EXPECT_EQ(seenByOther, ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

TEST(WinError, ErrnoMapping) {
    const struct {
        int err;
        DWORD code;
    } cases[] = {
        {0, ERROR_SUCCESS},
        {ENOENT, ERROR_FILE_NOT_FOUND},
        {ENOTDIR, ERROR_PATH_NOT_FOUND},
        {EACCES, ERROR_ACCESS_DENIED},
        {EPERM, ERROR_ACCESS_DENIED},
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {ENOSPC, ERROR_DISK_FULL},
        {EROFS, ERROR_WRITE_PROTECT},
        {EEXIST, ERROR_FILE_EXISTS},
        {EINVAL, ERROR_INVALID_PARAMETER},
        {EIO, ERROR_GEN_FAILURE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Win32ErrorFromErrno(c.err), c.code) << "errno " << c.err;
    }
}

TEST(WinError, TextsOfKnownCodesOnly) {
    for (DWORD code :
         {ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_MOD_NOT_FOUND,
          ERROR_BAD_FORMAT, ERROR_TIMEOUT, ERROR_ALREADY_EXISTS, ERROR_TOO_MANY_POSTS}) {
        ASSERT_NE(Win32ErrorText(code), nullptr) << code;
        EXPECT_GT(std::string(Win32ErrorText(code)).size(), 5u);
    }
    // An unknown code gives null, not a general text, so callers have to check before using the
    // result.
    EXPECT_EQ(Win32ErrorText(0xDEADBEEF), nullptr);
}

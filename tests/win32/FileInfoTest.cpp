/*
 * Checks the attributes reported for real files and folders, with either separator, and the error
 * codes for paths that lead nowhere.
 */
#include "Win32Fixture.h"

#include <win32/FileInfo.h>

#include <sys/stat.h>

class FileInfo : public CWin32Fixture {};

TEST_F(FileInfo, AttributesOfFilesAndFolders) {
    MakeFolder("Setup");
    const std::string file = WriteFile("Setup/setiface.dll", "x");
    const std::string readOnly = WriteFile("Setup/readme.txt", "x");
    // Without write permission the file counts as read-only, and that bit then stands alone,
    // without FILE_ATTRIBUTE_NORMAL.
    chmod(readOnly.c_str(), 0444);
    const struct {
        std::string path;
        DWORD attributes;
        DWORD error;
    } cases[] = {
        {m_base + "\\Setup", FILE_ATTRIBUTE_DIRECTORY, 0},
        {m_base + "/Setup/", FILE_ATTRIBUTE_DIRECTORY, 0},
        {m_base + "\\Setup\\setiface.dll", FILE_ATTRIBUTE_NORMAL, 0},
        {readOnly, FILE_ATTRIBUTE_READONLY, 0},
        {m_base + "\\Setup\\missing.dll", INVALID_FILE_ATTRIBUTES, ERROR_FILE_NOT_FOUND},
        {file + "/below", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
        {"", INVALID_FILE_ATTRIBUTES, ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(GetFileAttributesA(c.path.c_str()), c.attributes) << c.path;
        // The error is compared only where a failure is expected; the attributes alone decide the
        // other cases.
        if (c.error != 0) {
            EXPECT_EQ(GetLastError(), c.error) << c.path;
        }
    }
    // A null pointer gets another error than the empty path above.
    EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

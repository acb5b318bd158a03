/*
 * Checks the find functions against real folders, files and links made below the fixture's m_base.
 * List runs one whole search, from the first entry to the close, and returns the names with their
 * attributes in a map, so the order in which the folder is read does not matter. The first two
 * tests compare such results; the last one calls the functions directly because it needs the error
 * code of each failed call.
 */
#include "Win32Fixture.h"

#include <win32/FileFind.h>

#include <map>
#include <unistd.h>

namespace {

class FileFind : public CWin32Fixture {
protected:
    // Every entry of a search, by name, with its attributes.
    std::map<std::string, DWORD> List(const std::string& pattern) {
        std::map<std::string, DWORD> found;
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA(pattern.c_str(), &data);
        // A search that cannot start gives an empty map, which is what the pattern without a match
        // expects.
        if (h == INVALID_HANDLE_VALUE)
            return found;
        // FindFirstFileA has already filled data with the first entry, so it is stored before the
        // next one is asked for.
        do {
            found[data.cFileName] = data.dwFileAttributes;
        } while (FindNextFileA(h, &data));
        // The loop ends on any failure, and only this code tells the end of the list from an
        // error. It is read before FindClose can change it.
        EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
        EXPECT_TRUE(FindClose(h));
        return found;
    }
};

TEST_F(FileFind, ListsEveryEntryWithItsKind) {
    MakeFolder("tree/sub");
    WriteFile("tree/a.txt", "x");
    WriteFile("tree/.profile", "x");
    ASSERT_EQ(symlink((m_base + "/tree/sub").c_str(), (m_base + "/tree/to-sub").c_str()), 0);
    // The target does not exist, so this link gets no directory bit, unlike to-sub.
    ASSERT_EQ(symlink((m_base + "/tree/gone").c_str(), (m_base + "/tree/broken").c_str()), 0);

    std::map<std::string, DWORD> expected = {
        {".", FILE_ATTRIBUTE_DIRECTORY},
        {"..", FILE_ATTRIBUTE_DIRECTORY},
        {"sub", FILE_ATTRIBUTE_DIRECTORY},
        {"a.txt", FILE_ATTRIBUTE_NORMAL},
        {".profile", FILE_ATTRIBUTE_HIDDEN},
        {"to-sub", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT},
        {"broken", FILE_ATTRIBUTE_REPARSE_POINT},
    };
    EXPECT_EQ(List(m_base + "/tree/*"), expected);
    EXPECT_EQ(List(m_base + "\\tree\\*"), expected); // the target system's separator
}

TEST_F(FileFind, PatternsMatchWithoutLetterCase) {
    WriteFile("p/Report.TXT", "x");
    WriteFile("p/notes.txt", "x");
    WriteFile("p/a.log", "x");
    WriteFile("p/Grüße.txt", "x");
    const struct {
        const char* pattern;
        // In the byte order of the map, capitals first: "Grüße.txt", "Report.TXT", "notes.txt".
        std::vector<std::string> names;
    } cases[] = {
        {"*.txt", {"Grüße.txt", "Report.TXT", "notes.txt"}},
        {"?.log", {"a.log"}},
        {"GRÜSSE.txt", {}}, // one character is not two
        {"grüße.TXT", {"Grüße.txt"}},
        {"report*", {"Report.TXT"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (const auto& [name, attributes] : List(m_base + "/p/" + c.pattern))
            names.push_back(name);
        EXPECT_EQ(names, c.names) << c.pattern;
    }
}

TEST_F(FileFind, FailuresSayWhy) {
    MakeFolder("empty");
    WIN32_FIND_DATAA data;
    const struct {
        std::string pattern;
        DWORD error;
    } cases[] = {
        {m_base + "/missing/*", ERROR_PATH_NOT_FOUND},
        {WriteFile("file", "x") + "/*", ERROR_PATH_NOT_FOUND},
        {m_base + "/empty/*.txt", ERROR_FILE_NOT_FOUND},
        {m_base + "/empty/", ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        // Cleared so that the code left by the case before cannot pass for this one's.
        SetLastError(0);
        EXPECT_EQ(FindFirstFileA(c.pattern.c_str(), &data), INVALID_HANDLE_VALUE) << c.pattern;
        EXPECT_EQ(GetLastError(), c.error) << c.pattern;
    }
    if (geteuid() != 0) { // the superuser reads every folder
        MakeFolder("locked", 0);
        EXPECT_EQ(FindFirstFileA((m_base + "/locked/*").c_str(), &data), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    // An empty folder still matches * through its "." and ".." entries, while *.txt above finds
    // nothing.
    HANDLE h = FindFirstFileA((m_base + "/empty/*").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(FindClose(h));
    EXPECT_FALSE(FindClose(h)); // a closed search is refused, not used
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(FindNextFileA(h, &data));
}

} // namespace

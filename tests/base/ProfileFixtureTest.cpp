// Profiles that are broken in the ways real files are: each fixture loads, its
// readable keys read as expected, and a write changes only what it writes.
#include "StoreEnv.h"

#include <CIniDocument.h>
#include <base/Stores.h>
#include <base/kivBase.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The fixtures are only read here. Each test copies one into the profile of its own environment
// before it writes, so the source folder stays unchanged.
const fs::path kFixtures = fs::path(CFGP_SOURCE_DIR) / "tests/base/fixtures";

// Splits at LF alone and leaves a CR on its line, so a changed line ending counts as a difference.
// There is always one part more than there are LFs: "a\nb\n" gives "a", "b" and "", and an empty
// text gives one empty part.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        // Without a further LF the length is npos, which takes the rest of the text.
        lines.push_back(text.substr(start, nl == std::string::npos ? nl : nl - start));
        if (nl == std::string::npos)
            return lines;
        start = nl + 1;
    }
}

// Gives the whole profile as a reader sees it, one "section/key=value" line for each entry in the
// order of the list. It uses EXPECT because an ASSERT cannot stand in a function that returns a
// value.
std::string ListText() {
    std::vector<SProfileEntry> entries;
    EXPECT_EQ(basListProfile(entries), 0u);
    std::string text;
    for (const auto& e : entries)
        text += e.section + "/" + e.key + "=" + e.value + "\n";
    return text;
}

// Runs each test once per fixture file, with the file name as the parameter. m_original keeps the
// bytes from before the write, and Text reads the file anew, so the tests compare what is really
// on disk.
class ProfileFixture : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        m_original = CStoreEnv::ReadFile(kFixtures / GetParam());
        CStoreEnv::WriteFile(m_env.Profile(), m_original);
    }
    std::string Text() const { return CStoreEnv::ReadFile(m_env.Profile()); }
    CStoreEnv m_env;
    std::string m_original;
};

// Looks at the change from two sides: the raw lines of the file, which also cover the unreadable
// ones, and the list of readable entries.
TEST_P(ProfileFixture, ChangingAKeyChangesOnlyItsLine) {
    std::vector<SProfileEntry> entries;
    ASSERT_EQ(basListProfile(entries), 0u);
    // A fixture may hold nothing readable, and front() on an empty vector is undefined.
    if (entries.empty())
        GTEST_SKIP() << "no readable key";
    const std::string before = ListText();
    const SProfileEntry& first = entries.front();
    ASSERT_EQ(basWriteProfileStringA(first.section.c_str(), first.key.c_str(), "changed"), 0u);

    std::vector<std::string> was = SplitLines(m_original);
    std::vector<std::string> now = SplitLines(Text());
    // Must hold before the loop, which uses one index for both vectors; it also shows that no line
    // was added or lost.
    ASSERT_EQ(was.size(), now.size());
    int differing = 0;
    for (size_t i = 0; i < was.size(); ++i)
        differing += was[i] != now[i];
    // A file with CR endings alone is a single part to SplitLines, so for it this says only that
    // something changed. The comparison of the lists below covers its other keys.
    EXPECT_EQ(differing, 1);

    std::string expected = before;
    const std::string old = first.section + "/" + first.key + "=" + first.value + "\n";
    // The entry is the first of the list, so it is found at position 0 and no later one can be
    // replaced in its place. "Common/A=1\n" becomes "Common/A=changed\n", for example.
    expected.replace(expected.find(old), old.size(),
                     first.section + "/" + first.key + "=changed\n");
    EXPECT_EQ(ListText(), expected);
}

TEST_P(ProfileFixture, NewSectionIsAppendedAndEverythingElseKept) {
    ASSERT_EQ(basWriteProfileStringA("ZzProbe", "Key", "v"), 0u);
    // New lines take the ending of the file's first line.
    std::string eol = "\n";
    // The first CR or LF decides. A CR followed by LF gives CRLF, a CR followed by anything else
    // or by the end of the file gives CR alone, and a file without any line ending keeps the LF
    // set above.
    if (size_t first = m_original.find_first_of("\r\n");
        first != std::string::npos && m_original[first] == '\r')
        eol = m_original.compare(first, 2, "\r\n") == 0 ? "\r\n" : "\r";
    std::string expected = m_original;
    // A file that is empty or holds only a byte order mark has no last line to close, so the size
    // is compared with that of the mark and not with 0.
    std::string prefix = m_original.substr(0, 3) == "\xEF\xBB\xBF" ? "\xEF\xBB\xBF" : "";
    // If the last line is open, it is closed first and the new last line stays open in turn:
    // "[A]\nx=1" becomes "[A]\nx=1\n[ZzProbe]\nKey=v". Otherwise each new line gets its ending.
    if (m_original.size() > prefix.size() && m_original.back() != '\n' && m_original.back() != '\r')
        expected += eol + "[ZzProbe]" + eol + "Key=v";
    else
        expected += "[ZzProbe]" + eol + "Key=v" + eol;
    EXPECT_EQ(Text(), expected);

    // And a write of the same value is no change at all.
    ASSERT_EQ(basWriteProfileStringA("zzprobe", "KEY", "v"), 0u);
    // The second write used other letter case. A match by exact case would have appended another
    // section here.
    EXPECT_EQ(Text(), expected);
}

// The names come from the folder itself, so a new fixture file gets both tests without a change
// here.
INSTANTIATE_TEST_SUITE_P(Fixtures, ProfileFixture, ::testing::ValuesIn([] {
                             std::vector<std::string> names;
                             for (const auto& e : fs::directory_iterator(kFixtures))
                                 names.push_back(e.path().filename().string());
                             // A directory is listed in no particular order; sorting keeps the
                             // order of the tests the same on each machine.
                             std::sort(names.begin(), names.end());
                             return names;
                         }()),
                         [](const auto& info) {
                             // A test name may hold only letters, digits and underscores, so
                             // "no-trailing-newline.ini" becomes "no_trailing_newline_ini". Two
                             // files that differ only in such characters would get the same name.
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

class ProfileFixtureValues : public ::testing::Test {
protected:
    // Puts the fixture in place anew for each call, so no read depends on the one before. A key
    // that is not found gives "<absent>", which keeps it apart from a key with an empty value, as
    // B in quotes.ini has.
    std::string Read(const std::string& fixture, const char* section, const char* key) {
        CStoreEnv::WriteFile(m_env.Profile(), CStoreEnv::ReadFile(kFixtures / fixture));
        std::string value;
        return basGetProfileValue(section, key, value) == 0 ? value : "<absent>";
    }
    CStoreEnv m_env;
};

TEST_F(ProfileFixtureValues, ReadableKeysOfBrokenFiles) {
    // The rows with "<absent>" matter as much as the values: they show that a key is not taken
    // from a place where it does not count. Invalid UTF-8 is expected back byte for byte, in
    // values as in section names, and only the first equals sign of a line parts key from value.
    struct {
        const char* fixture;
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"crlf.ini", "Common", "VPSUpdate", "Ask"},
        {"crlf.ini", "Communication", "SMTPPort", "25"},
        {"bom.ini", "Languages", "Engine", "1033"},
        {"no-trailing-newline.ini", "Quick", "ShowResults", "1"},
        {"broken-lines.ini", "Common", "LoggingLevel", "4"},
        {"broken-lines.ini", "Common", "Indented", "tab value"},
        {"broken-lines.ini", "Common", "key", "after broken header"},
        {"duplicates.ini", "Common", "LoggingLevel", "1"},
        {"duplicates.ini", "Common", "Extra", "<absent>"},
        {"keys-before-section.ini", "Common", "LoggingLevel", "6"},
        {"keys-before-section.ini", "Common", "Orphan", "<absent>"},
        {"mixed-endings.ini", "Common", "B", "2"},
        {"mixed-endings.ini", "Common", "C", "3"}, // a CR alone ends a line
        {"mixed-endings.ini", "Common", "D", "4"},
        {"lone-cr.ini", "Common", "LoggingLevel", "9"},
        {"nul-section.ini", "Common", "A", "1"},
        {"nul-section.ini", "Common", "Hidden", "<absent>"}, // not moved up to Common
        {"nul-section.ini", "Tail", "T", "1"},
        {"mixed-endings.ini", "Tail", "E", "5"},
        {"nul-byte.ini", "Common", "Bad", "<absent>"},
        {"nul-byte.ini", "Common", "LoggingLevel", "7"},
        {"nul-byte.ini", "Next", "K", "v"},
        {"invalid-utf8.ini", "Common", "Name", "\xff\xfe\xc3"},
        {"invalid-utf8.ini", "\xc3\x28", "LoggingLevel", "8"},
        {"quotes.ini", "Common", "A", "\""},
        {"quotes.ini", "Common", "B", ""},
        {"quotes.ini", "Common", "C", "\"x'"},
        {"quotes.ini", "Common", "D", " spaced "},
        {"quotes.ini", "Common", "LoggingLevel", "10"},
        {"equals-in-value.ini", "Common", "NetAlert", "SMTP:a=b;MAPI:c==d"},
        {"equals-in-value.ini", "Common", "LoggingLevel", "11 = twelve"},
        {"brackets.ini", "Common", "LoggingLevel", "12"},
        {"brackets.ini", "Spaced", "K", "v"},
        {"brackets.ini", "[Double", "K", "w"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.fixture, c.section, c.key), c.expected)
            << c.fixture << ": " << c.section << "/" << c.key;
    // Called only to put this fixture back, since the last row of the loop left another one in the
    // profile.
    Read("equals-in-value.ini", "Common", "LoggingLevel");
    // The value is "11 = twelve"; the number is read from its leading digits and the rest is
    // ignored.
    EXPECT_EQ(basGetProfileInt("Common", "LoggingLevel", 0), 11);
}

TEST_F(ProfileFixtureValues, VeryLongLinesAreReadCutAndKept) {
    // Far more than the buffer of 32768 characters below, so the read has to cut it. The junk line
    // has no equals sign and is no key, but must be kept as well.
    const std::string value(300000, 'v');
    const std::string junk(200000, 'j');
    const std::string text = "[Common]\n" + junk + "\nExclude=" + value + "\nTail=1\n";
    CStoreEnv::WriteFile(m_env.Profile(), text);
    std::vector<char> buffer(32768);
    // The count leaves out the closing NUL: 32768 - 1 = 32767 characters fit. The next check
    // relies on that NUL to find the end of the text.
    EXPECT_EQ(basGetProfileStringA("Common", "Exclude", "", buffer.data(), 32768), 32767u);
    EXPECT_EQ(std::string(buffer.data()), value.substr(0, 32767));
    // Rewrites another key after the cut read. The long value must still be whole in the file,
    // because the cut belongs to the caller's buffer and not to the stored text.
    ASSERT_EQ(basWriteProfileStringA("Common", "Tail", "2"), 0u);
    EXPECT_EQ(CStoreEnv::ReadFile(m_env.Profile()),
              "[Common]\n" + junk + "\nExclude=" + value + "\nTail=2\n");
}

TEST(ProfileParser, WarnsWithFileAndLineAFewTimesOnlyWhenTheLogIsOn) {
    std::string text = "[A]\n";
    for (int i = 0; i < 100; ++i)
        text += "broken line\n";
    // Off by default: front ends keep a quiet standard error.
    unsetenv("TARVO_LOG");
    testing::internal::CaptureStderr();
    // Takes a path other than the one below, so that this silent parse cannot be mixed up with the
    // warnings counted there.
    kivbase::CIniDocument::Parse(text, "/quiet/Tarvo.ini");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // The variable holds a list of names parted by commas, and "profile" has to be found behind
    // another one.
    setenv("TARVO_LOG", "win32,profile", 1);
    testing::internal::CaptureStderr();
    auto doc = kivbase::CIniDocument::Parse(text, "/some/Tarvo.ini");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("/some/Tarvo.ini:2:"), std::string::npos) << err;
    EXPECT_NE(err.find("/some/Tarvo.ini:4:"), std::string::npos) << err;
    EXPECT_EQ(err.find("/some/Tarvo.ini:5:"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 4);
    // Broken lines are warned about but not dropped: the document writes back exactly the text it
    // was given.
    EXPECT_EQ(doc.Serialize(), text);

    testing::internal::CaptureStderr();
    // The same text under the same path is silent the second time, so the limit outlasts a single
    // parse and a profile that is read again and again does not fill the log.
    kivbase::CIniDocument::Parse(text, "/some/Tarvo.ini");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The environment belongs to the whole process; left set, it would turn the log on for the
    // tests that run later.
    unsetenv("TARVO_LOG");
}

} // namespace

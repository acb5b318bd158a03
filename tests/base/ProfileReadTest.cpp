// Reading the profile: names without letter case, trimming and quotes, the
// default only when absent, the capacity cut, numbers as the target system
// reads them, and a change by another writer seen by the next read.
#include "StoreEnv.h"

#include <base/kivBase.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>

namespace {

// Every text read goes through this helper, so each call also checks that the returned count
// equals the length of the text. The 0x7f fill keeps stale zeros from passing for a terminator: if
// the call wrote none, the text would run on into the fill and the count would not match. capacity
// must stay below the string's own size, since the extra byte is never offered to the call.
std::string Get(const char* section, const char* key, const char* def = "<default>",
                DWORD capacity = 260) {
    std::string buffer(capacity + 1, '\x7f');
    DWORD n = basGetProfileStringA(section, key, def, buffer.data(), capacity);
    EXPECT_EQ(n, std::char_traits<char>::length(buffer.c_str()));
    return buffer.c_str();
}

class ProfileRead : public ::testing::Test {
protected:
    void SetUp() override {
        // The file is rewritten before each test, so a test may change or remove it freely. The
        // last key is split into two literals because a hex escape takes every hex digit that
        // follows, and the b and e of "ber" would be read as part of \x9C.
        CStoreEnv::WriteFile(m_env.Profile(), "; product profile\n"
                                              "[Common]\n"
                                              "Plain=value\n"
                                              "  Spaced  =   padded value   \n"
                                              "Double=\"  quoted  \"\n"
                                              "Single='it''s'\n"
                                              "Unmatched=\"half\n"
                                              "Lone=\"\n"
                                              "Empty=\n"
                                              "Long=0123456789\n"
                                              "Wide=abc\xC3\xA4\xC3\xB6\n"
                                              "[Zahlen]\n"
                                              "N1=  -12abc\n"
                                              "N2=abc\n"
                                              "N3=4294967297\n"
                                              "N4=+7\n"
                                              "N5=\n"
                                              "N6='42'\n"
                                              "N7=-2147483648\n"
                                              "N8=2147483648\n"
                                              "N9=- 5\n"
                                              "[\xC3\x84rger]\n"
                                              "\xC3\x9C"
                                              "ber=folded\n");
    }
    CStoreEnv m_env;
};

// Only a matching pair of outer quotes is removed, and blanks inside it survive. A half-open quote
// or a single quote character stays as text. The doubled quote in "it''s" is not reduced to one.
// An empty value counts as present, so it gives "" and not the default.
TEST_F(ProfileRead, TextsFollowTheProfileRules) {
    struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Common", "Plain", "value"},
        {"COMMON", "plain", "value"},
        {"common", "SPACED", "padded value"},
        {"Common", "Double", "  quoted  "},
        {"Common", "Single", "it''s"},
        {"Common", "Unmatched", "\"half"},
        {"Common", "Lone", "\""},
        {"Common", "Empty", ""},
        {"Common", "Missing", "<default>"},
        {"Nowhere", "Plain", "<default>"},
        {"\xC3\xA4rger",
         "\xC3\xBC"
         "BER",
         "folded"}, // non-ASCII letters fold too
    };
    for (const auto& c : cases)
        EXPECT_EQ(Get(c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST_F(ProfileRead, NullDefaultGivesEmptyText) {
    EXPECT_EQ(Get("Common", "Missing", nullptr), "");
}

// The capacity counts the terminator: 5 leaves room for four digits, 11 just fits all ten, and 1
// holds the terminator alone. A default is cut by the same rule.
TEST_F(ProfileRead, TextIsCutToCapacityWithItsTerminator) {
    EXPECT_EQ(Get("Common", "Long", "", 5), "0123");
    EXPECT_EQ(Get("Common", "Long", "", 1), "");
    EXPECT_EQ(Get("Common", "Long", "", 11), "0123456789");
    EXPECT_EQ(Get("Common", "Missing", "defaulttext", 4), "def");
    // A cut never leaves half of a two-byte character behind.
    EXPECT_EQ(Get("Common", "Wide", "", 5), "abc");
    // Capacity 6 leaves five bytes, just enough for abc and the two bytes of the first umlaut.
    // With capacity 5 the fourth byte would be only its lead byte, so it is dropped.
    EXPECT_EQ(Get("Common", "Wide", "", 6), "abc\xC3\xA4");
    char untouched = 'x';
    // With capacity 0 there is no room even for a terminator, so the buffer must not be touched.
    EXPECT_EQ(basGetProfileStringA("Common", "Long", "", &untouched, 0), 0u);
    EXPECT_EQ(untouched, 'x');
}

// Digits are read up to the first other character, and the result wraps to 32 bits: 4294967297 is
// 2^32 + 1 and gives 1, while 2147483648 gives INT32_MIN. A blank after the sign ends the number,
// so "- 5" is 0.
TEST_F(ProfileRead, NumbersAsTheTargetSystemReadsThem) {
    struct {
        const char* key;
        INT expected;
    } cases[] = {
        {"N1", -12}, {"N2", 0},         {"N3", 1},         {"N4", 7}, {"N5", 0},
        {"N6", 42},  {"N7", INT32_MIN}, {"N8", INT32_MIN}, {"N9", 0},
    };
    // The default of 99 differs from every expected number, so a key that exists but holds no
    // digits (N2, N5) is seen to give 0 and not the default.
    for (const auto& c : cases)
        EXPECT_EQ(basGetProfileInt("zahlen", c.key, 99), c.expected) << c.key;
    EXPECT_EQ(basGetProfileInt("Zahlen", "Absent", 99), 99);
    EXPECT_EQ(basGetProfileInt("Absent", "N1", -3), -3);
}

TEST_F(ProfileRead, NullSectionOrKeyListsNames) {
    char buffer[64];
    DWORD n = basGetProfileStringA(nullptr, nullptr, "", buffer, sizeof buffer);
    // The length is passed because the names are separated by zeros, at which a plain C string
    // would end. The 21 bytes are three names of six bytes, each with its terminator. The count
    // includes the last name's terminator.
    EXPECT_EQ(std::string(buffer, n), std::string("Common\0Zahlen\0\xC3\x84rger\0", 21));
    n = basGetProfileStringA("Zahlen", nullptr, "", buffer, 10);
    // A list that does not fit ends in two zeros within the capacity, and the count leaves both
    // out: 10 - 2 = 8.
    EXPECT_EQ(n, 8u);
    EXPECT_EQ(std::string(buffer, 10), std::string("N1\0N2\0N3\0\0", 10));
}

TEST_F(ProfileRead, MissingProfileGivesDefaults) {
    std::filesystem::remove(m_env.Profile());
    EXPECT_EQ(Get("Common", "Plain"), "<default>");
    EXPECT_EQ(basGetProfileInt("Zahlen", "N1", 5), 5);
}

TEST_F(ProfileRead, ChangeOnDiskIsSeenByTheNextRead) {
    // The first read matters: it gives the profile code a chance to keep a view of the file that
    // the edit then makes stale.
    EXPECT_EQ(Get("Common", "Plain"), "value");
    // Same size and inode, edited in place by another program: the
    // modification time tells.
    struct stat before;
    ASSERT_EQ(stat(m_env.Profile().c_str(), &before), 0);
    std::string text = CStoreEnv::ReadFile(m_env.Profile());
    text.replace(text.find("Plain=value"), 11, "Plain=VALUE");
    CStoreEnv::WriteFile(m_env.Profile(), text);
    struct timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    // One nanosecond is the smallest difference from the old time. The remainder keeps the field
    // in its valid range: 999999999 becomes 0, which still differs.
    times[1].tv_nsec = (times[1].tv_nsec + 1) % 1000000000;
    ASSERT_EQ(utimensat(AT_FDCWD, m_env.Profile().c_str(), times, 0), 0);
    EXPECT_EQ(Get("Common", "Plain"), "VALUE");
}

TEST_F(ProfileRead, ProgramFolderReplacedAsAWholeIsSeen) {
    EXPECT_EQ(Get("Common", "Plain"), "value");
    // The folder is renamed, not deleted, so the file read before lives on under another path. The
    // final write to it shows that reads go by the path of the home folder and do not follow the
    // old file.
    std::filesystem::rename(m_env.Home(), m_env.Root() / "old-home");
    std::filesystem::create_directory(m_env.Home());
    CStoreEnv::WriteFile(m_env.Profile(), "[Common]\nPlain=new folder\n");
    EXPECT_EQ(Get("Common", "Plain"), "new folder");
    CStoreEnv::WriteFile(m_env.Root() / "old-home" / "Tarvo.ini", "[Common]\nPlain=moved\n");
    EXPECT_EQ(Get("Common", "Plain"), "new folder");
}

} // namespace

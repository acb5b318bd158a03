// The multi-byte helpers over UTF-8 texts, with invalid bytes among them.
#include <win32/Mbcs.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The lengths of the characters of text, walking forward.
std::vector<int> Walk(const std::string& text) {
    // The loop ends only if CharNextA moves forward by at least one byte at each character, so
    // every invalid byte must count as a character of its own.
    std::vector<int> lengths;
    for (const char* p = text.c_str(); *p != '\0';) {
        const char* next = CharNextA(p);
        // The distance between two starts is the character's length in bytes, not in characters.
        lengths.push_back(static_cast<int>(next - p));
        p = next;
    }
    return lengths;
}

// Reduces a comparison result to -1, 0 or 1, so that the tables fix the order of two texts and not
// the size of the difference.
int Sign(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

TEST(Mbcs, CharNextStepsOverWholeCharacters) {
    const struct {
        const char* text;
        std::vector<int> lengths;
    } cases[] = {
        {"abc", {1, 1, 1}},
        {"\xC3\xA9t\xC3\xA9", {2, 1, 2}},   // été
        {"\xE2\x82\xAC", {3}},              // €
        {"\xF0\x9F\x98\x80!", {4, 1}},      // emoji
        {"\xE9t\xE9", {1, 1, 1}},           // Latin-1 bytes: one each
        {"\xC3", {1}},                      // cut sequence at the end
        {"\xE2\x82x", {1, 1, 1}},           // cut sequence before ASCII
        {"\xC0\xAF", {1, 1}},               // overlong "/"
        {"\xED\xA0\x80", {1, 1, 1}},        // surrogate
        {"\xF4\x90\x80\x80", {1, 1, 1, 1}}, // above U+10FFFF
        {"\x80\xBF", {1, 1}},               // lone continuations
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Walk(c.text), c.lengths) << c.text;
    }
    // At the terminator the pointer comes back unchanged, so a caller's loop has to test for the
    // NUL itself, as Walk does.
    const char* end = "";
    EXPECT_EQ(CharNextA(end), end) << "stays at the terminator";
}

// Records every character start going forward, then steps back from the end and expects the same
// starts in reverse. Looking at the last byte alone is not enough: a continuation byte may close a
// character or stand alone. In the third text the starts are 0, 3 and 4, so stepping back from 5
// must give 4, 3, 0.
TEST(Mbcs, CharPrevAgreesWithTheForwardWalk) {
    const char* texts[] = {"abc",
                           "\xC3\xA9t\xC3\xA9",
                           "\xE2\x82\xAC\xE2\x82",
                           "\xF0\x9F\x98\x80\x80",
                           "\xE9\xC3\xA9\xA9",
                           "\xC3\xA9\xA9\xA9",
                           "x\xF0\x9F\x98"};
    for (const char* text : texts) {
        std::vector<const char*> starts;
        for (const char* p = text; *p != '\0'; p = CharNextA(p)) {
            starts.push_back(p);
        }
        const char* p = text + std::char_traits<char>::length(text);
        for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
            p = CharPrevA(text, p);
            EXPECT_EQ(p, *it) << text;
        }
        // At the start the pointer also stays where it is, so a backward loop must compare with
        // the start to end.
        EXPECT_EQ(CharPrevA(text, text), text) << "never before the start";
    }
}

// The last row shows the direction of folding: '_' is 0x5F, between 'A' (0x41) and 'a' (0x61), so
// it sorts before "A" only when letters are folded to lower case.
TEST(Mbcs, CompareIgnoringCaseFoldsNonAsciiLetters) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"Tarvo", "tARVO", 0},
        {"\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", 0},               // ÉTÉ / été
        {"\xC5\x81\xC3\x93\xC5\xB9", "\xC5\x82\xC3\xB3\xC5\xBA", 0}, // ŁÓŹ / łóź
        {"\xC5\xB8", "\xC3\xBF", 0},                                 // Ÿ / ÿ
        {"\xCE\xA3\xCE\x9F\xCE\xA6", "\xCF\x83\xCE\xBF\xCF\x86", 0}, // ΣΟΦ / σοφ
        {"\xCE\x86", "\xCE\xAC", 0},                                 // Ά / ά
        {"\xD0\x9F\xD0\xA0\xD0\x98", "\xD0\xBF\xD1\x80\xD0\xB8", 0}, // ПРИ / при
        {"\xD0\x81", "\xD1\x91", 0},                                 // Ё / ё
        {"\xC3\x97", "\xC3\xB7", -1},                                // × and ÷ are no letters
        {"abc", "abd", -1},
        {"abc", "ab", 1},
        {"", "", 0},
        {"a", "", 1},
        {"\xE9", "\xC3\xA9", 1}, // an invalid byte is not the character é
        {"\xE9", "\xC3\x89", 1},
        {"\xE9", "\xE9", 0},
        {"Z", "\xC3\xA9", -1}, // by character, not by byte
        {"_", "A", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(lstrcmpiA(c.a, c.b)), c.expected) << c.a << " / " << c.b;
        // With the arguments swapped the sign must flip, which would fail if only one side were
        // folded.
        EXPECT_EQ(Sign(lstrcmpiA(c.b, c.a)), -c.expected) << c.b << " / " << c.a;
    }
}

// lstrcmpA is checked for exactly -1, 0 and 1, without Sign.
TEST(Mbcs, CompareWithCaseAndLength) {
    EXPECT_EQ(lstrcmpA("abc", "abc"), 0);
    EXPECT_EQ(lstrcmpA("Abc", "abc"), -1);
    // The lead byte 0xC3 must count as greater than 'z' (0x7A); compared as signed chars it would
    // be negative and sort first.
    EXPECT_EQ(lstrcmpA("\xC3\xA9", "z"), 1);
    EXPECT_EQ(lstrcmpA(nullptr, "a"), -1);
    EXPECT_EQ(lstrcmpiA(nullptr, nullptr), 0);
    // The length is in bytes: 2 + 1 + 2 = 5 for three characters.
    EXPECT_EQ(lstrlenA("\xC3\xA9t\xC3\xA9"), 5);
    EXPECT_EQ(lstrlenA(nullptr), 0);
}

// The capacity includes the terminator, so 5 leaves room for 4 bytes of text and "hello" becomes
// "hell".
TEST(Mbcs, CopyNeverSplitsACharacter) {
    const struct {
        const char* src;
        int capacity;
        const char* expected;
    } cases[] = {
        {"hello", 10, "hello"},
        {"hello", 6, "hello"},
        {"hello", 5, "hell"},
        {"hello", 1, ""},
        {"\xC3\xA9t\xC3\xA9", 5, "\xC3\xA9t"}, // room for 4 bytes: the last é does not fit
        {"\xC3\xA9t\xC3\xA9", 6, "\xC3\xA9t\xC3\xA9"},
        {"\xE2\x82\xAC\xE2\x82\xAC", 6, "\xE2\x82\xAC"},
        {"\xE9\xE9\xE9", 3, "\xE9\xE9"}, // invalid bytes are one byte each
        {"", 4, ""},
    };
    for (const auto& c : cases) {
        char buffer[16];
        // The filler leaves no zero in the buffer, so the terminator found below must have been
        // written by the copy.
        std::memset(buffer, '#', sizeof(buffer));
        EXPECT_EQ(lstrcpynA(buffer, c.src, c.capacity), buffer);
        EXPECT_STREQ(buffer, c.expected) << c.src << " in " << c.capacity;
    }
    char untouched[4] = "abc";
    // A capacity of 0 has no room even for a terminator, so nothing may be written.
    lstrcpynA(untouched, "xyz", 0);
    EXPECT_STREQ(untouched, "abc");
    // A null source counts as an empty text: only the terminator is stored.
    lstrcpynA(untouched, nullptr, 4);
    EXPECT_STREQ(untouched, "");
}

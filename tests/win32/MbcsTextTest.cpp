// The multi-byte helper on texts with a length (string views): characters
// never read past the end of the view, cuts agree with the Win32 copy, and the
// folded form agrees with the comparison.
#include <win32/Mbcs.h>
#include <win32/MbcsText.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

int Sign(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

TEST(MbcsText, CharactersEndWithTheView) {
    using namespace std::string_view_literals;
    const struct {
        std::string_view text;
        std::size_t pos;
        std::size_t length;
    } cases[] = {
        {"\xC3\xA9"sv, 0, 2},
        {"\xC3\xA9"sv.substr(0, 1), 0, 1}, // the view ends inside the character
        {"\xE2\x82\xAC"sv.substr(0, 2), 0, 1},
        {"\xF0\x9F\x98\x80"sv.substr(0, 3), 0, 1},
        {"a\0b"sv, 1, 1}, // a NUL inside a view is a character
        {"ab"sv, 2, 0},
        {"ab"sv, 7, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mbcs::CharLength(c.text, c.pos), c.length)
            << testing::PrintToString(std::string(c.text)) << " at " << c.pos;
    }
    std::size_t n = 9;
    EXPECT_EQ(mbcs::DecodeChar("\xE2\x82\xAC", 0, n), U'\u20AC');
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(mbcs::DecodeChar("\xE9", 0, n), 0x110000u + 0xE9) << "above every character";
    EXPECT_EQ(mbcs::DecodeChar("", 0, n), 0u);
    EXPECT_EQ(n, 0u);
}

TEST(MbcsText, ValidTextsHaveNoStrayByte) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
        {"\xF4\x8F\xBF\xBF", true}, // U+10FFFF
        {"caf\xE9", false},         // Latin-1
        {"\xC3", false},
        {"\xE2\x82", false},
        {"\xC0\xAF", false},         // overlong
        {"\xE0\x80\xAF", false},     // overlong
        {"\xED\xA0\x80", false},     // surrogate
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\x80", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mbcs::IsValid(c.text), c.valid) << testing::PrintToString(std::string(c.text));
    }
}

// Every cut, at every capacity, is the one lstrcpynA makes, and the copy
// never reads past the text it was given.
TEST(MbcsText, CutsAgreeWithTheWin32Copy) {
    const char* texts[] = {"hello",
                           "\xC3\xA9t\xC3\xA9",
                           "\xE2\x82\xAC\xF0\x9F\x98\x80x",
                           "a\xE9\x80",        // a cut sequence, then a lone continuation
                           "\xE2\x82\x82\x82", // one character, then two stray bytes
                           "\xF0\x9F\x98\xC3\xA9"};
    for (const char* text : texts) {
        const std::size_t length = std::strlen(text);
        for (std::size_t capacity = 1; capacity <= length + 2; ++capacity) {
            char expected[16];
            lstrcpynA(expected, text, static_cast<int>(capacity));
            std::vector<char> buffer(capacity, '#');
            const std::size_t n =
                mbcs::CopyCut(std::string_view(text, length), buffer.data(), capacity);
            EXPECT_EQ(n, std::strlen(expected));
            EXPECT_STREQ(buffer.data(), expected)
                << testing::PrintToString(std::string(text)) << " in " << capacity;
            EXPECT_EQ(mbcs::CutLength(text, capacity - 1), n);
        }
    }
    char untouched[2] = "x";
    EXPECT_EQ(mbcs::CopyCut("abc", untouched, 0), 0u);
    EXPECT_STREQ(untouched, "x");
    char overlap[8] = "\xC3\xA9t\xC3\xA9";
    EXPECT_EQ(mbcs::CopyCut(std::string_view(overlap + 2, 3), overlap, 3), 1u);
    EXPECT_STREQ(overlap, "t");
}

// The folded form keys hash maps of names: equal folded forms exactly when the
// comparison finds the names equal, and lstrcmpiA is that comparison.
TEST(MbcsText, FoldedFormsAgreeWithTheComparison) {
    const char* texts[] = {"tarvo",
                           "TARVO",
                           "Tarvo2",
                           "\xC3\x84rger",             // Ärger
                           "\xC3\xA4RGER",             // äRGER
                           "\xCE\xA3\xCE\x9F\xCF\x82", // ΣΟς
                           "\xCF\x83\xCE\xBF\xCF\x83", // σοσ
                           "\xE2\x84\xAA",             // Kelvin sign
                           "k",
                           "\xE9",
                           "\xC3\xA9",
                           "\xE9\xC3\xA9",
                           "\xC3\x89\xE9",
                           "\xE2\x82",
                           "\xE2\x82x",
                           ""};
    for (const char* a : texts) {
        for (const char* b : texts) {
            const int compared = Sign(mbcs::CompareNoCase(a, b));
            EXPECT_EQ(compared, Sign(lstrcmpiA(a, b))) << a << " / " << b;
            EXPECT_EQ(compared == 0, mbcs::Folded(a) == mbcs::Folded(b)) << a << " / " << b;
            EXPECT_EQ(compared, -Sign(mbcs::CompareNoCase(b, a))) << a << " / " << b;
        }
    }
    using namespace std::string_view_literals;
    EXPECT_LT(mbcs::CompareNoCase("a"sv, "a\0"sv), 0) << "a view's NUL is a character";
    EXPECT_NE(mbcs::Folded("a"sv), mbcs::Folded("a\0"sv));
}

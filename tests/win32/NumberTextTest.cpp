// Numbers written as text: the leading-number rule of the product and the
// stricter forms the callers build on it (whole texts, hex, no sign).
#include <win32/NumberText.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using numtext::SNumberRule;

const SNumberRule kLeading{};                        // blanks, one sign, decimal
const SNumberRule kHexSigned{{}, false, true, true}; // '-', 0x-hex, nothing before
const SNumberRule kBare{{}, false, false, false};    // decimal digits alone

} // namespace

TEST(NumberText, ReadsTheStartOfTheText) {
    const struct {
        const char* text;
        const SNumberRule* rule;
        std::uint32_t magnitude;
        bool negative;
        bool digits;
        bool overflow;
        std::size_t end;
    } cases[] = {
        {"1024", &kLeading, 1024, false, true, false, 4},
        {"2048 KB", &kLeading, 2048, false, true, false, 4},
        {" \t-12abc", &kLeading, 12, true, true, false, 5},
        {"+7", &kLeading, 7, false, true, false, 2},
        {"\v5", &kLeading, 0, false, false, false, 0}, // not a blank by default
        {"- 5", &kLeading, 0, true, false, false, 1},
        {"--5", &kLeading, 0, true, false, false, 1},
        {"", &kLeading, 0, false, false, false, 0},
        {"abc", &kLeading, 0, false, false, false, 0},
        {"0x10", &kLeading, 0, false, true, false, 1}, // hex only when asked for
        {"4294967295", &kLeading, 0xFFFFFFFFu, false, true, false, 10},
        // Past 32 bits the digits wrap and say so.
        {"4294967296", &kLeading, 0, false, true, true, 10},
        {"99999999999", &kLeading, 1215752191u, false, true, true, 11},
        {"000000000000004294967295", &kLeading, 0xFFFFFFFFu, false, true, false, 24},
        {"0x1F", &kHexSigned, 0x1F, false, true, false, 4},
        {"-0XffFFffFF", &kHexSigned, 0xFFFFFFFFu, true, true, false, 11},
        {"0x100000000", &kHexSigned, 0, false, true, true, 11},
        {"0x", &kHexSigned, 0, false, true, false, 1}, // "0" and a stray x
        {"0xg", &kHexSigned, 0, false, true, false, 1},
        {"+5", &kHexSigned, 0, false, false, false, 0},
        {" 5", &kHexSigned, 0, false, false, false, 0},
        {"-5", &kBare, 0, false, false, false, 0},
        {"ff", &kHexSigned, 0, false, false, false, 0}, // hex digits need the prefix
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        const numtext::SNumberText n = numtext::ReadNumber(c.text, *c.rule);
        EXPECT_EQ(n.magnitude, c.magnitude);
        EXPECT_EQ(n.bNegative, c.negative);
        EXPECT_EQ(n.bDigits, c.digits);
        EXPECT_EQ(n.bOverflow, c.overflow);
        EXPECT_EQ(n.end, c.end);
        EXPECT_EQ(n.IsWhole(c.text),
                  c.digits && !c.overflow && c.end == std::string(c.text).size());
    }
}

TEST(NumberText, LeadingNumberWrapsModulo2To32) {
    const struct {
        const char* text;
        std::uint32_t value;
    } cases[] = {
        {"-5", 4294967291u}, {"4294967291", 4294967291u}, {"-1", 0xFFFFFFFFu}, {"4294967297", 1u},
        {"-4294967291", 5u}, {"-4294967296", 0u},         {"12days", 12u},     {"", 0u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numtext::LeadingNumber(c.text), c.value) << c.text;
    // The blanks are the caller's: the profile also skips \v, \f and \r.
    EXPECT_EQ(numtext::LeadingNumber("\r\f\v 9", " \t\v\f\r"), 9u);
    EXPECT_EQ(numtext::LeadingNumber("\r9"), 0u);
}

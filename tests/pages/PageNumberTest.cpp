// Numbers typed into the pages: leading decimal digits, modulo 2^32, read
// as the settings read the profile's numbers.
#include <CfgNumber.h>
#include <PageNumber.h>

#include <gtest/gtest.h>

namespace {

TEST(PageNumberTest, LeadingDecimalNumber) {
    const struct {
        const char* text;
        DWORD value;
    } cases[] = {
        {"1024", 1024u},
        {"2048 KB", 2048u},
        {"12days", 12u},
        {"abc", 0u},
        {"", 0u},
        {"   7", 7u},
        {"\t+9x", 9u},
        {"-5", 4294967291u},
        {"-1", 0xFFFFFFFFu},
        {"4294967291", 4294967291u}, // "-5" shown again and stored unchanged
        {"4294967295", 0xFFFFFFFFu},
        // Beyond 32 bits the value wraps, as for the same text in the profile.
        {"4294967296", 0u},
        {"4294967297", 1u},
        {"99999999999", 1215752191u},
        {"-4294967291", 5u},
        {"-4294967296", 0u},
        {"-", 0u},
        {"- 5", 0u},
        {"0x10", 0u},
        {"007", 7u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CfgLeadingNumber(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(CfgLeadingNumber(nullptr), 0u);
}

TEST(PageNumberTest, UnsignedText) {
    EXPECT_EQ(UnsignedText(0), "0");
    EXPECT_EQ(UnsignedText(1024), "1024");
    EXPECT_EQ(UnsignedText(static_cast<DWORD>(-5)), "4294967291");
    EXPECT_EQ(UnsignedText(0xFFFFFFFFu), "4294967295");
}

} // namespace

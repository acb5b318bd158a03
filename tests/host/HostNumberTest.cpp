// Numbers of the host's command line (--flags, --page) and of its scripts:
// decimal or 0x-hex, 32 bits, the whole text; scripts also take a minus.
#include "HostOptions.h"
#include "ScriptCommands.h"

#include <gtest/gtest.h>

// Runs one table of texts through both number parsers, so that each row shows where the two agree
// and where the script parser alone accepts, which is the minus sign. A row's value column counts
// only when its accept column is true.
TEST(HostNumber, CommandLineAndScriptNumbers) {
    // The limit is on the value, not on the digit count: 0x00000000FFFFFFFF has sixteen digits and
    // passes, while 0x1FFFFFFFF has nine and is refused.
    const struct {
        const char* text;
        bool option;            // ParseHostNumber accepts it
        std::uint32_t optValue; // and gives
        bool script;            // ParseScriptNumber accepts it
        long long scriptValue;  // and gives
    } cases[] = {
        {"0", true, 0, true, 0},
        {"1034", true, 1034, true, 1034},
        {"0x42F", true, 0x42F, true, 0x42F},
        {"0XfF", true, 0xFF, true, 0xFF},
        {"4294967295", true, 0xFFFFFFFFu, true, 4294967295ll},
        {"0xFFFFFFFF", true, 0xFFFFFFFFu, true, 4294967295ll},
        {"0x00000000FFFFFFFF", true, 0xFFFFFFFFu, true, 4294967295ll},
        {"4294967296", false, 0, false, 0},
        {"0x1FFFFFFFF", false, 0, false, 0},
        {"-5", false, 0, true, -5},
        {"-0x10", false, 0, true, -16},
        {"-4294967295", false, 0, true, -4294967295ll},
        {"+5", false, 0, false, 0},
        {"", false, 0, false, 0},
        {"-", false, 0, false, 0},
        {"0x", false, 0, false, 0},
        {"-0x", false, 0, false, 0},
        {"0xG", false, 0, false, 0},
        {" 5", false, 0, false, 0},
        {"5 ", false, 0, false, 0},
        {"12abc", false, 0, false, 0},
        {"ff", false, 0, false, 0},
        {"--5", false, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // 7 is the value of no row, so an output that still holds 7 shows that the parser wrote
        // nothing on refusal, not even the 12 of "12abc".
        std::uint32_t option = 7;
        EXPECT_EQ(ParseHostNumber(c.text, option), c.option);
        EXPECT_EQ(option, c.option ? c.optValue : 7u) << "left alone when refused";
        long long script = 7;
        EXPECT_EQ(ParseScriptNumber(c.text, script), c.script);
        EXPECT_EQ(script, c.script ? c.scriptValue : 7) << "left alone when refused";
    }
}

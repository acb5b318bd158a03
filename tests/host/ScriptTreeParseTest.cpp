// The script forms of trees with headings, message texts and the access
// lock: what the parser takes and what it refuses before anything runs.
#include "Script.h"

#include <gtest/gtest.h>

namespace {

// Checks the parser's view of the tree, message and lock commands with one script that must pass
// whole and a table of single lines that must each fail. The failures are matched by the start of
// the error, including its line number. Since nothing runs, the tree paths need not exist.
TEST(ScriptTreeParse, AcceptsTreeMessageAndLockForms) {
    const char* script = "select 1151 \"Printers/office\"\n"
                         "select 1151 \"\"\n"
                         "select 1076 0 2\n"
                         "expect 1151 children \"Printers\" \"office\" \"hall\"\n"
                         "expect 1151 children \"ICQ\"\n"
                         "expect 1151 state \"ICQ\" bold collapsed\n"
                         "expect 1151 state \"ICQ/123\" normal selected\n"
                         "expect 1151 state \"ICQ\" expanded unselected\n"
                         "expect message contains \"Error code\"\n"
                         "expect message \"exact\"\n"
                         "lock\n"
                         "unlock\n";
    std::vector<CScriptLine> lines;
    std::string error;
    ASSERT_TRUE(ParseScript(script, lines, error)) << error;
    // Each of the twelve lines gives one entry, so a form that was skipped silently would show
    // here.
    EXPECT_EQ(lines.size(), 12u);
}

TEST(ScriptTreeParse, RefusesMixedOrUnknownForms) {
    // An item is chosen by numbers or by a single quoted path, so "0" followed by a path is
    // refused, as are two paths. Likewise, children needs at least one quoted name, state at least
    // one known word after the path, and message exactly one text, with "contains" as the one word
    // allowed before it.
    const struct {
        const char* script;
        const char* wantStart;
    } cases[] = {
        {"select 1151 \"a\" \"b\"\n", "line 1: select takes item numbers or one"},
        {"select 1151 0 \"a\"\n", "line 1: select takes item numbers or one"},
        {"select 1151 first\n", "line 1: select takes item numbers or one"},
        {"expect 1151 children\n", "line 1: too few arguments"},
        {"expect 1151 children Printers\n", "line 1: expected a \"quoted text\""},
        {"expect 1151 state \"ICQ\"\n", "line 1: expect ID state \"path\" needs a state"},
        {"expect 1151 state \"ICQ\" shiny\n", "line 1: unknown tree item state \"shiny\""},
        {"expect message contains\n", "line 1: expect message takes"},
        {"expect message holds \"x\"\n", "line 1: expect message takes"},
        {"expect message \"a\" \"b\"\n", "line 1: expect message takes"},
        {"lock now\n", "line 1: too many arguments"},
    };
    for (const auto& c : cases) {
        std::vector<CScriptLine> lines;
        std::string error;
        EXPECT_FALSE(ParseScript(c.script, lines, error)) << c.script;
        EXPECT_EQ(error.rfind(c.wantStart, 0), 0u) << c.script << " gave: " << error;
    }
}

} // namespace

// The parse checks of the label, completion and tree steps: what a script
// author gets wrong is reported with its line before anything runs.
#include "Script.h"

#include <gtest/gtest.h>

namespace {

// Feeds script text to ParseScript and checks only the parse result, so no dialog or control is
// needed. One test passes a script with every accepted form and expects one parsed line for each
// script line. The other passes one faulty line at a time and expects a refusal whose message
// begins with the line number and the reason.
TEST(EditScriptParse, AcceptsEveryForm) {
    const char* script = "label 1093 begin 2\n"
                         "label 1093 \"/home/anna/Vi\"\n"
                         "label 1093 enter\n"
                         "label 1093 escape\n"
                         "complete 1093 \"Videos/\"\n"
                         "expand 1001 \"Home folder/Documents\"\n"
                         "pick 1001 \"File system\" \"Home folder/notes.txt\"\n"
                         "unpick 1001 \"File system\"\n"
                         "expect 1093 label \"New entry\"\n"
                         "expect 1093 label none\n"
                         "expect 1093 completions \"alpha/\" \"alps.txt\"\n"
                         "expect 1093 completions\n"
                         "expect 1093 selected 0 2\n"
                         "expect 1093 selected\n"
                         "expect 1001 picked \"File system\"\n"
                         "expect 1001 unpicked \"File system\"\n"
                         "expect 1001 children \"Home folder\" \"docs\"\n"
                         "expect 1001 children \"Home folder/empty\"\n";
    std::vector<CScriptLine> lines;
    std::string error;
    ASSERT_TRUE(ParseScript(script, lines, error)) << error;
    // The script has 18 lines, so a form added above raises this number too.
    EXPECT_EQ(lines.size(), 18u);
}

// Some rows border on accepted forms: "children" needs at least an item path, while "completions"
// and "selected" may stand without values and then expect none.
TEST(EditScriptParse, ReportsTheMistakes) {
    const struct {
        const char* script;
        const char* wantStart;
    } cases[] = {
        {"label 1093 begin\n", "line 1: label ID begin needs the item number"},
        {"label 1093 enter 2\n", "line 1: only \"label ID begin N\" takes an item number"},
        {"label 1093 \"x\" 2\n", "line 1: only \"label ID begin N\" takes an item number"},
        {"label 1093 type\n", "line 1: label takes begin N"},
        {"label 1093\n", "line 1: too few arguments"},
        {"complete 1093 Videos\n", "line 1: expected a \"quoted text\""},
        {"pick 1001\n", "line 1: too few arguments"},
        {"expand 1001 Home\n", "line 1: expected a \"quoted text\""},
        {"expect 1093 label open\n", "line 1: expect ID label takes"},
        {"expect 1093 selected first\n", "line 1: expected a number"},
        {"expect 1001 children\n", "line 1: too few arguments"},
    };
    for (const auto& c : cases) {
        // Fresh variables for each row keep an earlier message from satisfying a later check.
        std::vector<CScriptLine> lines;
        std::string error;
        EXPECT_FALSE(ParseScript(c.script, lines, error)) << c.script;
        // rfind with position 0 can match only at the start, so wantStart is a prefix and the rest
        // of the message may change freely.
        EXPECT_EQ(error.rfind(c.wantStart, 0), 0u) << c.script << " gave: " << error;
    }
}

} // namespace

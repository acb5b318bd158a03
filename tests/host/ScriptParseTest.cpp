// The script format of cfgp-host: words, quoted texts and their escapes,
// comments, and the argument checks of the command table, all before anything
// runs.
#include "Script.h"

#include <gtest/gtest.h>

namespace {

// Feeds script text to the two layers of the parser and compares the results with tables. The
// tokenizer turns one line into arguments, each with its text and a flag for quotes; the parser
// turns a whole script into numbered lines bound to commands, or into one error that names the
// line. No command is executed here, so the control numbers in the scripts need no dialog behind
// them.
struct CTokenCase {
    const char* line;
    std::vector<CScriptArg> want;
};

TEST(ScriptTokenize, WordsQuotesEscapesAndComments) {
    // The C++ literals add a layer of escapes of their own: the row with four backslashes hands
    // the tokenizer two, and one is left in the argument, c:\dir. A # starts a comment even when
    // glued to a word, but not inside quotes.
    const CTokenCase cases[] = {
        {"click 1043", {{"click", false}, {"1043", false}}},
        {"  \tclick   1043  ", {{"click", false}, {"1043", false}}},
        {"type 1 \"a b\"", {{"type", false}, {"1", false}, {"a b", true}}},
        {"type 1 \"say \\\"hi\\\"\"", {{"type", false}, {"1", false}, {"say \"hi\"", true}}},
        {"type 1 \"c:\\\\dir\"", {{"type", false}, {"1", false}, {"c:\\dir", true}}},
        {"type 1 \"\"", {{"type", false}, {"1", false}, {"", true}}},
        {"type 1 \"# not a comment\"", {{"type", false}, {"1", false}, {"# not a comment", true}}},
        {"ok # press OK", {{"ok", false}}},
        {"ok#glued comment", {{"ok", false}}},
        {"# only a comment", {}},
        {"", {}},
        {"ok\r", {{"ok", false}}},
    };
    for (const CTokenCase& c : cases) {
        std::vector<CScriptArg> got;
        std::string error;
        ASSERT_TRUE(TokenizeScriptLine(c.line, got, error)) << c.line << ": " << error;
        // The sizes must match before the loop starts, because it uses the positions of got to
        // index want as well.
        ASSERT_EQ(got.size(), c.want.size()) << c.line;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.want[i].text) << c.line;
            // The flag keeps a quoted text apart from a bare word with the same letters; the
            // parser needs it to refuse "type 1 bare" and a command name in quotes.
            EXPECT_EQ(got[i].bQuoted, c.want[i].bQuoted) << c.line;
        }
    }
}

TEST(ScriptTokenize, RejectsBrokenQuotes) {
    // In order: no closing quote, an escape other than the quote and the backslash, text glued on
    // after the closing quote, a quote that opens in the middle of a word, and a backslash with
    // nothing after it to escape.
    for (const char* line : {"type 1 \"open", "type 1 \"bad \\n escape\"", "type 1 \"a\"b",
                             "type 1 a\"b\"", "type 1 \"ends in backslash\\"}) {
        std::vector<CScriptArg> got;
        std::string error;
        EXPECT_FALSE(TokenizeScriptLine(line, got, error)) << line;
        EXPECT_FALSE(error.empty()) << line;
    }
}

TEST(ScriptParse, AcceptsEveryCommandForm) {
    // Lists may have no members: "select 1076" and "expect 1076 items" stand without further
    // arguments, and "message" without its number. Numbers may be decimal or hex, and slide takes
    // a negative one.
    const char* script = "wait 1034\n"
                         "page 0x42F\n"
                         "click 1043\n"
                         "type 1100 \"mail.example.com\"\n"
                         "key 1093 delete\n"
                         "key 1093 a ctrl shift\n"
                         "key 0 h alt\n"
                         "key 1093 a ctrl shift alt\n"
                         "select 1076 0 2 5\n"
                         "select 1076\n"
                         "slide 1200 -1\n"
                         "menu 32771\n"
                         "file \"/tmp/report.txt\"\n"
                         "file cancel\n"
                         "message\n"
                         "message 21001\n"
                         "expect 1043 checked\n"
                         "expect 1043 unchecked\n"
                         "expect 1043 enabled\n"
                         "expect 1043 disabled\n"
                         "expect 1043 visible\n"
                         "expect 1043 hidden\n"
                         "expect 1100 text \"x\"\n"
                         "expect 1076 items \"a\" \"b\"\n"
                         "expect 1076 items\n"
                         "expect tree \"General\" \"Sounds\"\n"
                         "expect page 1071\n"
                         "expect title \"Settings\"\n"
                         "expect message \"Saved\"\n"
                         "expect help 0x10004\n"
                         "expect focus 1214\n"
                         "screenshot shot.png\n"
                         "screenshot \"with blank.png\"\n"
                         "ok\n"
                         "cancel\n";
    std::vector<CScriptLine> lines;
    std::string error;
    ASSERT_TRUE(ParseScript(script, lines, error)) << error;
    // One entry for each of the 35 lines; the newline after the last command adds none. A form
    // added to the script above changes this count.
    EXPECT_EQ(lines.size(), 35u);
    EXPECT_EQ(lines[1].nLine, 2);
    // Having the command's name is not enough: each line must also be tied to an entry of the
    // command table.
    for (const CScriptLine& l : lines)
        EXPECT_NE(l.pCommand, nullptr) << l.command;
}

struct CErrorCase {
    const char* script;
    const char* wantStart; // the error begins with this
};

TEST(ScriptParse, ReportsTheLineOfEachMistake) {
    const CErrorCase cases[] = {
        {"ok\nfrobnicate 1\n", "line 2: unknown command \"frobnicate\""},
        {"click\n", "line 1: too few arguments"},
        {"click one\n", "line 1: expected a number"},
        {"click 1 2\n", "line 1: too many arguments"},
        {"type 1 bare\n", "line 1: expected a \"quoted text\""},
        {"\n\nkey 1 f1\n", "line 3: unknown key \"f1\""},
        {"key 1 a meta\n", "line 1: unknown modifier \"meta\""},
        {"file /tmp/x\n", "line 1: file takes"},
        {"expect 1043 ticked\n", "line 1: unknown expect form \"ID ticked\""},
        {"expect 1043\n", "line 1: expect ID needs"},
        {"expect\n", "line 1: expect needs"},
        {"expect page x\n", "line 1: expected a number"},
        {"expect title bare\n", "line 1: expected a \"quoted text\""},
        {"ok extra\n", "line 1: too many arguments"},
        {"slide 1 0x1FFFFFFFF\n", "line 1: expected a number"},
        {"\"click\" 1\n", "line 1: a line must begin with a command"},
        {"wait 1034\ntype 1 \"open\n", "line 2: quoted text is not closed"},
    };
    for (const CErrorCase& c : cases) {
        std::vector<CScriptLine> lines;
        std::string error;
        EXPECT_FALSE(ParseScript(c.script, lines, error)) << c.script;
        // With a start position of 0, rfind can match at the very beginning only, so this tests a
        // prefix and leaves the rest of the message free to change.
        EXPECT_EQ(error.rfind(c.wantStart, 0), 0u) << c.script << " gave: " << error;
    }
}

TEST(ScriptParse, MissingFileIsAnError) {
    std::vector<CScriptLine> lines;
    std::string error;
    EXPECT_FALSE(ParseScriptFile("/nonexistent/script.txt", lines, error));
    // The path must be in the message, so that the user can see which file could not be read.
    EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

} // namespace

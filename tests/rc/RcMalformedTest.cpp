// Malformed scripts: each gives one "file:line: message" error naming the place
// of the fault, and nothing crashes. Also the kept fuzzer inputs.
#include "RcFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Malformed = CRcFixture;

// One row of the fault table. The script is a std::string, not a C string, because rows join
// pieces together and some hold a NUL byte or raw binary.
struct SCase {
    const char* name;
    std::string script;
    int line;             // line the error must name
    const char* contains; // part of the message
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

TEST_F(Malformed, EachFaultGivesFileLineAndReason) {
    const std::string dlg = "1 DIALOGEX 0, 0, 10, 10\nBEGIN\n";
    const SCase cases[] = {
        {"unterminated string", "STRINGTABLE\nBEGIN\n 1 \"open\nEND\n", 3, "unterminated string"},
        {"string at end of file", "STRINGTABLE BEGIN 1 \"x", 1, "unterminated string"},
        {"unterminated comment", "\n/* never closed\n\n", 2, "unterminated comment"},
        {"missing END of dialog", dlg + " LTEXT \"a\", 1, 0, 0, 1, 1\n", 1, "missing END"},
        {"missing END of string table", "\nSTRINGTABLE\nBEGIN\n 1 \"a\"\n", 2, "missing END"},
        {"missing END of menu", "1 MENU\nBEGIN\n POPUP \"p\"\n BEGIN\n", 3, "missing END"},
        {"missing BEGIN", "1 DIALOGEX 0, 0, 1, 1\nSTYLE WS_CHILD\n", 2, "missing BEGIN"},
        {"unknown style name", dlg + " LTEXT \"a\", 1, 0, 0, 1, 1, SS_LEFT | SS_NOSUCH\nEND\n", 3,
         "unknown style name 'SS_NOSUCH'"},
        {"unknown dialog style",
         "1 DIALOGEX 0, 0, 1, 1\nSTYLE WS_CHILD | WS_CHILDISH\nBEGIN\nEND\n", 2,
         "unknown style name 'WS_CHILDISH'"},
        {"unknown control ID name", dlg + " LTEXT \"a\", IDC_NOWHERE, 0, 0, 1, 1\nEND\n", 3,
         "unknown identifier 'IDC_NOWHERE'"},
        {"undefined resource name", "IDD_NOWHERE DIALOGEX 0, 0, 1, 1\nBEGIN\nEND\n", 1,
         "not defined"},
        {"number over 32 bits", "STRINGTABLE BEGIN\n 99999999999 \"x\"\nEND\n", 2, "too large"},
        {"hex over 32 bits", dlg + " LTEXT \"a\", 1, 0, 0, 1, 1, 0x100000000\nEND\n", 3,
         "too large"},
        {"sum over 32 bits", "STRINGTABLE BEGIN\n 0xFFFFFFFF + 0xFFFFFFFF \"x\"\nEND\n", 2,
         "32-bit range"},
        {"string ID out of range", "STRINGTABLE BEGIN\n 70000 \"x\"\nEND\n", 2, "out of range"},
        {"coordinate out of range", dlg + " LTEXT \"a\", 1, 40000, 0, 1, 1\nEND\n", 3,
         "out of range"},
        {"negative size", dlg + " LTEXT \"a\", 1, 0, 0, -1, 1\nEND\n", 3, "out of range"},
        {"dialog ID zero", "0 DIALOGEX 0, 0, 1, 1\nBEGIN\nEND\n", 1, "out of range"},
        {"malformed number", "STRINGTABLE BEGIN\n 12ab \"x\"\nEND\n", 2, "malformed number"},
        {"missing comma", dlg + " LTEXT \"a\" 1, 0, 0, 1, 1\nEND\n", 3, "expected ','"},
        {"missing text", dlg + " PUSHBUTTON 1, 0, 0, 1, 1\nEND\n", 3, "double quotes"},
        {"unknown window class", dlg + " CONTROL \"\", 1, NOCLASS, 0, 0, 0, 1, 1\nEND\n", 3,
         "window class"},
        {"duplicate string", "STRINGTABLE BEGIN\n 5 \"a\"\n 5 \"b\"\nEND\n", 3, "defined twice"},
        {"duplicate dialog", "1 DIALOG 0,0,1,1 BEGIN END\n\n1 DIALOG 0,0,1,1 BEGIN END\n", 3,
         "defined twice"},
        {"invalid UTF-8", "STRINGTABLE BEGIN\n 1 \"\xC3\x28\"\nEND\n", 2, "UTF-8"},
        {"NUL byte in string", std::string("STRINGTABLE BEGIN\n 1 \"a") + '\0' + "b\"\nEND\n", 2,
         "NUL"},
        {"binary garbage", std::string("\x01\x02\xFF\xFE garbage", 12), 1, "unexpected character"},
        {"menu nested too deeply",
         "1 MENU\nBEGIN\n" + Repeat("POPUP \"p\" BEGIN\n", 40) + Repeat("END\n", 41), 18,
         "nested too deeply"},
        {"expression nested too deeply",
         "STRINGTABLE BEGIN\n " + Repeat("(", 200) + "1" + Repeat(")", 200) + " \"x\"\nEND\n", 2,
         "nested too deeply"},
        {"unary chain too deep", "STRINGTABLE BEGIN\n " + Repeat("-", 5000) + "1 \"x\"\nEND\n", 2,
         "nested too deeply"},
        {"#if without #endif", "\n#ifdef X\n", 2, "#if without #endif"},
        {"#endif without #if", "\n\n#endif\n", 3, "#endif without #if"},
        {"#if nested too deeply", Repeat("#if 1\n", 100), 65, "nested too deeply"},
        {"function-like macro", "#define F(x) x\n", 1, "not supported"},
        {"macro explosion",
         "#define A0 1 1 1 1 1 1 1 1\n#define A1 A0 A0 A0 A0 A0 A0 A0 A0\n"
         "#define A2 A1 A1 A1 A1 A1 A1 A1 A1\n#define A3 A2 A2 A2 A2 A2 A2 A2 A2\n"
         "#define A4 A3 A3 A3 A3 A3 A3 A3 A3\n#define A5 A4 A4 A4 A4 A4 A4 A4 A4\n"
         "#define A6 A5 A5 A5 A5 A5 A5 A5 A5\n#define A7 A6 A6 A6 A6 A6 A6 A6 A6\n"
         "#define A8 A7 A7 A7 A7 A7 A7 A7 A7\nA8\n",
         10, "too large"},
        {"#error", "\n#error stop here\n", 2, "stop here"},
        {"missing include", "\n#include \"nowhere.h\"\n", 2, "cannot find include file"},
        {"missing icon file", "\n101 ICON \"missing.png\"\n", 2, "cannot find icon file"},
        {"icon not PNG", "101 ICON \"test.rc\"\n", 1, "not a PNG"},
    };
    for (const SCase& c : cases) {
        // All rows fail on the same source lines below, so the trace is what tells which row it
        // was.
        SCOPED_TRACE(c.name);
        // One m_parser compiles all the rows in turn, so an error or definition left over from an
        // earlier row would upset a later one.
        rc::Diagnostic d = CompileError(c.script);
        // The parser was given the full path in the temporary folder, which differs between runs,
        // so only the file name is searched for.
        EXPECT_NE(d.file.find("test.rc"), std::string::npos) << d.Text();
        EXPECT_EQ(d.line, c.line) << d.Text();
        EXPECT_NE(d.message.find(c.contains), std::string::npos) << d.Text();
        // rfind with start position 0 can match only at the very beginning, so this is a
        // starts-with test: the text must open with the file, the line and then the message.
        EXPECT_EQ(d.Text().rfind(d.file + ":" + std::to_string(c.line) + ": ", 0), 0u) << d.Text();
    }
}

TEST_F(Malformed, IncludeLoopIsNamedAtTheInclude) {
    Write("a.h", "#define A 1\n#include \"b.h\"\n");
    Write("b.h", "\n\n#include \"a.h\"\n");
    rc::Diagnostic d = CompileError("#include \"a.h\"\n");
    EXPECT_NE(d.file.find("b.h"), std::string::npos) << d.Text();
    EXPECT_EQ(d.line, 3);
    EXPECT_NE(d.message.find("include loop"), std::string::npos) << d.Text();

    // A script including itself is a loop too.
    d = CompileError("#include \"test.rc\"\n");
    EXPECT_NE(d.message.find("include loop"), std::string::npos) << d.Text();
}

TEST_F(Malformed, MissingScriptFileIsReported) {
    res::ModuleData m;
    // The file is never written, so opening it fails before there is a line to name; the expected
    // text goes straight from the file name to the reason.
    EXPECT_FALSE(m_parser.ParseFile((m_dir / "absent.rc").string(), m));
    EXPECT_NE(m_parser.Error().Text().find("absent.rc: cannot open"), std::string::npos)
        << m_parser.Error().Text();
}

TEST_F(Malformed, FailedCompileLeavesNoPartialModule) {
    res::ModuleData m;
    // The string table is complete and valid, and the fault comes only afterwards, in a dialog
    // that stops in the middle of a control. The string already parsed must not reach the caller's
    // module.
    EXPECT_FALSE(Compile("STRINGTABLE BEGIN 1 \"a\" END\n1 DIALOG 0,0,1,1 BEGIN LTEXT", m));
    EXPECT_TRUE(m.strings.empty());
    EXPECT_TRUE(m.dialogs.empty());
}

// Every input the fuzzer ever found troublesome is kept here and must give a
// result (a module that survives the module-file round trip, or an error with
// a place), never a crash.
TEST_F(Malformed, KeptFuzzerInputsDoNotCrash) {
    // The inputs come from the source tree, through a path set by the build. The iterator does not
    // enter subfolders, and it throws if the folder is missing, which fails the test.
    std::filesystem::path dir = std::filesystem::path(CFGP_SOURCE_DIR) / "tests/rc/fixtures";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md")
            continue;
        // Binary mode keeps line ends and odd bytes exactly as the fuzzer produced them.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        res::ModuleData m;
        // A new parser for each input keeps a result from depending on the files read before it,
        // as directory order is unspecified.
        rc::CRcParser parser;
        // No fuzz.rc is written: the text comes from memory, and the path gives it a name inside
        // the test's own folder.
        bool ok = parser.ParseText(text.str(), (m_dir / "fuzz.rc").string(), m);
        if (!ok) {
            EXPECT_FALSE(parser.Error().message.empty()) << entry.path();
            continue;
        }
        // What compiles must also make a module file that reads back.
        std::vector<BYTE> bytes = res::WriteModule(m);
        res::ModuleData back;
        std::string error;
        EXPECT_TRUE(res::ReadModule(bytes.data(), bytes.size(), back, error))
            << entry.path() << ": " << error;
        ++count;
    }
    // Only inputs that compiled and went through the round trip are counted, since a rejected one
    // leaves the loop body early. At least one must compile, so an empty folder fails here too.
    EXPECT_GT(count, 0);
}

} // namespace

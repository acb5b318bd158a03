// The cfgp-rc program, run as the build runs it.
#include "RcFixture.h"

#include <win32/ResourceModule.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {

using Program = CRcFixture;

struct SRun {
    int exitCode;
    std::string output;
};

// The arguments pass through a shell, so the caller has to quote paths. Error output is merged
// into the result. An exit code of -1 means that the program could not be started or did not end
// by itself.
SRun RunProgram(const std::string& args) {
    std::string command = std::string(CFGP_BIN_DIR) + "/cfgp-rc " + args + " 2>&1";
    SRun result{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        result.output += buffer;
    int status = pclose(pipe);
    // pclose returns a wait status; the exit code has to be taken out of it and exists only after
    // a normal exit.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Binary mode and the stream buffer keep each byte, including zeros and line ends.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(Program, CompilesAScriptIntoAModuleFile) {
    std::string script = Write("ok.rc", "STRINGTABLE\nBEGIN\n 74 \"English\"\nEND\nFOO\n");
    std::string out = (m_dir / "Lang.dll").string();
    SRun r = RunProgram("'" + script + "' -o '" + out + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("ok.rc:5: unknown statement skipped"), std::string::npos) << r.output;
    std::string bytes = ReadAll(out);
    res::ModuleData m;
    std::string error;
    ASSERT_TRUE(
        res::ReadModule(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), m, error))
        << error;
    ASSERT_EQ(m.strings.size(), 1u);
    EXPECT_EQ(m.strings[0].second, "English");
}

TEST_F(Program, ErrorNamesThePlaceAndKeepsTheOldModule) {
    std::string script = Write("bad.rc", "STRINGTABLE\nBEGIN\n 1 WS_NOTHING \"x\"\nEND\n");
    // The output file exists beforehand with known content, so the test can tell that a failed run
    // neither replaced it nor left its temporary file.
    std::string out = Write("Lang.dll", "previous module");
    SRun r = RunProgram("'" + script + "' -o '" + out + "'");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("bad.rc:3: "), std::string::npos) << r.output;
    EXPECT_EQ(ReadAll(out), "previous module");
    EXPECT_FALSE(std::filesystem::exists(out + ".tmp"));
}

// Covers no arguments, no output option, an output option without a value, and an unknown option.
TEST_F(Program, BadUsageExitsWithTwo) {
    EXPECT_EQ(RunProgram("").exitCode, 2);
    EXPECT_EQ(RunProgram("only.rc").exitCode, 2);
    EXPECT_EQ(RunProgram("a.rc -o").exitCode, 2);
    EXPECT_EQ(RunProgram("a.rc -o x --unknown").exitCode, 2);
}

} // namespace

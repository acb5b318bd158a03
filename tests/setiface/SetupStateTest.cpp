// The setup interface's state file and the two procedures that read it: a
// missing or broken file or value reads as 0, a valid one as written; writes
// keep the rest of the file.
#include "SetifaceTestSupport.h"

#include <CSetupState.h>
#include <setiface/setiface.h>

#include <win32/WinError.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class SetupStateTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_product.Ok()) << m_product.Error(); }

    void WriteState(const std::string& text) const {
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before anything reads it. Binary mode keeps line ends as given.
        std::ofstream(CSetupState::Path(), std::ios::binary | std::ios::trunc) << text;
    }
    std::string ReadState() const {
        std::ifstream in(CSetupState::Path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // What the product gets from the module: the code, the time and the
    // versions.
    struct SRead {
        DWORD timeCode, time, versionsCode, server, installed;
    };
    SRead ReadThroughModule() const {
        CSetifaceModule module;
        auto getTime = module.Proc<PFN_SETIFACE_GET_LAST_CHECK_TIME>("setifaceGetLastCheckTime");
        auto getVersions = module.Proc<PFN_SETIFACE_GET_PART_VERSIONS>("setifaceGetPartVersions");
        SRead r{};
        // The outputs start with a filler, so a 0 found later was written by the procedure and was
        // not simply left there.
        r.time = r.server = r.installed = 0xDEADBEEF;
        if (getTime == nullptr || getVersions == nullptr) {
            ADD_FAILURE() << "the module or its procedures are missing";
            return r;
        }
        r.timeCode = getTime(0, &r.time);
        r.versionsCode = getVersions(0, 0, &r.server, &r.installed);
        return r;
    }

    CProductFolder m_product;
};

TEST_F(SetupStateTest, TheDemoFolderShipsAState) {
    const SRead r = ReadThroughModule();
    EXPECT_EQ(r.timeCode, 0u);
    EXPECT_EQ(r.time, 1735689600u);
    EXPECT_EQ(r.server, 5u);
    EXPECT_EQ(r.installed, 5u);
}

TEST_F(SetupStateTest, AMissingFileGivesZero) {
    std::filesystem::remove(CSetupState::Path());
    const SRead r = ReadThroughModule();
    // The outputs are set to 0 even though both calls report an error, so a caller that ignores
    // the code still gets a defined value.
    EXPECT_EQ(r.time, 0u);
    EXPECT_EQ(r.server, 0u);
    EXPECT_EQ(r.installed, 0u);
    EXPECT_EQ(r.timeCode, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(r.versionsCode, ERROR_FILE_NOT_FOUND);
}

TEST_F(SetupStateTest, ValidValuesAreReadWithCommentsCaseAndBlanks) {
    // The text mixes both kinds of line end, blanks around name and value, names in other letter
    // cases and a last line without a line end.
    WriteState("# written by the update service\r\n"
               "; another comment\n"
               "\n"
               "  lastcheck = 1735000000 \r\n"
               "SERVERVERSION=5\n"
               "InstalledVersion=4");
    const SRead r = ReadThroughModule();
    EXPECT_EQ(r.timeCode, 0u);
    EXPECT_EQ(r.time, 1735000000u);
    EXPECT_EQ(r.versionsCode, 0u);
    EXPECT_EQ(r.server, 5u);
    EXPECT_EQ(r.installed, 4u);
}

TEST_F(SetupStateTest, BrokenValuesGiveZero) {
    // Only plain decimal digits within 32 bits are valid. 4294967296 is one more than the largest
    // DWORD, and signs, hexadecimal and trailing characters make the whole value invalid instead
    // of being cut off.
    const char* broken[] = {"",           "-1",          "+5",  "5x",  "0x10",
                            "4294967296", "99999999999", "1 2", "five"};
    for (const char* value : broken) {
        WriteState(std::string("LastCheck=") + value + "\nServerVersion=" + value +
                   "\nInstalledVersion=7\n");
        const SRead r = ReadThroughModule();
        EXPECT_EQ(r.time, 0u) << "\"" << value << "\"";
        EXPECT_EQ(r.timeCode, ERROR_INVALID_DATA) << value;
        EXPECT_EQ(r.server, 0u) << value;
        EXPECT_EQ(r.installed, 7u) << "a good value beside a broken one stays good";
        // One code covers both versions, so a broken server version makes the call report invalid
        // data although the installed version was read.
        EXPECT_EQ(r.versionsCode, ERROR_INVALID_DATA) << value;
    }
    WriteState("LastCheck=4294967295\n");
    EXPECT_EQ(ReadThroughModule().time, 4294967295u) << "the largest value is valid";

    // A file that is not text at all, and one far too big to be the state.
    WriteState(std::string("\x7f"
                           "ELF\0\0LastCheck\xff",
                           16));
    // The length 16 is given because the text holds zero bytes that would otherwise end it: 4
    // bytes, 2 zeros, the 9 letters of the name and 1 last byte.
    EXPECT_EQ(ReadThroughModule().time, 0u);
    // The first line is valid by itself, so a result of 0 instead of 5 shows that the size rules
    // out the whole file. It has 12 + 71680 = 71692 bytes.
    WriteState("LastCheck=5\n" + std::string(70 * 1024, '#'));
    const SRead big = ReadThroughModule();
    EXPECT_EQ(big.time, 0u);
    EXPECT_EQ(big.timeCode, ERROR_INVALID_DATA);
}

TEST_F(SetupStateTest, OutputPointersMayNotBeNull) {
    WriteState("ServerVersion=5\n");
    CSetifaceModule module;
    auto getTime = module.Proc<PFN_SETIFACE_GET_LAST_CHECK_TIME>("setifaceGetLastCheckTime");
    auto getVersions = module.Proc<PFN_SETIFACE_GET_PART_VERSIONS>("setifaceGetPartVersions");
    ASSERT_TRUE(getTime && getVersions);
    EXPECT_EQ(getTime(0, nullptr), ERROR_INVALID_PARAMETER);
    DWORD dwServer = 9;
    EXPECT_EQ(getVersions(0, 0, &dwServer, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(dwServer, 5u) << "the output given is filled all the same";
}

TEST_F(SetupStateTest, WritingOneValueKeepsTheRestOfTheFile) {
    WriteState("# kept\nServerVersion=5\nOther=text\nlastcheck=1\nLastCheck=2\n");
    CSetupState state;
    ASSERT_EQ(state.Read(), 0u);
    EXPECT_EQ(state.Get("LastCheck"), 2u) << "the last line of a name counts";

    // Names match in any letter case, and the line is written with the known spelling. Both old
    // lines of the name give way to a single one, so no outdated duplicate remains.
    ASSERT_EQ(CSetupState::Write("lastCHECK", 77), 0u);
    EXPECT_EQ(ReadState(), "# kept\nServerVersion=5\nOther=text\nLastCheck=77\n");
    // A name the file does not have yet is added at the end, while removing a name takes out its
    // line and leaves the others in order.
    ASSERT_EQ(CSetupState::Write("InstalledVersion", 4), 0u);
    ASSERT_EQ(CSetupState::Remove("ServerVersion"), 0u);
    EXPECT_EQ(ReadState(), "# kept\nOther=text\nLastCheck=77\nInstalledVersion=4\n");
    // Only known names can be written, although a foreign line such as "Other=text" is kept when
    // the file is rewritten.
    EXPECT_EQ(CSetupState::Write("Unknown", 1), ERROR_INVALID_PARAMETER);

    // A new file, in a Setup folder that is made for it, is private. (The
    // module stays loaded while its folder goes.)
    CSetifaceModule module;
    auto getVersions = module.Proc<PFN_SETIFACE_GET_PART_VERSIONS>("setifaceGetPartVersions");
    ASSERT_NE(getVersions, nullptr);
    std::filesystem::remove_all(std::filesystem::path(CSetupState::Path()).parent_path());
    ASSERT_EQ(CSetupState::Write("ServerVersion", 6), 0u);
    DWORD dwServer = 0, dwInstalled = 9;
    // The new file holds the server version only. A missing value in an existing file counts as
    // invalid data, not as a missing file, and the 9 in dwInstalled is replaced by 0.
    EXPECT_EQ(getVersions(0, 0, &dwServer, &dwInstalled), ERROR_INVALID_DATA);
    EXPECT_EQ(dwServer, 6u);
    EXPECT_EQ(dwInstalled, 0u);
    const auto perms = std::filesystem::status(CSetupState::Path()).permissions();
    // The mask leaves only the permission bits for owner, group and others, and the comparison is
    // exact: an extra right for anyone fails the test.
    EXPECT_EQ(perms & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

} // namespace

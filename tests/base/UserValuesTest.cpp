// Per-user values: typed, exact in size, names without letter case, stored in a
// private file that keeps what it does not understand.
#include "StoreEnv.h"

#include <base/Stores.h>
#include <base/kivBase.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The framework builds a new fixture for each test, so every test starts with an empty config
// folder and no value carries over.
class UserValues : public ::testing::Test {
protected:
    static mode_t ModeOf(const fs::path& path) {
        struct stat st {};
        stat(path.c_str(), &st);
        // Drops the file type bits, so that the result compares directly with modes such as 0700.
        return st.st_mode & 07777;
    }
    CStoreEnv m_env;
};

TEST_F(UserValues, DwordValuesRoundTripWithoutLetterCase) {
    // 99 is a marker: a read that finds nothing must leave the caller's variable as it was.
    DWORD v = 99;
    EXPECT_EQ(basGetDWORDValue(HKEY_CURRENT_USER, "ScrollResults", &v), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(v, 99u);
    ASSERT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, "ScrollResults", 0), 0u);
    ASSERT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, "Confirm3", 0xFFFFFFFFu), 0u);
    EXPECT_EQ(basGetDWORDValue(HKEY_CURRENT_USER, "scrollresults", &v), 0u);
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(basGetDWORDValue(HKEY_CURRENT_USER, "CONFIRM3", &v), 0u);
    EXPECT_EQ(v, 0xFFFFFFFFu);
    // The third store must hit the first line in spite of its letter case. The file then keeps the
    // first spelling and place, and shows 0xFFFFFFFF as the unsigned decimal 4294967295.
    ASSERT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, "SCROLLRESULTS", 1), 0u);
    EXPECT_EQ(CStoreEnv::ReadFile(m_env.UserFile()),
              "[Values]\nScrollResults=dword:1\nConfirm3=dword:4294967295\n");
}

TEST_F(UserValues, DeleteGivesTwoForAMissingValue) {
    EXPECT_EQ(basDeleteValue(HKEY_CURRENT_USER, "Confirm0"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, "Confirm0", 5), 0u);
    // The delete folds letter case too. A second delete and a read then both report a missing
    // value, so the line is really gone.
    EXPECT_EQ(basDeleteValue(HKEY_CURRENT_USER, "confirm0"), 0u);
    EXPECT_EQ(basDeleteValue(HKEY_CURRENT_USER, "Confirm0"), ERROR_FILE_NOT_FOUND);
    DWORD v = 0;
    EXPECT_EQ(basGetDWORDValue(HKEY_CURRENT_USER, "Confirm0", &v), ERROR_FILE_NOT_FOUND);
}

TEST_F(UserValues, BinaryValuesAreReadWithExactlyTheirSize) {
    const RECT stored{10, 20, 630, 470};
    ASSERT_EQ(basStoreBinaryValue(HKEY_CURRENT_USER, "CfgPRect", &stored, sizeof stored), 0u);
    RECT read{};
    EXPECT_EQ(basGetBinaryValue(HKEY_CURRENT_USER, "cfgprect", &read, sizeof read), 0u);
    EXPECT_EQ(read.left, 10);
    EXPECT_EQ(read.bottom, 470);
    // The size must match in both directions, with different codes: one byte too many asked for is
    // invalid data, one too few is a buffer that is too small.
    char bigger[sizeof(RECT) + 1];
    EXPECT_EQ(basGetBinaryValue(HKEY_CURRENT_USER, "CfgPRect", bigger, sizeof bigger),
              ERROR_INVALID_DATA);
    char smaller[sizeof(RECT) - 1];
    EXPECT_EQ(basGetBinaryValue(HKEY_CURRENT_USER, "CfgPRect", smaller, sizeof smaller),
              ERROR_INSUFFICIENT_BUFFER);
    // A null pointer is accepted with size 0, and the empty value exists afterwards. With size 3
    // the same pointer is a parameter error, as BadArgumentsGiveCodes checks.
    ASSERT_EQ(basStoreBinaryValue(HKEY_CURRENT_USER, "Empty", nullptr, 0), 0u);
    EXPECT_EQ(basGetBinaryValue(HKEY_CURRENT_USER, "Empty", nullptr, 0), 0u);
}

TEST_F(UserValues, TypesDoNotMix) {
    ASSERT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, "Number", 4), 0u);
    // The blob has four bytes, as many as a DWORD, so a refused read can only come from the type
    // and not from the size.
    ASSERT_EQ(basStoreBinaryValue(HKEY_CURRENT_USER, "Blob", "\x01\x02\x03\x04", 4), 0u);
    DWORD v = 0;
    char bytes[4];
    EXPECT_EQ(basGetBinaryValue(HKEY_CURRENT_USER, "Number", bytes, 4), ERROR_INVALID_DATA);
    EXPECT_EQ(basGetDWORDValue(HKEY_CURRENT_USER, "Blob", &v), ERROR_INVALID_DATA);
    // Storing the other type replaces the value.
    ASSERT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, "Blob", 9), 0u);
    EXPECT_EQ(basGetDWORDValue(HKEY_CURRENT_USER, "Blob", &v), 0u);
    EXPECT_EQ(v, 9u);
}

TEST_F(UserValues, StoreIsPrivateAndKeepsWhatItDoesNotUnderstand) {
    // This umask alone would still let group and others read, giving 0755 for a folder asked for
    // with 0777. The modes 0700 and 0600 below therefore have to come from the store itself.
    umask(0022);
    ASSERT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, "A", 1), 0u);
    EXPECT_EQ(ModeOf(m_env.Config() / "tarvo"), 0700u);
    EXPECT_EQ(ModeOf(m_env.UserFile()), 0600u);

    // Each bad line fails in its own way: 12x has a letter after the digits, abc is half a byte
    // short, and 4294967296 is one more than a DWORD holds. The CRLF line ends must survive as
    // well.
    CStoreEnv::WriteFile(m_env.UserFile(), "; kept\r\n[Values]\r\nA=dword:1\r\nBad=dword:12x\r\n"
                                           "Odd=hex:abc\r\nBig=dword:4294967296\r\nnoise\r\n");
    DWORD v = 0;
    EXPECT_EQ(basGetDWORDValue(HKEY_CURRENT_USER, "Bad", &v), ERROR_INVALID_DATA);
    EXPECT_EQ(basGetDWORDValue(HKEY_CURRENT_USER, "Big", &v), ERROR_INVALID_DATA);
    char b[2];
    EXPECT_EQ(basGetBinaryValue(HKEY_CURRENT_USER, "Odd", b, 1), ERROR_INVALID_DATA);
    // The list holds A, Bad, Odd and Big in file order; the comment line and "noise" have no "="
    // and are left out.
    std::vector<SUserValue> values;
    ASSERT_EQ(basListUserValues(values), 0u);
    // Values in a bad format are listed as such, with their stored text.
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].name, "A");
    EXPECT_EQ(values[0].type, EUserValueType::Dword);
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_EQ(values[i].type, EUserValueType::Invalid) << values[i].name;
    EXPECT_EQ(values[1].name + "=" + values[1].text, "Bad=dword:12x");
    EXPECT_EQ(values[3].text, "dword:4294967296");
    // The new value goes to the end of the section, after "noise", with the file's own CRLF and
    // lower-case hex digits. All the lines before it stay byte for byte.
    ASSERT_EQ(basStoreBinaryValue(HKEY_CURRENT_USER, "New", "\xAB", 1), 0u);
    EXPECT_EQ(CStoreEnv::ReadFile(m_env.UserFile()),
              "; kept\r\n[Values]\r\nA=dword:1\r\nBad=dword:12x\r\nOdd=hex:abc\r\n"
              "Big=dword:4294967296\r\nnoise\r\nNew=hex:ab\r\n");
}

TEST_F(UserValues, BadArgumentsGiveCodes) {
    DWORD v = 0;
    // Name and pointer are valid here, so the code is about the key alone.
    EXPECT_EQ(basGetDWORDValue(reinterpret_cast<HKEY>(1), "A", &v), ERROR_INVALID_HANDLE);
    EXPECT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, nullptr, 1), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, "", 1), ERROR_INVALID_PARAMETER);
    // "=" ends the name in the file and a line break ends the entry, so a name holding either
    // could not be read back.
    EXPECT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, "a=b", 1), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, "a\nb", 1), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(basGetDWORDValue(HKEY_CURRENT_USER, "A", nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(basStoreBinaryValue(HKEY_CURRENT_USER, "A", nullptr, 3), ERROR_INVALID_PARAMETER);
    // None of the refused calls may have created the file.
    EXPECT_FALSE(fs::exists(m_env.UserFile()));
}

TEST_F(UserValues, WithoutXdgConfigHomeTheStoreIsUnderHome) {
    const char* home = std::getenv("HOME");
    // A copy is needed, because the later setenv may invalidate the pointer that getenv returned.
    const std::string savedHome = home ? home : "";
    // The fixture has set this variable, and the path under HOME is used only without it. HOME
    // then points into the test's folder, so that the real one is not written to.
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", m_env.Root().c_str(), 1);
    EXPECT_EQ(basStoreDWORDValue(HKEY_CURRENT_USER, "A", 1), 0u);
    EXPECT_TRUE(fs::exists(m_env.Root() / ".config/tarvo/values"));
    EXPECT_EQ(basGetUserStoreFilePath(), (m_env.Root() / ".config/tarvo/values").string());
    if (home)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST_F(UserValues, UnwritableFolderGivesACode) {
    fs::create_directories(m_env.Config() / "tarvo");
    CStoreEnv::WriteFile(m_env.UserFile(), "[Values]\nA=dword:1\n");
    // With a plain file in place of the folder, no path below it can be opened. Unlike removed
    // permissions, this also stops a test run as root.
    fs::remove_all(m_env.Config() / "tarvo");
    CStoreEnv::WriteFile(m_env.Config() / "tarvo", "a file where the folder should be");
    // Only failure is required of the write and the read, not a particular code.
    EXPECT_NE(basStoreDWORDValue(HKEY_CURRENT_USER, "A", 2), 0u);
    DWORD v = 0;
    EXPECT_NE(basGetDWORDValue(HKEY_CURRENT_USER, "A", &v), 0u);
}

} // namespace

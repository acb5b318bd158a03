// Password coding: a keyed involution whose key file is made once, safely,
// in the program folder.
#include "StoreEnv.h"

#include <ChildProcess.h>

#include <base/kivBase.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class PasswordCoding : public ::testing::Test {
protected:
    fs::path KeyFile() const { return m_env.Home() / "Password.key"; }

    std::string Coded(const std::string& plain) {
        std::string text = plain;
        EXPECT_EQ(basCodeStringPassword(text.data()), 0u);
        return text;
    }

    CStoreEnv m_env;
};

bool IsControlByte(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

TEST_F(PasswordCoding, CodingTwiceGivesTheTextBack) {
    std::string printable;
    for (char c = '!'; c <= '~'; ++c)
        printable += c;
    const std::string texts[] = {
        "a",
        "secret",
        "pass;word&more",
        " leading and trailing blanks ",
        "tab\there\r\nline",
        "Jörg's Paßwort 日本語 🔑",
        printable,
        std::string(259, 'x'),
        "\x01\x02\x1f\x7f",
    };
    for (const std::string& plain : texts) {
        SCOPED_TRACE(plain);
        const std::string coded = Coded(plain);
        ASSERT_EQ(coded.size(), plain.size());
        EXPECT_EQ(coded.find_first_of(std::string(";&\t\n\v\f\r \0", 9)), std::string::npos);
        for (std::size_t i = 0; i < plain.size(); ++i) {
            // Only the control characters have a byte that may stand for itself.
            if (!IsControlByte(static_cast<unsigned char>(plain[i]))) {
                EXPECT_NE(coded[i], plain[i]) << "position " << i;
            }
        }
        EXPECT_EQ(Coded(coded), plain);
    }
    // The same character codes differently from one position to the next.
    const std::string same = Coded("aaaaaaaa");
    EXPECT_GT(std::set<char>(same.begin(), same.end()).size(), 1u);
}

TEST_F(PasswordCoding, EmptyAndNullTexts) {
    char empty[1] = {'\0'};
    EXPECT_EQ(basCodeStringPassword(empty), 0u);
    EXPECT_EQ(empty[0], '\0');
    EXPECT_EQ(basCodeStringPassword(nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(PasswordCoding, KeyFileIsMadeOnceReadableByItsOwnerAlone) {
    EXPECT_FALSE(fs::exists(KeyFile()));
    const std::string coded = Coded("secret");
    struct stat st;
    ASSERT_EQ(lstat(KeyFile().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    const std::string key = CStoreEnv::ReadFile(KeyFile());
    // Later calls use the key that is there.
    EXPECT_EQ(Coded("secret"), coded);
    EXPECT_EQ(CStoreEnv::ReadFile(KeyFile()), key);
    // Nothing but the key is left in the folder.
    for (const auto& entry : fs::directory_iterator(m_env.Home()))
        EXPECT_EQ(entry.path().filename(), "Password.key");
}

TEST_F(PasswordCoding, AnotherProgramFolderHasAnotherKey) {
    const std::string coded = Coded("secret password");
    const fs::path other = m_env.Root() / "other";
    fs::create_directory(other);
    setenv("TARVO_HOME", other.c_str(), 1);
    // A profile copied there does not decode.
    EXPECT_NE(Coded(coded), "secret password");
    EXPECT_NE(CStoreEnv::ReadFile(other / "Password.key"), CStoreEnv::ReadFile(KeyFile()));
    setenv("TARVO_HOME", m_env.Home().c_str(), 1);
    EXPECT_EQ(Coded(coded), "secret password");
}

TEST_F(PasswordCoding, KeyFileThatCannotBeUsedLeavesTheTextAlone) {
    char text[] = "secret";
    // A symbolic link is not followed, neither to read nor to make the key.
    const fs::path target = m_env.Root() / "target";
    fs::create_symlink(target, KeyFile());
    EXPECT_EQ(basCodeStringPassword(text), BAS_E_PASSWORD_KEY_DAMAGED);
    EXPECT_STREQ(text, "secret");
    EXPECT_FALSE(fs::exists(target));
    CStoreEnv::WriteFile(target, std::string(32, 'k'));
    EXPECT_EQ(basCodeStringPassword(text), BAS_E_PASSWORD_KEY_DAMAGED);
    EXPECT_STREQ(text, "secret");
    fs::remove(KeyFile());

    // A key of the wrong size, and a folder of another kind.
    CStoreEnv::WriteFile(KeyFile(), "short");
    EXPECT_EQ(basCodeStringPassword(text), BAS_E_PASSWORD_KEY_DAMAGED);
    EXPECT_STREQ(text, "secret");
    fs::remove(KeyFile());
    fs::create_directory(KeyFile());
    EXPECT_EQ(basCodeStringPassword(text), BAS_E_PASSWORD_KEY_DAMAGED);
    fs::remove(KeyFile());

    // No program folder to make it in.
    setenv("TARVO_HOME", (m_env.Root() / "missing").c_str(), 1);
    EXPECT_EQ(basCodeStringPassword(text), BAS_E_PASSWORD_KEY);
    EXPECT_STREQ(text, "secret");
}

TEST_F(PasswordCoding, ProcessesRacingToMakeTheKeyGetTheSameOne) {
    const int kProcesses = 8;
    std::vector<std::unique_ptr<CChildProcess>> coders;
    for (int i = 0; i < kProcesses; ++i) {
        coders.push_back(std::make_unique<CChildProcess>());
        ASSERT_TRUE(coders.back()->Start(CFGP_BIN_DIR "/base_password_coder"));
    }
    // All are started and waiting for their line before any makes the key.
    for (auto& coder : coders)
        ASSERT_TRUE(coder->WriteLine("secret password"));
    std::set<std::string> answers;
    for (auto& coder : coders)
        answers.insert(coder->ReadLine(30000));
    ASSERT_EQ(answers.size(), 1u) << *answers.begin();
    EXPECT_NE(answers.begin()->rfind("error", 0), 0u);
    for (auto& coder : coders)
        EXPECT_EQ(coder->Finish(), 0);
    // One key file and no temporary file left behind.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(m_env.Home())) {
        EXPECT_EQ(entry.path().filename(), "Password.key");
        ++files;
    }
    EXPECT_EQ(files, 1);
}

} // namespace

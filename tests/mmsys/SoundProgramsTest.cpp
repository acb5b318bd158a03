// The list of sound settings programs: parsing, finding on PATH, and running
// the first installed one without a shell.
#include <SoundPrograms.h>
#include <TempFolder.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Exercises the way from a configured list to a running program: text is parsed into commands,
// each a list of words, the first word is looked up, and the first command found is started.
// Copies of a fake program take the place of real mixers and write their arguments to a log, which
// the tests read back. PATH and the other variables belong to the whole process, so the fixture
// sets them up and restores or clears them around each test.
const std::string kFake = std::string(CFGP_BIN_DIR) + "/cfgp_fake_sound_settings";

class SoundProgramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder = std::make_unique<CTempFolder>("cfgp-sound");
        ASSERT_TRUE(m_folder->Ok());
        m_dir = m_folder->Path().string();
        m_log = m_dir + "/log.txt";
        setenv("FAKE_SOUND_LOG", m_log.c_str(), 1);
        unsetenv("FAKE_SOUND_EXIT");
        // Kept for TearDown, since several tests replace PATH with folders of their own.
        if (const char* p = std::getenv("PATH"))
            m_path = p;
    }
    void TearDown() override {
        setenv("PATH", m_path.c_str(), 1);
        unsetenv("FAKE_SOUND_LOG");
        unsetenv("FAKE_SOUND_EXIT");
        unsetenv("MMSYS_SOUND_PROGRAMS");
        m_folder.reset();
    }
    // Gives empty text when no program has run, as the file does not exist then.
    std::string Log() const {
        std::ifstream in(m_log);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // An executable copy of the fake program under another name in m_dir.
    std::string Install(const std::string& name) const {
        const std::string path = m_dir + "/" + name;
        fs::copy_file(kFake, path, fs::copy_options::overwrite_existing);
        // Sets the execute bits explicitly, so that the lookup does not depend on the mode the
        // copy came with.
        chmod(path.c_str(), 0755);
        return path;
    }

    std::unique_ptr<CTempFolder> m_folder;
    std::string m_dir, m_log, m_path;
};

using Commands = std::vector<CSoundPrograms::CCommand>;

TEST_F(SoundProgramsTest, ParseSplitsCommandsAndWords) {
    EXPECT_EQ(CSoundPrograms::Parse("a b:c"), (Commands{{"a", "b"}, {"c"}}));
    // The colons cut this into four pieces; the second is empty and the third is a lone tab, so
    // both are dropped and two commands remain.
    EXPECT_EQ(CSoundPrograms::Parse("  a   b  ::\t: c "), (Commands{{"a", "b"}, {"c"}}));
    EXPECT_EQ(CSoundPrograms::Parse(""), Commands{});
    EXPECT_EQ(CSoundPrograms::Parse(":::"), Commands{});
    // Shell characters have no meaning to the parser: the semicolon stays part of the word "x;rm".
    EXPECT_EQ(CSoundPrograms::Parse("x;rm -rf y:$(z)"), (Commands{{"x;rm", "-rf", "y"}, {"$(z)"}}));
}

TEST_F(SoundProgramsTest, TheBuiltInListNamesRealSoundSettings) {
    unsetenv("MMSYS_SOUND_PROGRAMS");
    const Commands list = CSoundPrograms::List();
    ASSERT_GE(list.size(), 3u);
    // The order matters, because Run starts the first entry that is installed.
    EXPECT_EQ(list.front(), (CSoundPrograms::CCommand{"gnome-control-center", "sound"}));
    EXPECT_EQ(list.back(), (CSoundPrograms::CCommand{"pavucontrol"}));
    setenv("MMSYS_SOUND_PROGRAMS", "", 1);
    EXPECT_TRUE(CSoundPrograms::List().empty()) << "set and empty: nothing is installed";
    setenv("MMSYS_SOUND_PROGRAMS", "one two", 1);
    EXPECT_EQ(CSoundPrograms::List(), (Commands{{"one", "two"}}));
}

TEST_F(SoundProgramsTest, FindLooksOnPathOrTakesAPath) {
    const std::string fake = Install("my-mixer");
    const std::string plain = m_dir + "/not-executable";
    std::ofstream(plain) << "x";
    chmod(plain.c_str(), 0644);
    // The missing folder comes first to show that the search goes on past it.
    setenv("PATH", ("/nonexistent:" + m_dir).c_str(), 1);
    EXPECT_EQ(CSoundPrograms::Find("my-mixer"), fake);
    EXPECT_EQ(CSoundPrograms::Find(fake), fake);
    EXPECT_EQ(CSoundPrograms::Find("not-executable"), "");
    EXPECT_EQ(CSoundPrograms::Find("no-such-mixer"), "");
    // Folders normally carry execute bits too, so a test of those bits alone would accept this
    // one.
    EXPECT_EQ(CSoundPrograms::Find(m_dir), "") << "a folder is no program";
    EXPECT_EQ(CSoundPrograms::Find(""), "");
}

TEST_F(SoundProgramsTest, RunStartsTheFirstInstalledWithItsArgumentsAsTheyStand) {
    const std::string fake = Install("my-mixer");
    setenv("PATH", m_dir.c_str(), 1);
    std::string started;
    // The first command is absent and must be passed over. The last argument holds a blank and
    // must arrive as one, giving a single log line "a b".
    const Commands list = {{"absent-mixer", "x"}, {"my-mixer", "sound", "$(touch boom);", "a b"}};
    EXPECT_EQ(CSoundPrograms::Run(list, &started), CSoundPrograms::kRan);
    EXPECT_EQ(started, fake);
    // The log is read as soon as Run returns, so Run has to wait for the program to finish.
    EXPECT_EQ(Log(), "sound\n$(touch boom);\na b\nend\n") << "no shell between";
    // A shell would have run the touch and left this file in the current folder.
    EXPECT_FALSE(fs::exists("boom"));
}

TEST_F(SoundProgramsTest, RunReportsFailuresAndMissingPrograms) {
    Install("my-mixer");
    setenv("PATH", m_dir.c_str(), 1);
    EXPECT_EQ(CSoundPrograms::Run({}), CSoundPrograms::kNoneInstalled);
    EXPECT_EQ(CSoundPrograms::Run({{"absent-a"}, {"absent-b"}}), CSoundPrograms::kNoneInstalled);
    EXPECT_EQ(Log(), "");
    // The fake exits with 3, which Run must report as a failure, not as a missing program, and
    // without going on to the next command.
    setenv("FAKE_SOUND_EXIT", "3", 1);
    EXPECT_EQ(CSoundPrograms::Run({{"my-mixer"}, {"absent"}}), CSoundPrograms::kFailed);
    EXPECT_EQ(Log(), "end\n") << "only the first installed one runs";
}

TEST_F(SoundProgramsTest, NamesListsTheCommands) {
    // Words are joined by a blank and commands by a comma and a blank.
    EXPECT_EQ(CSoundPrograms::Names({{"a", "b"}, {"c"}}), "a b, c");
    EXPECT_EQ(CSoundPrograms::Names({}), "");
}

} // namespace

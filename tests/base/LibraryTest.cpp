// Life cycle, folders, path joining and the system test.
#include "StoreEnv.h"

#include <base/kivBase.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Each test gets its own m_env, and with it a fresh program folder, Home(), below Root().
class Library : public ::testing::Test {
protected:
    CStoreEnv m_env;
};

// Two inits need two releases, and a third release is refused.
TEST_F(Library, InitIsCountedAndNeedsAProgramFolder) {
    ASSERT_EQ(basInitLibrary(1), 0u);
    ASSERT_EQ(basInitLibrary(1), 0u);
    EXPECT_EQ(basFreeLibrary(), 0u);
    EXPECT_EQ(basFreeLibrary(), 0u);
    EXPECT_EQ(basFreeLibrary(), ERROR_INVALID_HANDLE);

    setenv("TARVO_HOME", (m_env.Root() / "missing").c_str(), 1);
    EXPECT_EQ(basInitLibrary(1), ERROR_PATH_NOT_FOUND);
    // An existing path is not enough: a plain file in place of the folder fails like a missing
    // one.
    CStoreEnv::WriteFile(m_env.Root() / "file", "x");
    setenv("TARVO_HOME", (m_env.Root() / "file").c_str(), 1);
    EXPECT_EQ(basInitLibrary(1), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(basFreeLibrary(), ERROR_INVALID_HANDLE); // failed inits do not count
}

TEST_F(Library, FoldersComeFromTarvoHomeOrTheDemoFolder) {
    setenv("TARVO_HOME", (m_env.Home().string() + "//").c_str(), 1);
    EXPECT_EQ(std::string(fsGetTarvoProgramPath()), m_env.Home().string());
    EXPECT_EQ(std::string(fsGetTarvoReportPath()), m_env.Home().string() + "/Report");
    // Kept across the change of folder, to show that a later call does not overwrite or release
    // the earlier text.
    LPCSTR before = fsGetTarvoProgramPath();
    unsetenv("TARVO_HOME");
    EXPECT_EQ(std::string(fsGetTarvoProgramPath()), std::string(CFGP_DEMO_DIR));
    EXPECT_EQ(std::string(before), m_env.Home().string()); // handed-out texts stay valid
    // Set but empty counts as not set.
    setenv("TARVO_HOME", "", 1);
    EXPECT_EQ(std::string(fsGetTarvoProgramPath()), std::string(CFGP_DEMO_DIR));
}

// Backslashes become slashes, separators at the joint merge into one, and an empty part on either
// side adds none.
TEST_F(Library, CreatePathJoinsWithOneSeparator) {
    struct {
        const char* folder;
        const char* file;
        const char* expected;
    } cases[] = {
        {"/opt/tarvo", "Lang.dll", "/opt/tarvo/Lang.dll"},
        {"/opt/tarvo/", "Help\\Help.chm", "/opt/tarvo/Help/Help.chm"},
        {"/opt/tarvo", "\\Setup\\setiface.dll", "/opt/tarvo/Setup/setiface.dll"},
        {"C:\\x\\", "y", "C:/x/y"},
        {"/", "etc", "/etc"},
        {"", "rel", "rel"},
        {"/opt", "", "/opt"},
    };
    for (const auto& c : cases) {
        char buffer[260];
        EXPECT_EQ(basCreatePath(c.folder, c.file, buffer, sizeof buffer), buffer);
        EXPECT_STREQ(buffer, c.expected) << c.folder << " + " << c.file;
    }
    // Filled beforehand, so the empty result proves that the buffer was written to.
    char small[8] = "xxxxxxx";
    basCreatePath("/opt/tarvo", "Lang.dll", small, sizeof small);
    EXPECT_STREQ(small, "");
    // "/opt/abc.dll" has 12 characters and fits with its terminator. Told one byte less, the
    // function gives the empty text and not a cut path, which could name another file.
    char exact[13];
    basCreatePath("/opt", "abc.dll", exact, sizeof exact);
    EXPECT_STREQ(exact, "/opt/abc.dll");
    basCreatePath("/opt", "abc.dll", exact, sizeof exact - 1);
    EXPECT_STREQ(exact, "");
}

TEST_F(Library, LanguagePathIsBelowTheProgramFolder) {
    char buffer[260];
    ASSERT_EQ(basCreateLanguagePath(1031, buffer, sizeof buffer), 0u);
    EXPECT_EQ(std::string(buffer), m_env.Home().string() + "/Lang/1031");
    char small[4];
    EXPECT_EQ(basCreateLanguagePath(1031, small, sizeof small), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_STREQ(small, "");
}

TEST_F(Library, SystemTestFollowsTheDisplayAndTheOverride) {
    // Every variable that takes part in the answer is cleared first, so the result does not depend
    // on the desktop the test runs on.
    const char* vars[] = {"TARVO_OS", "WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    for (const char* v : vars) {
        const char* value = std::getenv(v);
        // Remembers unset apart from empty, because the two give different answers for TARVO_OS.
        saved.emplace_back(v, value ? std::optional<std::string>(value) : std::nullopt);
        unsetenv(v);
    }
    EXPECT_TRUE(basIsOS(121)); // no display at all
    EXPECT_TRUE(basIsOS(7));
    EXPECT_FALSE(basIsOS(5));
    setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    EXPECT_FALSE(basIsOS(121));
    unsetenv("WAYLAND_DISPLAY");
    setenv("DISPLAY", ":0", 1);
    EXPECT_FALSE(basIsOS(121));
    // DISPLAY is still set here, so the offscreen platform outweighs it.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EXPECT_TRUE(basIsOS(121));

    // With the offscreen platform still set, 121 would be true without the override, so the rows
    // with false show that the list wins. It is read as whole numbers between commas: "1210" does
    // not contain 121, a blank before a number is allowed, and words such as "x" are skipped. An
    // empty list denies both.
    struct {
        const char* list;
        bool is121;
        bool is7;
    } overrides[] = {
        {"121", true, false}, {"none", false, false}, {"7, 121", true, true},
        {"", false, false},   {"1210", false, false}, {"x,7", false, true},
    };
    for (const auto& o : overrides) {
        setenv("TARVO_OS", o.list, 1);
        EXPECT_EQ(basIsOS(121) != 0, o.is121) << o.list;
        EXPECT_EQ(basIsOS(7) != 0, o.is7) << o.list;
    }
    // Reached even after failed checks, since those above are EXPECTs that do not leave the test.
    for (const auto& [name, value] : saved) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

} // namespace

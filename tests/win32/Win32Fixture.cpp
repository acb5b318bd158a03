/*
 * Gives each test a temporary folder tree and points the environment variables for runtime,
 * configuration and program folders into it. SetUp has to fill m_base first, because the helpers
 * build their paths on it.
 */
#include "Win32Fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

void CWin32Fixture::SetUp() {
    m_folder = std::make_unique<CTempFolder>("win32-test");
    ASSERT_TRUE(m_folder->Ok());
    m_base = m_folder->Path().string();
    m_runtime = MakeFolder("run");
    setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    setenv("XDG_CONFIG_HOME", MakeFolder("config").c_str(), 1);
    setenv("TARVO_HOME", MakeFolder("home").c_str(), 1);
    unsetenv("WIN32_MODULE_PATH");
}

void CWin32Fixture::TearDown() {
    // Folders a test made unwritable do not stop the clean-up.
    m_folder.reset();
}

std::string CWin32Fixture::MakeFolder(const std::string& relative, unsigned mode) {
    const std::string path = m_base + "/" + relative;
    std::filesystem::create_directories(path);
    // Set explicitly because the umask limits the mode at creation. Parents made on the way keep
    // their default modes.
    chmod(path.c_str(), mode);
    return path;
}

std::string CWin32Fixture::WriteFile(const std::string& relative, const std::string& content) {
    const std::string path = m_base + "/" + relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream is closed at the end of the statement, so the content is written before
    // the path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

std::string CWin32Fixture::UniqueName(const std::string& stem) const {
    return stem + " " + ::testing::UnitTest::GetInstance()->current_test_info()->name() + " " +
           std::to_string(getpid());
}

/*
 * Builds the folders of one test and then points the process environment at them. A missing
 * temporary folder or a failed copy of the demo leaves its reason in the error text and ends the
 * constructor before the environment changes. Child processes must start after construction, since
 * they take over the environment as it is then.
 */
#include "ProductFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

CProductFolder::CProductFolder() : m_folder("cfgp-e2e") {
    if (!m_folder.Ok()) {
        m_error = "no temporary folder below " + TestTempRoot().string();
        return;
    }
    m_root = m_folder.Path().string();
    m_home = m_root + "/product";
    m_config = m_root + "/config";
    m_runtime = m_root + "/runtime";
    std::error_code ec;
    // The error_code form turns a failed copy into a message for the test instead of an exception.
    fs::copy(CFGP_DEMO_DIR, m_home, fs::copy_options::recursive, ec);
    if (ec) {
        m_error = "copying the demo folder: " + ec.message();
        return;
    }
    fs::create_directories(m_config, ec);
    fs::create_directories(m_runtime, ec);
    chmod(m_runtime.c_str(), 0700);
    // The source profile, not the build's copy that a manual run may have changed.
    fs::copy_file(std::string(CFGP_SOURCE_DIR) + "/demo/Tarvo.ini", ProfilePath(),
                  fs::copy_options::overwrite_existing, ec);
    setenv("TARVO_HOME", m_home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// The folders go with m_folder.
CProductFolder::~CProductFolder() = default;

void CProductFolder::WriteProfile(const std::string& text) const {
    // The temporary stream is flushed and closed at the end of this statement, so a program
    // started next reads the whole text.
    std::ofstream(ProfilePath(), std::ios::binary | std::ios::trunc) << text;
}

std::string CProductFolder::ReadProfile() const {
    std::ifstream in(ProfilePath(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string CProductFolder::WriteFile(const std::string& name, const std::string& text) const {
    const std::string path = m_root + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

std::string BuildProgram(const std::string& name) {
    return std::string(CFGP_BIN_DIR) + "/" + name;
}

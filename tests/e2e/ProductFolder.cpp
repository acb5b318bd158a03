#include "ProductFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

CProductFolder::CProductFolder() {
    std::string pattern = fs::temp_directory_path().string() + "/cfgp-e2e-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        m_error = "mkdtemp failed";
        return;
    }
    m_root = pattern;
    m_home = m_root + "/product";
    m_config = m_root + "/config";
    m_runtime = m_root + "/runtime";
    std::error_code ec;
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

CProductFolder::~CProductFolder() {
    if (!m_root.empty()) {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
}

void CProductFolder::WriteProfile(const std::string& text) const {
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

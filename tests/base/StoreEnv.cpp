/*
 * Gives a test its own folder tree and points three environment variables into it, so that
 * whatever resolves its paths through them works there; the static helpers read and write files
 * byte for byte.
 */
#include "StoreEnv.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

CStoreEnv::CStoreEnv() : m_folder("kivbase-test") {
    if (!m_folder.Ok())
        throw std::runtime_error("no temporary folder");
    m_root = m_folder.Path();
    for (const char* sub : {"home", "config", "runtime"}) {
        fs::create_directory(m_root / sub);
        // chmod sets exactly 0700, whatever umask the test process runs with.
        chmod((m_root / sub).c_str(), 0700);
    }
    setenv("TARVO_HOME", Home().c_str(), 1);
    setenv("XDG_CONFIG_HOME", Config().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (m_root / "runtime").c_str(), 1);
}

// The folder goes with m_folder, even when a test took rights from it.
CStoreEnv::~CStoreEnv() = default;

std::string CStoreEnv::ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void CStoreEnv::WriteFile(const fs::path& path, const std::string& text) {
    // Existing text is replaced, not added to.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

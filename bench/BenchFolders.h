// Private store folders for one benchmark program: a program folder, a
// per-user config folder and a runtime folder, each 0700, made current through
// TARVO_HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR, and removed at the end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

class CBenchFolders {
public:
    explicit CBenchFolders(const std::string& tag) {
        std::string pattern = "/tmp/cfgp-bench-" + tag + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_root = pattern;
        for (const char* sub : {"home", "config", "runtime"}) {
            std::filesystem::create_directory(m_root / sub);
            chmod((m_root / sub).c_str(), 0700);
        }
        setenv("TARVO_HOME", Home().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (m_root / "runtime").c_str(), 1);
    }
    ~CBenchFolders() {
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    CBenchFolders(const CBenchFolders&) = delete;
    CBenchFolders& operator=(const CBenchFolders&) = delete;

    std::filesystem::path Home() const { return m_root / "home"; }

private:
    std::filesystem::path m_root;
};

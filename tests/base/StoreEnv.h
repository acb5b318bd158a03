// A private program folder, per-user config folder and runtime folder for one
// test, set as TARVO_HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR while it lives.
#pragma once

#include <TempFolder.h>

#include <filesystem>
#include <string>

class CStoreEnv {
public:
    CStoreEnv();
    ~CStoreEnv();
    CStoreEnv(const CStoreEnv&) = delete;
    CStoreEnv& operator=(const CStoreEnv&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path Home() const { return m_root / "home"; }
    std::filesystem::path Config() const { return m_root / "config"; }
    std::filesystem::path Profile() const { return Home() / "Tarvo.ini"; }
    std::filesystem::path UserFile() const { return Config() / "tarvo" / "values"; }

    static std::string ReadFile(const std::filesystem::path& path);
    static void WriteFile(const std::filesystem::path& path, const std::string& text);

private:
    CTempFolder m_folder;
    std::filesystem::path m_root;
};

// A fresh product for one test: a copy of the demo product folder with its
// own profile, its own per-user store (XDG_CONFIG_HOME) and its own runtime
// folder for the named objects (XDG_RUNTIME_DIR, 0700). The environment of the
// test process points at them, so child processes inherit them too.
#pragma once

#include <ProcessRun.h>
#include <TempFolder.h>

#include <string>

class CProductFolder {
public:
    CProductFolder();
    ~CProductFolder();
    CProductFolder(const CProductFolder&) = delete;
    CProductFolder& operator=(const CProductFolder&) = delete;

    // False with the reason when the folders could not be made.
    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }

    const std::string& Home() const { return m_home; }
    const std::string& Root() const { return m_root; }
    std::string ProfilePath() const { return m_home + "/Tarvo.ini"; }
    void WriteProfile(const std::string& text) const;
    std::string ReadProfile() const;
    // A file below the test's root folder (scripts, screenshots).
    std::string WriteFile(const std::string& name, const std::string& text) const;

private:
    CTempFolder m_folder;
    std::string m_root, m_home, m_config, m_runtime, m_error;
};

// The programs of the build.
std::string BuildProgram(const std::string& name);

/*
 * Locates the plug-in library, loads it and looks up its exports. Load tries the candidate paths
 * in order, keeps the first that dlopen accepts and then fills m_entries. The destructor closes
 * the library, so the entry pointers must not be used after the loader is gone.
 */
#include "PluginLoader.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace {

std::string ExeFolder() {
    std::error_code ec;
    // The link names the running program, so the search does not depend on the current directory.
    // On an error the empty result drops this candidate.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

} // namespace

CPluginLoader::~CPluginLoader() {
    if (m_hLib != nullptr)
        dlclose(m_hLib);
}

bool CPluginLoader::Load(std::string& error) {
    std::vector<std::string> candidates;
    const std::string exeFolder = ExeFolder();
    if (!exeFolder.empty())
        candidates.push_back(exeFolder + "/../lib/libkivCfgP.so");
#ifdef CFGP_INSTALLED_LIB_DIR
    candidates.push_back(std::string(CFGP_INSTALLED_LIB_DIR) + "/libkivCfgP.so");
#endif
    std::string reasons;
    for (const std::string& path : candidates) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec))
            continue;
        m_hLib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_hLib != nullptr) {
            m_path = std::filesystem::weakly_canonical(path, ec).string();
            break;
        }
        // A file that exists but does not load is no end of the search: its reason is kept for the
        // final message and the next path is tried.
        reasons += std::string("; ") + dlerror();
    }
    if (m_hLib == nullptr) {
        error = "cannot load libkivCfgP.so (looked in ../lib next to cfgp-host" +
                std::string(
#ifdef CFGP_INSTALLED_LIB_DIR
                    " and in " CFGP_INSTALLED_LIB_DIR
#endif
                    ")") +
                reasons;
        return false;
    }
    // All three names are looked up even after a miss, so error names the last one missing.
    auto sym = [&](const char* name) {
        void* p = dlsym(m_hLib, name);
        if (p == nullptr)
            error = m_path + " has no export " + name;
        return p;
    };
    m_entries.pfnInit = reinterpret_cast<uint32_t (*)()>(sym("cfpInitLibrary"));
    m_entries.pfnDoConfig = reinterpret_cast<uint32_t (*)(const CFP_PARAMS*)>(sym("cfpDoConfig"));
    m_entries.pfnFree = reinterpret_cast<uint32_t (*)()>(sym("cfpFreeLibrary"));
    return m_entries.pfnInit && m_entries.pfnDoConfig && m_entries.pfnFree;
}

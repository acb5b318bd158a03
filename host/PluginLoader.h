// Finds and loads libkivCfgP.so and its three exports.
#pragma once

#include <kivCfgP.h>

#include <string>
#include <vector>

struct CPluginEntryPoints {
    uint32_t (*pfnInit)() = nullptr;
    uint32_t (*pfnDoConfig)(const CFP_PARAMS*) = nullptr;
    uint32_t (*pfnFree)() = nullptr;
};

class CPluginLoader {
public:
    CPluginLoader() = default;
    ~CPluginLoader();
    CPluginLoader(const CPluginLoader&) = delete;
    CPluginLoader& operator=(const CPluginLoader&) = delete;

    // The plug-in next to this program (../lib of its folder), else the
    // installed one. False with a reason when it cannot be loaded or lacks an
    // export.
    bool Load(std::string& error);
    const CPluginEntryPoints& Entries() const { return m_entries; }
    const std::string& Path() const { return m_path; }

private:
    void* m_hLib = nullptr;
    std::string m_path;
    CPluginEntryPoints m_entries;
};

// One loaded module: a shared object opened with dlopen, or a language
// resource module read into memory and indexed by resource ID. Module
// handles point to these records, never to what dlopen returned.
#pragma once

#include <win32/ResourceModule.h>

#include <map>
#include <string>
#include <unordered_map>

class CModuleRecord {
public:
    // A shared object; takes over the dlopen handle.
    CModuleRecord(std::string path, void* library) : m_path(std::move(path)), m_library(library) {}
    // A resource module; indexes its resources by ID.
    CModuleRecord(std::string path, res::ModuleData data);
    ~CModuleRecord();

    CModuleRecord(const CModuleRecord&) = delete;
    CModuleRecord& operator=(const CModuleRecord&) = delete;

    const std::string& Path() const { return m_path; }
    void* Library() const { return m_library; }
    bool IsResourceModule() const { return m_library == nullptr; }

    int m_references = 1;

    const res::DialogTemplate* Dialog(int id) const;
    const res::Menu* Menu(int id) const;
    const res::Icon* Icon(int id) const;
    const std::string* String(UINT id) const;

private:
    std::string m_path;
    void* m_library = nullptr;
    res::ModuleData m_data;
    std::unordered_map<int, std::size_t> m_dialogs;
    std::unordered_map<int, std::size_t> m_menus;
    std::unordered_map<int, std::size_t> m_icons;
    std::unordered_map<UINT, std::size_t> m_strings;
};

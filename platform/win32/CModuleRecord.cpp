/*
 * Indexes the resources of a language module by ID and unloads a shared object when its record
 * goes. The constructor takes over the parsed data and fills one index per resource kind with
 * positions in its lists; a lookup turns an ID into such a position and returns a pointer into
 * that data, or null. These pointers are valid only while the record exists.
 */
#include "CModuleRecord.h"

#include <dlfcn.h>

namespace {
// The first resource of an ID wins, as the compiler would have kept it.
template <class List, class Key, class IdOf>
void Index(const List& list, std::unordered_map<Key, std::size_t>& index, IdOf idOf) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        // emplace leaves an existing key alone: IDs 5, 7, 5 give 5 at position 0 and 7 at position
        // 1.
        index.emplace(idOf(list[i]), i);
    }
}
} // namespace

CModuleRecord::CModuleRecord(std::string path, res::ModuleData data)
    : m_path(std::move(path)), m_data(std::move(data)) {
    Index(m_data.dialogs, m_dialogs, [](const res::DialogTemplate& d) { return d.id; });
    Index(m_data.menus, m_menus, [](const res::Menu& m) { return m.id; });
    Index(m_data.icons, m_icons, [](const res::Icon& i) { return i.id; });
    Index(m_data.strings, m_strings, [](const std::pair<UINT, std::string>& s) { return s.first; });
}

CModuleRecord::~CModuleRecord() {
    if (m_library != nullptr) {
        dlclose(m_library);
    }
}

const res::DialogTemplate* CModuleRecord::Dialog(int id) const {
    const auto it = m_dialogs.find(id);
    return it == m_dialogs.end() ? nullptr : &m_data.dialogs[it->second];
}

const res::Menu* CModuleRecord::Menu(int id) const {
    const auto it = m_menus.find(id);
    return it == m_menus.end() ? nullptr : &m_data.menus[it->second];
}

const res::Icon* CModuleRecord::Icon(int id) const {
    const auto it = m_icons.find(id);
    return it == m_icons.end() ? nullptr : &m_data.icons[it->second];
}

const std::string* CModuleRecord::String(UINT id) const {
    const auto it = m_strings.find(id);
    return it == m_strings.end() ? nullptr : &m_data.strings[it->second].second;
}

// Resource look-ups on module handles of language resource modules.
#include <win32/Mbcs.h>
#include <win32/ResourceModule.h>
#include <win32/WinError.h>

#include "CModuleTable.h"

#include <cstring>

namespace {

// The record of a resource module, or null with the last error set.
const CModuleRecord* ResourceRecord(HMODULE module) {
    const CModuleRecord* record = CModuleTable::Instance().Find(module);
    // A handle can be valid and still belong to a module without resources, which gets a different
    // error from a missing id.
    if (record != nullptr && !record->IsResourceModule()) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    return record;
}

// Passes the pointer through and sets the last error only when it is null, so each look-up can
// return the result directly.
template <class T> const T* Found(const T* resource) {
    if (resource == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    }
    return resource;
}

} // namespace

const res::DialogTemplate* FindDialogTemplate(HMODULE module, int id) {
    const CModuleRecord* record = ResourceRecord(module);
    return record != nullptr ? Found(record->Dialog(id)) : nullptr;
}

const res::Menu* FindMenuResource(HMODULE module, int id) {
    const CModuleRecord* record = ResourceRecord(module);
    return record != nullptr ? Found(record->Menu(id)) : nullptr;
}

const res::Icon* FindIconResource(HMODULE module, int id) {
    const CModuleRecord* record = ResourceRecord(module);
    return record != nullptr ? Found(record->Icon(id)) : nullptr;
}

// Returns the length of the text put into the buffer, without its terminator, or 0 when there is
// no such string.
int LoadStringA(HMODULE module, UINT id, LPSTR buffer, int capacity) {
    // Emptied first, so that a failed look-up still leaves a terminated string behind.
    if (buffer != nullptr && capacity > 0) {
        buffer[0] = '\0';
    }
    const CModuleRecord* record = ResourceRecord(module);
    const std::string* text = record != nullptr ? Found(record->String(id)) : nullptr;
    if (text == nullptr) {
        return 0;
    }
    // Without a buffer to fill, the full length is returned so that the caller can size one.
    if (capacity == 0 || buffer == nullptr) {
        return static_cast<int>(text->size());
    }
    lstrcpynA(buffer, text->c_str(), capacity);
    // The copy may have been cut, so the buffer is measured and not the source text.
    return lstrlenA(buffer);
}

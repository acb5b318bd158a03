// The profile functions of kivBase.h and Stores.h over the file Tarvo.ini.
#include "CStoreFile.h"
#include "ProfileText.h"
#include "StorePaths.h"

#include <base/Stores.h>
#include <base/kivBase.h>
#include <win32/MbcsText.h>
#include <win32/WinError.h>

#include <cstring>
#include <optional>

using namespace kivbase;

namespace {

CStoreFile& Profile() {
    return CStoreFile::ForPath(ProfilePath());
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// A name that, written as it stands, reads back as the same section or key
// and cannot end up as another kind of line.
bool IsWritableName(std::string_view name, bool section) {
    if (name.empty() || HasLineBreak(name) || TrimProfileBlanks(name) != name)
        return false;
    if (section)
        return name.find(']') == std::string_view::npos;
    return name.find('=') == std::string_view::npos && name.front() != '[' && name.front() != ';' &&
           name.front() != '#';
}

// A list of names, each terminated, with one more terminator after the last;
// cut to fit as the target system does (the result is then capacity-2).
DWORD CopyList(const std::vector<std::string>& names, LPSTR buffer, DWORD capacity) {
    std::string all;
    for (const std::string& name : names) {
        all += name;
        all += '\0';
    }
    if (all.size() + 1 <= capacity) {
        std::memcpy(buffer, all.data(), all.size());
        buffer[all.size()] = '\0';
        return static_cast<DWORD>(all.size());
    }
    if (capacity < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, all.data(), capacity - 2);
    buffer[capacity - 2] = '\0';
    buffer[capacity - 1] = '\0';
    return capacity - 2;
}

} // namespace

extern "C" DWORD basGetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                                      DWORD capacity) {
    if (!buffer || capacity == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    DWORD length = 0;
    Profile().Read([&](const CIniDocument& doc) {
        if (!section) {
            length = CopyList(doc.SectionNames(), buffer, capacity);
        } else if (!key) {
            length = CopyList(doc.KeyNames(section), buffer, capacity);
        } else {
            const std::string* value = doc.Find(section, key);
            // The default may be the buffer itself: the copy allows overlap.
            length = static_cast<DWORD>(mbcs::CopyCut(
                value ? std::string_view(*value) : std::string_view(defaultText ? defaultText : ""),
                buffer, capacity));
        }
    });
    return length;
}

extern "C" INT basGetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue) {
    if (!section || !key)
        return defaultValue;
    INT result = defaultValue;
    Profile().Read([&](const CIniDocument& doc) {
        if (const std::string* value = doc.Find(section, key))
            result = ParseProfileNumber(*value);
    });
    return result;
}

extern "C" DWORD basWriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR text) {
    if (!section || !IsWritableName(section, true) || (key && !IsWritableName(key, false)))
        return ERROR_INVALID_PARAMETER;
    // A line break would start a line of its own choosing in the file.
    if (text && HasLineBreak(text))
        return ERROR_INVALID_PARAMETER;
    return Profile().Update([&](CIniDocument& doc, bool& changed) -> DWORD {
        if (!key)
            changed = doc.DeleteSection(section);
        else if (!text)
            changed = doc.Delete(section, key);
        else
            changed = doc.Set(section, key, text);
        return 0;
    });
}

std::string basGetProfileFilePath() {
    return ProfilePath();
}

DWORD basListProfile(std::vector<SProfileEntry>& entries) {
    entries.clear();
    return Profile().Read([&](const CIniDocument& doc) {
        doc.ForEachKey([&](const std::string& s, const std::string& k, const std::string& v) {
            entries.push_back(SProfileEntry{s, k, v});
        });
    });
}

DWORD basGetProfileValue(LPCSTR section, LPCSTR key, std::string& value) {
    if (!section || !key)
        return ERROR_INVALID_PARAMETER;
    bool found = false;
    DWORD code = Profile().Read([&](const CIniDocument& doc) {
        if (const std::string* v = doc.Find(section, key)) {
            value = *v;
            found = true;
        }
    });
    if (code)
        return code;
    return found ? 0 : ERROR_FILE_NOT_FOUND;
}

DWORD basDeleteProfileKey(LPCSTR section, LPCSTR key) {
    if (!section || !key)
        return ERROR_INVALID_PARAMETER;
    return Profile().Update([&](CIniDocument& doc, bool& changed) -> DWORD {
        changed = doc.Delete(section, key);
        return changed ? 0 : ERROR_FILE_NOT_FOUND;
    });
}

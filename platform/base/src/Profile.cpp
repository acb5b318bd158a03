// The profile functions of kivBase.h and Stores.h over the file Tarvo.ini.
#include "CStoreFile.h"
#include "ProfileText.h"
#include "StorePaths.h"

#include <base/Stores.h>
#include <base/kivBase.h>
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

// Copies text cut to capacity-1 bytes, never in the middle of a UTF-8
// character, and terminates it. The length copied.
DWORD CopyCut(std::string_view text, LPSTR buffer, DWORD capacity) {
    size_t n = text.size();
    if (n > capacity - 1) {
        n = capacity - 1;
        for (int back = 0;
             back < 3 && n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80; ++back)
            --n;
    }
    std::memmove(buffer, text.data(), n); // the default may be the buffer itself
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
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
            std::optional<std::string_view> value = doc.Find(section, key);
            // A default comes back without trailing blanks, as the target
            // system gives it.
            length =
                CopyCut(value ? *value : TrimTrailingProfileBlanks(defaultText ? defaultText : ""),
                        buffer, capacity);
        }
    });
    return length;
}

extern "C" INT basGetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue) {
    if (!section || !key)
        return defaultValue;
    INT result = defaultValue;
    Profile().Read([&](const CIniDocument& doc) {
        if (std::optional<std::string_view> value = doc.Find(section, key))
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
        doc.ForEachKey([&](std::string_view s, std::string_view k, std::string_view v) {
            entries.push_back(SProfileEntry{std::string(s), std::string(k), std::string(v)});
        });
    });
}

DWORD basGetProfileValue(LPCSTR section, LPCSTR key, std::string& value) {
    if (!section || !key)
        return ERROR_INVALID_PARAMETER;
    bool found = false;
    DWORD code = Profile().Read([&](const CIniDocument& doc) {
        if (std::optional<std::string_view> v = doc.Find(section, key)) {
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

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
    return CStoreFile::ForPath(ProfilePath(), EStoreKind::Profile);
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

// Copies text cut to capacity-1 bytes, never in the middle of a character,
// and terminates it; the source may overlap the buffer (a default may be the
// buffer itself). The length copied.
DWORD CopyCut(std::string_view text, LPSTR buffer, DWORD capacity) {
    return static_cast<DWORD>(mbcs::CopyCut(text, buffer, capacity));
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

namespace {

// The checks every profile write passes: 0 or ERROR_INVALID_PARAMETER.
DWORD CheckWrite(LPCSTR section, LPCSTR key, LPCSTR text) {
    if (!section || !IsWritableName(section, true) || (key && !IsWritableName(key, false)))
        return ERROR_INVALID_PARAMETER;
    // A line break would start a line of its own choosing in the file.
    if (text && HasLineBreak(text))
        return ERROR_INVALID_PARAMETER;
    return 0;
}

// One write as a change that owns its texts, so that a batch can keep it:
// deletes the section without a key, the key without a text. With a
// condition, only when the key's value is then the expected one (no expected
// text: the key is absent).
CStoreFile::FChange WriteChange(LPCSTR section, LPCSTR key, LPCSTR text, bool conditional,
                                LPCSTR expected) {
    std::string s = section;
    std::optional<std::string> k = key ? std::optional<std::string>(key) : std::nullopt;
    std::optional<std::string> t = text ? std::optional<std::string>(text) : std::nullopt;
    std::optional<std::string> e = expected ? std::optional<std::string>(expected) : std::nullopt;
    return [s, k, t, conditional, e](CIniDocument& doc, bool& changed) -> DWORD {
        if (conditional && k) {
            std::optional<std::string_view> now = doc.Find(s, *k);
            if (now.has_value() != e.has_value() || (now && *now != *e))
                return 0; // somebody else's value since: it stays
        }
        if (!k)
            changed = doc.DeleteSection(s);
        else if (!t)
            changed = doc.Delete(s, *k);
        else
            changed = doc.Set(s, *k, *t);
        return 0;
    };
}

} // namespace

extern "C" DWORD basWriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR text) {
    if (DWORD code = CheckWrite(section, key, text))
        return code;
    return Profile().Update(WriteChange(section, key, text, false, nullptr));
}

extern "C" DWORD basWriteProfileStringIfA(LPCSTR section, LPCSTR key, LPCSTR expected,
                                          LPCSTR text) {
    if (!key)
        return ERROR_INVALID_PARAMETER;
    if (DWORD code = CheckWrite(section, key, text))
        return code;
    return Profile().Update(WriteChange(section, key, text, true, expected));
}

extern "C" DWORD basGetStoredProfileStringA(LPCSTR section, LPCSTR key, LPSTR buffer,
                                            DWORD capacity) {
    if (!section || !key || !buffer || capacity == 0)
        return ERROR_INVALID_PARAMETER;
    bool found = false;
    DWORD code = Profile().ReadStored([&](const CIniDocument& doc) {
        std::optional<std::string_view> value = doc.Find(section, key);
        found = value.has_value();
        CopyCut(value.value_or(std::string_view()), buffer, capacity);
    });
    if (code)
        return code;
    return found ? 0 : ERROR_FILE_NOT_FOUND;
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
    return Profile().Update([s = std::string(section),
                             k = std::string(key)](CIniDocument& doc, bool& changed) -> DWORD {
        changed = doc.Delete(s, k);
        return changed ? 0 : ERROR_FILE_NOT_FOUND;
    });
}

DWORD basListProfileProblems(std::vector<std::string>& problems) {
    problems.clear();
    return Profile().ReadStored([&](const CIniDocument& doc) {
        for (const CIniDocument::SProblem& p : doc.Problems())
            problems.push_back("line " + std::to_string(p.line) + ": " + p.what);
    });
}

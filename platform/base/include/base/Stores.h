// What the admin tool needs of the stores beyond the C interface of kivBase.h:
// listing every profile key and per-user value, reading with a clear "absent"
// answer, and deleting a profile key. The same files, locks and rules as the C
// functions apply.
//
// The per-user store is the text file <$XDG_CONFIG_HOME>/tarvo/values (default
// ~/.config/tarvo/values), in profile form: a section "[Values]" and one line per
// value, "Name=dword:123" for a 32-bit value (decimal) or "Name=hex:0a0b" for a
// binary value (two lower-case hex digits per byte). Value names compare without
// letter case.
#pragma once

#include <win32/WinTypes.h>

#include <string>
#include <vector>

struct SProfileEntry {
    std::string section;
    std::string key;
    std::string value;
};

enum class EUserValueType { Dword, Binary };

struct SUserValue {
    std::string name;
    EUserValueType type = EUserValueType::Dword;
    DWORD dword = 0;
    std::vector<BYTE> binary;
};

// Paths of the two store files.
std::string basGetProfileFilePath();
std::string basGetUserStoreFilePath();

// Every visible key of the profile, sections and keys in file order. 0 or the
// code of a read failure.
DWORD basListProfile(std::vector<SProfileEntry>& entries);
// 0 with the value, ERROR_FILE_NOT_FOUND (2) when the key is absent, or the code
// of a read failure.
DWORD basGetProfileValue(LPCSTR section, LPCSTR key, std::string& value);
// 0, ERROR_FILE_NOT_FOUND (2) when the key is absent, or a failure's code.
DWORD basDeleteProfileKey(LPCSTR section, LPCSTR key);

// Every per-user value in file order. A line that is not a valid typed value is
// left out. 0 or the code of a read failure.
DWORD basListUserValues(std::vector<SUserValue>& values);
// 0, ERROR_FILE_NOT_FOUND (2) when absent, ERROR_INVALID_DATA when the stored
// text is not a valid typed value, or the code of a read failure.
DWORD basGetUserValue(LPCSTR name, SUserValue& value);

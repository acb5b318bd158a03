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

// Invalid: a stored text that is neither (only listings give it).
enum class EUserValueType { Dword, Binary, Invalid };

struct SUserValue {
    std::string name;
    EUserValueType type = EUserValueType::Dword;
    DWORD dword = 0;
    std::vector<BYTE> binary;
    std::string text; // the stored text of an Invalid value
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

// Every per-user value in file order; one whose stored text is not a valid
// typed value comes as EUserValueType::Invalid with that text. 0 or the code
// of a read failure.
DWORD basListUserValues(std::vector<SUserValue>& values);
// 0, ERROR_FILE_NOT_FOUND (2) when absent, ERROR_INVALID_DATA when the stored
// text is not a valid typed value, or the code of a read failure.
DWORD basGetUserValue(LPCSTR name, SUserValue& value);

// Lines of the profile or the per-user store that reads cannot use, each as
// "line N: what" (lines not understood, keys outside any section). 0 or the
// code of a read failure.
DWORD basListProfileProblems(std::vector<std::string>& problems);
DWORD basListUserStoreProblems(std::vector<std::string>& problems);

// Whether this process could write the store file at path (the profile or the
// per-user store) as their writes do, without writing anything: 0, or the code
// a write would fail with and a sentence that says why ("is read-only (mode
// 0444): nobody may write it"). target receives the file a write goes to (the
// end of a symbolic link).
DWORD basCheckStoreWrite(const std::string& path, std::string& target, std::string& problem);

// Per-user values of kivBase.h and Stores.h over the file
// $XDG_CONFIG_HOME/tarvo/values (format in Stores.h).
#include "CStoreFile.h"
#include "ProfileText.h"
#include "StorePaths.h"

#include <base/Stores.h>
#include <base/kivBase.h>
#include <win32/WinError.h>

#include <cstring>
#include <strings.h>

using namespace kivbase;

namespace {

constexpr const char* kSection = "Values";

// The path is worked out at each call, so a change of XDG_CONFIG_HOME or HOME is followed.
CStoreFile& UserStore() {
    return CStoreFile::ForPath(UserStorePath(), EStoreKind::UserValues);
}

// Accepts only names that can stand as the key of a "name=value" line: no line break or "=", no
// outer blanks to be trimmed away, and no first character that could pass for a section header or
// a comment.
bool IsValidName(LPCSTR name) {
    if (!name || !*name)
        return false;
    std::string_view n(name);
    return n.find_first_of("\r\n=") == std::string_view::npos && TrimProfileBlanks(n) == n &&
           n.front() != '[' && n.front() != ';' && n.front() != '#';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads the stored text of a value; false when it is not a valid typed value.
bool ParseTyped(std::string_view text, SUserValue& out) {
    // The size is tested first because a string_view need not end in a null byte, and strncasecmp
    // must not read past it.
    if (text.size() >= 6 && strncasecmp(text.data(), "dword:", 6) == 0) {
        std::string_view digits = text.substr(6);
        // Ten digits are the length of 4294967295, so the 64-bit sum cannot overflow before the
        // range test; "dword:4294967296" is refused there.
        if (digits.empty() || digits.size() > 10)
            return false;
        std::uint64_t n = 0;
        for (char c : digits) {
            if (c < '0' || c > '9')
                return false;
            n = n * 10 + static_cast<std::uint64_t>(c - '0');
        }
        if (n > 0xFFFFFFFFu)
            return false;
        out.type = EUserValueType::Dword;
        out.dword = static_cast<DWORD>(n);
        return true;
    }
    if (text.size() >= 4 && strncasecmp(text.data(), "hex:", 4) == 0) {
        std::string_view hex = text.substr(4);
        // Two digits make one byte: "hex:0aFF" gives 0x0A and 0xFF. "hex:" alone is a valid value
        // of no bytes.
        if (hex.size() % 2 != 0)
            return false;
        std::vector<BYTE> bytes;
        bytes.reserve(hex.size() / 2);
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]);
            int lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0)
                return false;
            bytes.push_back(static_cast<BYTE>(hi * 16 + lo));
        }
        // As with a number, out is filled only once the whole text has passed, so a false return
        // leaves it as it was.
        out.type = EUserValueType::Binary;
        out.binary = std::move(bytes);
        return true;
    }
    return false;
}

// Writes the form ParseTyped reads back: two digits a byte, no separators. With size 0, bytes is
// not touched and may be null.
std::string FormatBinary(const BYTE* bytes, DWORD size) {
    static const char digits[] = "0123456789abcdef";
    std::string text = "hex:";
    text.reserve(4 + size * 2u);
    for (DWORD i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}

// The root is checked before the name, so a call with both wrong gets ERROR_INVALID_HANDLE.
DWORD CheckArgs(HKEY root, LPCSTR name) {
    if (root != HKEY_CURRENT_USER)
        return ERROR_INVALID_HANDLE;
    return IsValidName(name) ? 0 : ERROR_INVALID_PARAMETER;
}

// What basGetDWORDValue gives for the value in doc: 0 with the number,
// ERROR_FILE_NOT_FOUND, or ERROR_INVALID_DATA for any other stored text.
DWORD DwordResultOf(const CIniDocument& doc, const std::string& name, DWORD& value) {
    std::optional<std::string_view> text = doc.Find(kSection, name);
    if (!text)
        return ERROR_FILE_NOT_FOUND;
    SUserValue v;
    if (!ParseTyped(*text, v) || v.type != EUserValueType::Dword)
        return ERROR_INVALID_DATA;
    value = v.dword;
    return 0;
}

// A condition on a value: what basGetDWORDValue gave for it when it was read.
struct SExpected {
    DWORD result = 0;
    DWORD value = 0;
    bool Holds(const CIniDocument& doc, const std::string& name) const {
        DWORD now = 0;
        DWORD code = DwordResultOf(doc, name, now);
        // The number counts only for result 0. An expected ERROR_FILE_NOT_FOUND holds while the
        // value is absent, whatever number came with it.
        return code == result && (code != 0 || now == value);
    }
};

// Stores text (or, without one, deletes the value), when expected holds.
CStoreFile::FChange ValueChange(LPCSTR name, std::optional<std::string> text,
                                std::optional<SExpected> expected) {
    // The change owns copies of name and text, so it does not lean on the caller's buffers when
    // Update runs it.
    return [n = std::string(name), text = std::move(text), expected](CIniDocument& doc,
                                                                     bool& changed) -> DWORD {
        // Tested on the very document about to be changed, not on an earlier read. When it fails,
        // changed is left alone and the caller still gets 0.
        if (expected && !expected->Holds(doc, n))
            return 0; // somebody else's value since: it stays
        if (text) {
            changed = doc.Set(kSection, n, *text);
            return 0;
        }
        changed = doc.Delete(kSection, n);
        // A plain delete reports a value that is missing; a conditional one that expected it to be
        // missing has what it wanted.
        return changed || expected ? 0 : ERROR_FILE_NOT_FOUND;
    };
}

DWORD StoreText(LPCSTR name, const std::string& text) {
    return UserStore().Update(ValueChange(name, text, std::nullopt), true);
}

} // namespace

DWORD basGetUserValue(LPCSTR name, SUserValue& value) {
    if (!IsValidName(name))
        return ERROR_INVALID_PARAMETER;
    // Two outcomes are kept apart: code tells whether the store could be read, result what it
    // held. A failed read wins over result.
    DWORD result = ERROR_FILE_NOT_FOUND;
    DWORD code = UserStore().Read([&](const CIniDocument& doc) {
        if (std::optional<std::string_view> text = doc.Find(kSection, name)) {
            value.name = name;
            result = ParseTyped(*text, value) ? 0 : ERROR_INVALID_DATA;
        }
    });
    return code ? code : result;
}

extern "C" DWORD basGetDWORDValue(HKEY root, LPCSTR name, DWORD* value) {
    if (DWORD code = CheckArgs(root, name))
        return code;
    if (!value)
        return ERROR_INVALID_PARAMETER;
    SUserValue v;
    if (DWORD code = basGetUserValue(name, v))
        return code;
    // A valid binary value under this name ends here, with the same code as unreadable text;
    // *value is written only on success.
    if (v.type != EUserValueType::Dword)
        return ERROR_INVALID_DATA;
    *value = v.dword;
    return 0;
}

extern "C" DWORD basStoreDWORDValue(HKEY root, LPCSTR name, DWORD value) {
    if (DWORD code = CheckArgs(root, name))
        return code;
    return StoreText(name, "dword:" + std::to_string(value));
}

extern "C" DWORD basDeleteValue(HKEY root, LPCSTR name) {
    if (DWORD code = CheckArgs(root, name))
        return code;
    // Nothing to delete needs no lock, and no folder for the lock file.
    bool present = false;
    if (DWORD code = UserStore().Read(
            [&](const CIniDocument& doc) { present = doc.Find(kSection, name).has_value(); }))
        return code == ERROR_PATH_NOT_FOUND ? ERROR_FILE_NOT_FOUND : code;
    if (!present)
        return ERROR_FILE_NOT_FOUND;
    // The value may vanish between the read above and this update; the change then answers
    // ERROR_FILE_NOT_FOUND itself.
    return UserStore().Update(ValueChange(name, std::nullopt, std::nullopt), false);
}

// Stores only while the value is still as the caller last saw it: expecting result 0 and value 5
// replaces "dword:5" but leaves "dword:6". Both cases can return 0, so success does not prove that
// anything was written.
extern "C" DWORD basStoreDWORDValueIf(HKEY root, LPCSTR name, DWORD expectedResult,
                                      DWORD expectedValue, DWORD value) {
    if (DWORD code = CheckArgs(root, name))
        return code;
    return UserStore().Update(ValueChange(name, "dword:" + std::to_string(value),
                                          SExpected{expectedResult, expectedValue}),
                              true);
}

extern "C" DWORD basDeleteValueIf(HKEY root, LPCSTR name, DWORD expectedResult,
                                  DWORD expectedValue) {
    if (DWORD code = CheckArgs(root, name))
        return code;
    bool present = false;
    // Unlike basDeleteValue, a value or store path that is not there counts as success, whatever
    // the caller expected.
    if (DWORD code = UserStore().Read(
            [&](const CIniDocument& doc) { present = doc.Find(kSection, name).has_value(); }))
        return code == ERROR_PATH_NOT_FOUND ? 0 : code;
    if (!present)
        return 0;
    return UserStore().Update(
        ValueChange(name, std::nullopt, SExpected{expectedResult, expectedValue}), false);
}

extern "C" DWORD basGetStoredDWORDValue(HKEY root, LPCSTR name, DWORD* value) {
    if (DWORD code = CheckArgs(root, name))
        return code;
    if (!value)
        return ERROR_INVALID_PARAMETER;
    DWORD result = 0;
    // Goes through ReadStored where basGetDWORDValue uses Read. *value is set only when result
    // becomes 0.
    DWORD code = UserStore().ReadStored(
        [&](const CIniDocument& doc) { result = DwordResultOf(doc, name, *value); });
    return code ? code : result;
}

extern "C" DWORD basGetBinaryValue(HKEY root, LPCSTR name, LPVOID buffer, DWORD size) {
    if (DWORD code = CheckArgs(root, name))
        return code;
    if (!buffer && size != 0)
        return ERROR_INVALID_PARAMETER;
    SUserValue v;
    if (DWORD code = basGetUserValue(name, v))
        return code;
    // The size must match exactly: with four bytes stored, size 8 gives ERROR_INVALID_DATA and
    // size 2 ERROR_INSUFFICIENT_BUFFER. The buffer is untouched in both cases.
    if (v.type != EUserValueType::Binary || v.binary.size() < size)
        return ERROR_INVALID_DATA;
    if (v.binary.size() > size)
        return ERROR_INSUFFICIENT_BUFFER;
    // With size 0 the buffer may be null, which memcpy does not allow even for no bytes.
    if (size)
        std::memcpy(buffer, v.binary.data(), size);
    return 0;
}

extern "C" DWORD basStoreBinaryValue(HKEY root, LPCSTR name, LPCVOID buffer, DWORD size) {
    if (DWORD code = CheckArgs(root, name))
        return code;
    if (!buffer && size != 0)
        return ERROR_INVALID_PARAMETER;
    return StoreText(name, FormatBinary(static_cast<const BYTE*>(buffer), size));
}

std::string basGetUserStoreFilePath() {
    return UserStorePath();
}

DWORD basListUserValues(std::vector<SUserValue>& values) {
    // Cleared before the read, so a failure never leaves entries of an earlier call.
    values.clear();
    return UserStore().Read([&](const CIniDocument& doc) {
        for (const std::string& name : doc.KeyNames(kSection)) {
            SUserValue v;
            v.name = name;
            std::string_view text = doc.Find(kSection, name).value_or(std::string_view());
            // A value that cannot be parsed is listed with its raw text instead of being left out,
            // so the caller can show it.
            if (!ParseTyped(text, v)) {
                v.type = EUserValueType::Invalid;
                v.text = text;
            }
            values.push_back(std::move(v));
        }
    });
}

DWORD basListUserStoreProblems(std::vector<std::string>& problems) {
    problems.clear();
    return UserStore().ReadStored([&](const CIniDocument& doc) {
        for (const CIniDocument::SProblem& p : doc.Problems())
            problems.push_back("line " + std::to_string(p.line) + ": " + p.what);
    });
}

// tarvo-settings user get|set|set-binary|delete|list
#include "CommandGroup.h"

#include <base/Stores.h>
#include <base/kivBase.h>
#include <win32/WinError.h>

#include <cstdio>
#include <optional>

namespace {

// Reads decimal, or hex after "0x" or "0X": "0x1F" gives 1 * 16 + 15 = 31. Signs and blanks are
// refused. ParseHex uses it as well, for one byte at a time.
std::optional<DWORD> ParseNumber(const std::string& text) {
    size_t i = 0;
    unsigned base = 10;
    // More than two characters are required, so a bare "0x" is taken as decimal and fails at the
    // "x".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        i = 2;
    }
    // Catches the empty text, which would otherwise pass the loop untouched and come out as 0.
    if (i == text.size())
        return std::nullopt;
    unsigned long long n = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        // 99 is above both bases, so one comparison refuses foreign characters as well as the
        // letters a to f in a decimal number.
        unsigned d = c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
                     : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                     : c >= 'A' && c <= 'F' ? static_cast<unsigned>(c - 'A' + 10)
                                            : 99u;
        if (d >= base)
            return std::nullopt;
        n = n * base + d;
        // Tested after each digit, so n is below 2^32 before every multiplication and the 64-bit
        // sum cannot overflow, however long the text is.
        if (n > 0xFFFFFFFFull)
            return std::nullopt;
    }
    return static_cast<DWORD>(n);
}

// Turns pairs of digits into bytes: "0aff" gives 10 and 255. An empty text is accepted and gives
// no bytes, which is different from the nullopt of a bad text.
std::optional<std::vector<BYTE>> ParseHex(const std::string& text) {
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<BYTE> bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        // The prefix makes ParseNumber read the pair as hex. Two hex digits give at most 255, so
        // the cast below loses nothing.
        std::optional<DWORD> b = ParseNumber("0x" + text.substr(i, 2));
        if (!b)
            return std::nullopt;
        bytes.push_back(static_cast<BYTE>(*b));
    }
    return bytes;
}

// Gives the text that "get" and "list" print. A number comes out in decimal, which "set" reads
// back; bytes come out as lower-case hex, which "set-binary" reads back.
std::string Format(const SUserValue& v) {
    if (v.type == EUserValueType::Dword)
        return std::to_string(v.dword);
    // Reads take such a value as not set; the listing says so rather than
    // hide it.
    if (v.type == EUserValueType::Invalid)
        return "(bad format: " + v.text + ")";
    std::string hex;
    // Two digits and the terminator.
    char pair[3];
    for (BYTE b : v.binary) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        hex += pair;
    }
    return hex;
}

} // namespace

int RunUserGroup(const std::vector<std::string>& args) {
    const std::string command = args.empty() ? "" : args[0];
    const size_t n = args.size();
    // After this test args[1] exists for every command but "list", and args[2] for both forms of
    // set.
    const bool known = (command == "get" && n == 2) || (command == "set" && n == 3) ||
                       (command == "set-binary" && n == 3) || (command == "delete" && n == 2) ||
                       (command == "list" && n == 1);
    if (!known)
        return CommandUsageError("user", command);
    const std::string store = basGetUserStoreFilePath();

    if (command == "get") {
        SUserValue v;
        DWORD code = basGetUserValue(args[1].c_str(), v);
        // Not set gives exit status 3 and any other code 1, so scripts can tell the two apart.
        if (code == ERROR_FILE_NOT_FOUND)
            return Absent(args[1] + " is not set");
        if (code)
            return Failure("cannot read " + args[1] + " from " + store, code);
        std::printf("%s\n", Format(v).c_str());
        return kExitOk;
    }
    if (command == "set") {
        // The text is converted before the store is touched, so a bad number is a usage error and
        // changes nothing.
        std::optional<DWORD> number = ParseNumber(args[2]);
        if (!number)
            return UsageError("not a 32-bit number: " + args[2]);
        if (DWORD code = basStoreDWORDValue(HKEY_CURRENT_USER, args[1].c_str(), *number))
            return Failure("cannot store " + args[1] + " in " + store, code);
        return kExitOk;
    }
    if (command == "set-binary") {
        std::optional<std::vector<BYTE>> bytes = ParseHex(args[2]);
        if (!bytes)
            return UsageError("not an even number of hex digits: " + args[2]);
        if (DWORD code = basStoreBinaryValue(HKEY_CURRENT_USER, args[1].c_str(), bytes->data(),
                                             static_cast<DWORD>(bytes->size())))
            return Failure("cannot store " + args[1] + " in " + store, code);
        return kExitOk;
    }
    if (command == "delete") {
        DWORD code = basDeleteValue(HKEY_CURRENT_USER, args[1].c_str());
        if (code == ERROR_FILE_NOT_FOUND)
            return Absent(args[1] + " is not set");
        if (code)
            return Failure("cannot delete " + args[1] + " from " + store, code);
        return kExitOk;
    }
    // Only "list" is left at this point. Values with a bad format are printed as well, marked by
    // Format().
    std::vector<SUserValue> values;
    if (DWORD code = basListUserValues(values))
        return Failure("cannot read " + store, code);
    for (const SUserValue& v : values)
        std::printf("%s=%s\n", v.name.c_str(), Format(v).c_str());
    return kExitOk;
}

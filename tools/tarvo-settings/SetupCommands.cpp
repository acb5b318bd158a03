// tarvo-settings setup get|set|delete|list: the setup interface's state file
// (Setup/setiface.state), where the update service keeps its last check and
// the part versions. NAME is LastCheck, ServerVersion or InstalledVersion in
// any letter case; "set LastCheck now" stores the current time.
#include "CommandGroup.h"

#include <CSetupState.h>

#include <win32/WinError.h>

#include <cstdio>
#include <ctime>

namespace {

// Accepts digits only: no sign, blank or hex prefix. value is left unchanged when the text is
// refused.
bool ParseNumber(const std::string& text, DWORD& value) {
    // Ten characters are enough for 4294967295, the largest value, and keep std::stoull below from
    // running out of range and throwing. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long long n = std::stoull(text);
    // Ten digits can still be too large for 32 bits: 4294967295 passes, 4294967296 does not.
    if (n > 0xFFFFFFFFull)
        return false;
    value = static_cast<DWORD>(n);
    return true;
}

std::string NameList() {
    std::string list;
    for (const std::string& name : CSetupState::Names())
        list += (list.empty() ? "" : ", ") + name;
    return list;
}

} // namespace

int RunSetupGroup(const std::vector<std::string>& args) {
    const std::string command = args.empty() ? "" : args[0];
    const size_t n = args.size();
    // Fixes the number of words per command, so args[1] and args[2] can be used below without
    // another test.
    const bool known = (command == "get" && n == 2) || (command == "set" && n == 3) ||
                       (command == "delete" && n == 2) || (command == "list" && n == 1);
    if (!known)
        return CommandUsageError("setup", command);
    std::string name;
    if (n >= 2) {
        // Replaces the user's spelling with the one from the table. The comparison with
        // "LastCheck" below and the messages rely on that.
        name = CSetupState::KnownName(args[1]);
        if (name.empty())
            return UsageError("unknown setup value " + args[1] + " (known: " + NameList() + ")");
    }
    if (int status = NeedProgramFolder())
        return status;

    if (command == "set") {
        DWORD value = 0;
        // "now" works for LastCheck alone and only in lower case; for the other names it goes to
        // ParseNumber and is refused. The time is stored in seconds since 1970, cut to 32 bits.
        if (name == "LastCheck" && args[2] == "now") {
            value = static_cast<DWORD>(std::time(nullptr));
        } else if (!ParseNumber(args[2], value)) {
            return UsageError("setup set " + name +
                              " takes an unsigned decimal number below 2^32, not " + args[2]);
        }
        // Write and Remove are called on the class without reading a state first, so set and
        // delete finish before the Read() below.
        if (DWORD code = CSetupState::Write(name, value))
            return Failure("cannot write " + CSetupState::Path(), code);
        return kExitOk;
    }
    if (command == "delete") {
        if (DWORD code = CSetupState::Remove(name))
            return Failure("cannot write " + CSetupState::Path(), code);
        return kExitOk;
    }
    CSetupState state;
    const DWORD code = state.Read();
    // A state file that is not there is no failure: "get" then answers that the name is not set,
    // and "list" marks the names so.
    if (code != 0 && code != ERROR_FILE_NOT_FOUND)
        return Failure("cannot read " + CSetupState::Path(), code);
    if (command == "get") {
        bool valid = false;
        const DWORD value = state.Get(name, &valid);
        // The flag and not the number decides, because a stored 0 is a valid answer.
        if (!valid)
            return Absent(name + " is not set (it reads as 0)");
        std::printf("%u\n", static_cast<unsigned>(value));
        return kExitOk;
    }
    // Goes by the known names and not by the file's contents, so values that are not set are
    // listed too, with a mark.
    for (const std::string& known : CSetupState::Names()) {
        bool valid = false;
        const DWORD value = state.Get(known, &valid);
        std::printf("%s=%u%s\n", known.c_str(), static_cast<unsigned>(value),
                    valid ? "" : " (not set)");
    }
    return kExitOk;
}

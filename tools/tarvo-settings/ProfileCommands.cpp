// tarvo-settings profile get|set|delete|list
#include "CommandGroup.h"

#include <base/Stores.h>
#include <base/kivBase.h>
#include <win32/WinError.h>

#include <cstdio>

namespace {

// SECTION KEY may also be given as SECTION/KEY, the way "profile list" prints
// it: the first "/" of the word splits it.
std::vector<std::string> SplitSectionKey(std::vector<std::string> args) {
    // An empty argument list is allowed here; it gives an empty command, which is left for the
    // caller to refuse.
    const std::string command = args.empty() ? "" : args[0];
    // The number of words, command included, when section and key come as one: three for "set S/K
    // VALUE", two for "get S/K" and "delete S/K". Zero means the command takes no such word.
    const size_t named = command == "set" ? 3 : command == "get" || command == "delete" ? 2 : 0;
    // Only the shorter form is split. With section and key as separate words the count is one
    // higher, so a section that itself contains "/" can be given that way.
    if (named != 0 && args.size() == named) {
        const std::size_t slash = args[1].find('/');
        // A slash at either end would leave an empty section or key, so such a word stays whole
        // and the count test in RunProfileGroup refuses it.
        if (slash != std::string::npos && slash != 0 && slash + 1 != args[1].size()) {
            // A copy, because args[1] is overwritten before the part after the slash is taken.
            // "get Mail/Port/X" becomes "get", "Mail", "Port/X".
            const std::string word = args[1];
            args[1] = word.substr(0, slash);
            args.insert(args.begin() + 2, word.substr(slash + 1));
        }
    }
    return args;
}

} // namespace

int RunProfileGroup(const std::vector<std::string>& given) {
    const std::vector<std::string> args = SplitSectionKey(given);
    const std::string command = args.empty() ? "" : args[0];
    const size_t n = args.size();
    // Counts are tested after the split, so both ways of naming a key have the same length here
    // and args[1] and args[2] exist for get, set and delete.
    const bool known = (command == "get" && n == 3) || (command == "set" && n == 4) ||
                       (command == "delete" && n == 3) || (command == "list" && n == 1);
    if (!known)
        return CommandUsageError("profile", command);
    if (int status = NeedProgramFolder())
        return status;
    // Used in messages only, and empty for "list", the one command without a key.
    const std::string name = n >= 3 ? args[1] + "/" + args[2] : "";

    if (command == "get") {
        std::string value;
        DWORD code = basGetProfileValue(args[1].c_str(), args[2].c_str(), value);
        // A key that is not there has its own exit status, so a script can tell it from a profile
        // that cannot be read.
        if (code == ERROR_FILE_NOT_FOUND)
            return Absent(name + " is not set");
        if (code)
            return Failure("cannot read " + basGetProfileFilePath(), code);
        std::printf("%s\n", value.c_str());
        return kExitOk;
    }
    if (command == "set") {
        std::string text;
        // The value is fetched before anything is written, so a failure to read standard input
        // leaves the profile as it was.
        if (const int status = ReadValueArgument(args[3], text))
            return status;
        // An invalid parameter means that the text cannot be held in the file's format, so the
        // message names the characters instead of the file.
        if (DWORD code = basWriteProfileStringA(args[1].c_str(), args[2].c_str(), text.c_str()))
            return Failure(code == ERROR_INVALID_PARAMETER
                               ? "cannot write " + name +
                                     " (line breaks, \"=\" in a key or \"]\" "
                                     "in a section cannot be stored)"
                               : "cannot write " + name + " to " + basGetProfileFilePath(),
                           code);
        return kExitOk;
    }
    if (command == "delete") {
        DWORD code = basDeleteProfileKey(args[1].c_str(), args[2].c_str());
        if (code == ERROR_FILE_NOT_FOUND)
            return Absent(name + " is not set");
        if (code)
            return Failure("cannot delete " + name, code);
        return kExitOk;
    }
    // Only "list" gets this far. Its lines start with SECTION/KEY, which get, set and delete
    // accept as one word.
    std::vector<SProfileEntry> entries;
    if (DWORD code = basListProfile(entries))
        return Failure("cannot read " + basGetProfileFilePath(), code);
    for (const SProfileEntry& e : entries)
        std::printf("%s/%s=%s\n", e.section.c_str(), e.key.c_str(), e.value.c_str());
    return kExitOk;
}

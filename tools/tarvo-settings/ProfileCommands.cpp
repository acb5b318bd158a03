// tarvo-settings profile get|set|delete|list
#include "CommandGroup.h"

#include <base/Stores.h>
#include <base/kivBase.h>
#include <win32/WinError.h>

#include <cstdio>

int RunProfileGroup(const std::vector<std::string>& args) {
    const std::string command = args.empty() ? "" : args[0];
    const size_t n = args.size();
    const bool known = (command == "get" && n == 3) || (command == "set" && n == 4) ||
                       (command == "delete" && n == 3) || (command == "list" && n == 1);
    if (!known)
        return UsageError(command.empty() ? "profile needs a command"
                                          : "bad use of profile " + command);
    if (int status = NeedProgramFolder())
        return status;
    const std::string name = n >= 3 ? args[1] + "/" + args[2] : "";

    if (command == "get") {
        std::string value;
        DWORD code = basGetProfileValue(args[1].c_str(), args[2].c_str(), value);
        if (code == ERROR_FILE_NOT_FOUND)
            return Absent(name + " is not set");
        if (code)
            return Failure("cannot read " + basGetProfileFilePath(), code);
        std::printf("%s\n", value.c_str());
        return kExitOk;
    }
    if (command == "set") {
        if (DWORD code = basWriteProfileStringA(args[1].c_str(), args[2].c_str(), args[3].c_str()))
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
    std::vector<SProfileEntry> entries;
    if (DWORD code = basListProfile(entries))
        return Failure("cannot read " + basGetProfileFilePath(), code);
    for (const SProfileEntry& e : entries)
        std::printf("%s/%s=%s\n", e.section.c_str(), e.key.c_str(), e.value.c_str());
    return kExitOk;
}

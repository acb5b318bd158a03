// tarvo-settings: reads and changes the product's stores from the command line.
//   tarvo-settings [--home DIR] GROUP COMMAND ARGS...
// The groups are listed in Groups.def.
#include "CommandGroup.h"

#include <base/kivBase.h>
#include <win32/WinError.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct SCommandGroup {
    const char* word;
    int (*run)(const std::vector<std::string>& args);
    const char* usage;
};

// A TARVO_GROUP line of Groups.def becomes one row here, its bare word made a string by #word. The
// macro must be defined before the include.
const SCommandGroup kGroups[] = {
#define TARVO_GROUP(word, function, usage) {#word, function, usage},
#include "Groups.def"
#undef TARVO_GROUP
};

// The group texts go out through fputs, so a "%" in them is printed as it stands; they must bring
// their own line ends.
void PrintUsage(FILE* to) {
    std::fprintf(to, "usage: tarvo-settings [--home DIR] GROUP COMMAND ARGS...\n");
    for (const SCommandGroup& g : kGroups)
        std::fputs(g.usage, to);
    std::fprintf(to, "--home DIR overrides TARVO_HOME, the program folder.\n"
                     "A TEXT of - is read from standard input (without its last line end).\n"
                     "Exit status: 0 done, 1 failed, 2 bad usage, 3 key or value absent.\n");
}

} // namespace

int UsageError(const std::string& problem) {
    std::fprintf(stderr, "tarvo-settings: %s (see tarvo-settings --help)\n", problem.c_str());
    return kExitUsage;
}

// Takes its answer from the group's usage text, so the layout of that text matters: after leading
// spaces a line must read GROUP COMMAND ARGS. A command found there gets its forms back; otherwise
// the group's commands are listed.
int CommandUsageError(const std::string& group, const std::string& command) {
    std::vector<std::string> forms, commands;
    for (const SCommandGroup& g : kGroups) {
        if (group != g.word)
            continue;
        std::string usage = g.usage;
        for (std::size_t at = 0; at < usage.size();) {
            std::size_t end = usage.find('\n', at);
            if (end == std::string::npos)
                end = usage.size();
            std::string line = usage.substr(at, end - at);
            at = end + 1;
            // A line of spaces only gives npos here and is erased whole; it then yields no word
            // and is passed over.
            line.erase(0, line.find_first_not_of(' '));
            const std::size_t first = line.find(' ');
            // The second word of the line: "grp cmd ARG" has spaces at 3 and 7, so 7 - 3 - 1 = 3
            // characters are taken from position 4, "cmd". Without a second space the length is
            // huge and substr stops at the line's end.
            const std::string word =
                first == std::string::npos
                    ? ""
                    : line.substr(first + 1, line.find(' ', first + 1) - first - 1);
            // Only the last word is compared, so the forms of one command must stand on
            // neighbouring lines to be listed once.
            if (!word.empty() && (commands.empty() || commands.back() != word))
                commands.push_back(word);
            if (!command.empty() && word == command)
                forms.push_back(line);
        }
    }
    auto joined = [](const std::vector<std::string>& words, const char* sep) {
        std::string s;
        for (const std::string& w : words)
            s += (s.empty() ? "" : sep) + w;
        return s;
    };
    if (!forms.empty())
        return UsageError("wrong words for " + group + " " + command + "; use " +
                          joined(forms, " or "));
    return UsageError((command.empty() ? group + " needs a command"
                                       : group + " has no command \"" + command + "\"") +
                      ": " + joined(commands, ", "));
}

int Failure(const std::string& what, DWORD code) {
    LPCSTR text = Win32ErrorText(code);
    std::fprintf(stderr, "tarvo-settings: %s: %s (code %u)\n", what.c_str(), text ? text : "failed",
                 static_cast<unsigned>(code));
    return kExitFailed;
}

int Absent(const std::string& what) {
    std::fprintf(stderr, "tarvo-settings: %s\n", what.c_str());
    return kExitAbsent;
}

// A probe: the library is opened and released at once, so the caller has nothing to free
// afterwards. A nonzero code from basInitLibrary is the failure to report.
int NeedProgramFolder() {
    if (DWORD code = basInitLibrary(1))
        return Failure(std::string("program folder ") + fsGetTarvoProgramPath(), code);
    basFreeLibrary();
    return kExitOk;
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    size_t i = 0;
    // Options count only before the group word. Later words go to the group untouched, even a "-"
    // or one that starts with it.
    while (i < args.size() && args[i].starts_with("-")) {
        if (args[i] == "--help" || args[i] == "-h") {
            PrintUsage(stdout);
            PrintStores(stdout);
            PrintKnownKeys(stdout);
            return kExitOk;
        }
        if (args[i] == "--home" && i + 1 == args.size())
            return UsageError("--home needs a folder");
        if ((args[i] == "--home" && i + 1 < args.size()) || args[i].starts_with("--home=")) {
            const bool joined = args[i] != "--home";
            // 7 is the length of "--home=", so "--home=/x" gives "/x".
            const std::string folder = joined ? args[i].substr(7) : args[i + 1];
            // An empty TARVO_HOME means "unset", which would open the demo
            // folder instead of the one asked for.
            if (folder.empty())
                return UsageError("--home needs a folder");
            // This must come before the group runs, which then finds the folder in the
            // environment. A repeated --home replaces the earlier one.
            setenv("TARVO_HOME", folder.c_str(), 1);
            i += joined ? 1 : 2;
        } else {
            return UsageError("unknown option " + args[i]);
        }
    }
    if (i == args.size())
        return UsageError("no command given");
    for (const SCommandGroup& g : kGroups) {
        if (args[i] == g.word)
            return g.run(
                std::vector<std::string>(args.begin() + static_cast<long>(i) + 1, args.end()));
    }
    return UsageError("unknown command group " + args[i]);
}

/*
 * Splits a colon-separated list of commands into argument vectors, looks each program up and runs
 * the first one found, blocking until it ends. List picks the text and hands it to Parse, and Run
 * takes the parsed list, asks Find for a file and spawns it. No state is kept between calls: the
 * environment is read afresh each time. Parse drops commands without words, and Run and Names rely
 * on that when they call front().
 */
#include "SoundPrograms.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The pieces join into one string, so each but the last must end with its own colon. The order is
// the order of preference, since Run stops at the first program found.
const char* const kBuiltIn = "gnome-control-center sound:"
                             "kcmshell6 kcm_pulseaudio:"
                             "kcmshell5 kcm_pulseaudio:"
                             "cinnamon-settings sound:"
                             "mate-volume-control:"
                             "pavucontrol-qt:"
                             "pavucontrol";

// Folders usually carry the execute bit too, so the regular-file test is what keeps them out. stat
// follows links, so a link to a program counts.
bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

} // namespace

std::vector<CSoundPrograms::CCommand> CSoundPrograms::List() {
    const char* text = std::getenv("MMSYS_SOUND_PROGRAMS");
    return Parse(text != nullptr ? text : kBuiltIn);
}

std::vector<CSoundPrograms::CCommand> CSoundPrograms::Parse(const std::string& text) {
    std::vector<CCommand> list;
    std::size_t start = 0;
    // With "a b:c" (size 5) the pieces are 0 to 3 and 4 to 5; start then becomes 6 and the loop
    // ends.
    while (start <= text.size()) {
        std::size_t end = text.find(':', start);
        if (end == std::string::npos)
            end = text.size();
        CCommand command;
        std::size_t p = start;
        while (p < end) {
            while (p < end && (text[p] == ' ' || text[p] == '\t'))
                ++p;
            const std::size_t word = p;
            while (p < end && text[p] != ' ' && text[p] != '\t')
                ++p;
            if (p > word)
                command.push_back(text.substr(word, p - word));
        }
        if (!command.empty())
            list.push_back(std::move(command));
        start = end + 1;
    }
    return list;
}

std::string CSoundPrograms::Find(const std::string& program) {
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return IsExecutableFile(program) ? program : std::string();
    const char* path = std::getenv("PATH");
    // The default serves only an unset PATH. A set but empty one gives a single empty entry, the
    // current folder.
    const std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        // An empty entry is the current folder, as for the shell.
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        std::string candidate = folder + "/" + program;
        if (IsExecutableFile(candidate))
            return candidate;
        start = end + 1;
    }
    return {};
}

std::string CSoundPrograms::Names(const std::vector<CCommand>& list) {
    std::string names;
    for (const CCommand& c : list) {
        std::string name = c.front();
        for (std::size_t i = 1; i < c.size(); ++i)
            name += " " + c[i];
        names += (names.empty() ? "" : ", ") + name;
    }
    return names;
}

CSoundPrograms::EResult CSoundPrograms::Run(const std::vector<CCommand>& list,
                                            std::string* pStarted) {
    for (const CCommand& command : list) {
        const std::string file = Find(command.front());
        if (file.empty())
            continue;
        if (pStarted != nullptr)
            *pStarted = file;
        std::vector<char*> argv;
        // These pointers borrow the strings of command, which outlives the spawn. The program sees
        // its name as written in the list, not the path that was found.
        for (const std::string& arg : command)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        // A program that is found but does not start ends the search; later commands are not
        // tried.
        if (posix_spawn(&pid, file.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            return kFailed;
        int status = 0;
        pid_t done = -1;
        do {
            done = waitpid(pid, &status, 0);
        } while (done < 0 && errno == EINTR);
        // ECHILD: the front end ignores SIGCHLD, so the child was reaped
        // without a status once it ended; it did run.
        if (done < 0)
            return errno == ECHILD ? kRan : kFailed;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kRan : kFailed;
    }
    return kNoneInstalled;
}

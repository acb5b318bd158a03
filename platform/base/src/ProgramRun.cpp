/*
 * Finds a program in a list of folders and runs it under a deadline, feeding it input and
 * discarding its output. RunWithInput has Spawn start the child in its own process group with a
 * socket for input and a pipe for output, then serves both from a single poll loop until Reaped
 * reports the end or time runs out. Every path after a successful Spawn closes the descriptors,
 * and a child still running is killed and waited for.
 */
#include "ProgramRun.h"

#include <base/NetAlert.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kivbase {

namespace {

using Clock = std::chrono::steady_clock;

// The regular-file test matters because a folder usually passes the X_OK check too. stat follows
// symbolic links, so a link to a program counts.
bool IsExecutableFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Setting the descriptor to -1 makes a second call harmless and takes it out of the next poll
// round.
void CloseFd(int& fd) {
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// A descriptor that becomes readable when the child ends; -1 where the kernel
// has none, and the child is then reaped by polling.
int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    const long fd = syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#endif
    (void)pid;
    return -1;
}

// Whole milliseconds, rounded down: with 0.6 ms left this gives 0, which RunWithInput takes as
// time run out.
int Remaining(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

struct SChild {
    pid_t pid = -1;
    int input = -1;  // our end of its standard input (a socket, so a write never raises SIGPIPE)
    int output = -1; // our end of its standard output and error
};

bool Spawn(const std::string& path, const std::vector<std::string>& args, SChild& child) {
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    // Both pairs are close-on-exec, while the copies dup2 makes at 0, 1 and 2 are not, so the
    // child keeps just those three.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0)
        return false;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[1], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    // Nothing else of this process (lock files, sockets) reaches the program.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Blocked and ignored signals are inherited across exec. The empty mask and the default
    // actions keep the host's own signal settings from changing how the program reacts.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // A group of its own, so that a time-out ends whatever it started too.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETPGROUP);
    std::vector<char*> argv;
    // The cast is needed for the signature alone; posix_spawn does not write to the strings. args
    // must stay unchanged until the call returns, as argv points into it.
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int rc =
        posix_spawn(&child.pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The child's ends must be closed here: while this process held the write end of the pipe,
    // reading the output would not reach end of file.
    close(in[1]);
    close(out[1]);
    if (rc != 0) {
        close(in[0]);
        close(out[0]);
        child.pid = -1;
        return false;
    }
    child.input = in[0];
    child.output = out[0];
    // Non-blocking, so that a program that is slow to read or write cannot hold the loop past its
    // deadline.
    fcntl(child.input, F_SETFL, O_NONBLOCK);
    fcntl(child.output, F_SETFL, O_NONBLOCK);
    return true;
}

// Reaps the child when it has ended; true then, with its status, or with
// known false when its status was lost (SIGCHLD ignored by the host).
bool Reaped(pid_t pid, int& status, bool& known) {
    for (;;) {
        // WNOHANG returns 0 while the child still runs, which falls through to the last return and
        // gives false. A negative result other than EINTR means there is no such child left to
        // wait for, so it counts as ended with its status unknown.
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            known = true;
            return true;
        }
        if (r < 0 && errno == EINTR)
            continue;
        known = false;
        return r < 0;
    }
}

} // namespace

std::string FindProgram(const std::string& name, const std::vector<std::string>& extraFolders) {
    if (name.empty() || name.find('/') != std::string::npos)
        return {};
    std::vector<std::string> folders;
    const char* path = std::getenv("PATH");
    std::string list = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // Splits at each colon and keeps empty entries: "/a::/b" gives "/a", "" and "/b", and the
    // empty one is searched as "." below.
    for (;;) {
        const std::size_t colon = list.find(':', start);
        folders.push_back(
            list.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    folders.insert(folders.end(), extraFolders.begin(), extraFolders.end());
    for (const std::string& folder : folders) {
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return {};
}

DWORD RunWithInput(const std::string& path, const std::vector<std::string>& args,
                   const std::string& input, int timeoutMs, int& exitStatus) {
    exitStatus = -1;
    SChild child;
    if (!Spawn(path, args, child))
        return NETALERT_E_PROGRAM_START;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int pidFd = OpenPidFd(child.pid);
    std::size_t written = 0;
    // Closing at once gives the program end of input; otherwise one that reads to the end would
    // wait until the time-out.
    if (input.empty())
        CloseFd(child.input);
    int status = 0;
    bool known = false;
    bool ended = false;
    while (!ended) {
        pollfd fds[3];
        nfds_t count = 0;
        if (child.input >= 0)
            fds[count++] = {child.input, POLLOUT, 0};
        if (child.output >= 0)
            fds[count++] = {child.output, POLLIN, 0};
        if (pidFd >= 0)
            fds[count++] = {pidFd, POLLIN, 0};
        const int left = Remaining(deadline);
        // Leaves with ended still false, which leads to the kill below. A timeoutMs of 0 or less
        // ends here in the first round.
        if (left == 0)
            break;
        // Without a process descriptor the child is looked at every 20 ms.
        const int ready = poll(fds, count, pidFd >= 0 ? left : std::min(left, 20));
        if (ready < 0 && errno != EINTR)
            break;
        for (nfds_t i = 0; ready > 0 && i < count; ++i) {
            if (fds[i].revents == 0)
                continue;
            if (fds[i].fd == child.input) {
                // The socket may take part of the input; written remembers how far it got, and the
                // next round sends the rest.
                const ssize_t n =
                    send(child.input, input.data() + written, input.size() - written, MSG_NOSIGNAL);
                if (n > 0)
                    written += static_cast<std::size_t>(n);
                // A program that stops reading gets no more; its exit status decides.
                if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
                    CloseFd(child.input);
            } else if (fds[i].fd == child.output) {
                // The output is drained although nobody wants it, since a full pipe would block
                // the program.
                char buffer[4096];
                const ssize_t n = read(child.output, buffer, sizeof buffer);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                    CloseFd(child.output);
            }
        }
        // Asked in every round, whatever woke poll: the process descriptor merely ends the wait,
        // and its event needs no handling of its own.
        ended = Reaped(child.pid, status, known);
    }
    CloseFd(child.input);
    CloseFd(child.output);
    CloseFd(pidFd);
    if (!ended) {
        // The negative number addresses the whole group, whose id is the child's pid. The child
        // has not been reaped yet, so its pid cannot belong to another process.
        kill(-child.pid, SIGKILL);
        kill(child.pid, SIGKILL);
        // Collects the killed child so that no zombie stays behind.
        while (waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
        }
        return NETALERT_E_PROGRAM_TIMEOUT;
    }
    // An exit with 3 gives 3; a death by signal or a lost status gives -1. The return value is 0
    // in each case, so callers must look at exitStatus as well.
    exitStatus = known && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return 0;
}

} // namespace kivbase

/*
 * Starts programs with chosen descriptors and reaps them. SpawnRedirected does every start;
 * StartProgram returns at once and leaves the reaping to a later WaitProgram. Run, behind both
 * RunProgram overloads, moves input and output in a single poll loop until both outputs have
 * ended, and only then waits for the exit status.
 */
#include "ProcessRun.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

bool OpenPipe(int fds[2]) {
    return pipe2(fds, O_CLOEXEC) == 0;
}

pid_t SpawnRedirected(const std::string& program, const std::vector<std::string>& args, int in,
                      int out, int err) {
    // The array borrows the strings' own buffers, which stay alive because the caller's program
    // and args outlast the spawn.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // dup2 clears close-on-exec on the child's copies only.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const int targets[3] = {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO};
    const int sources[3] = {in, out, err};
    for (int i = 0; i < 3; ++i) {
        if (sources[i] >= 0)
            posix_spawn_file_actions_adddup2(&actions, sources[i], targets[i]);
    }
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number directly, so success is 0 and errno is not consulted.
    return rc == 0 ? pid : -1;
}

pid_t StartProgram(const std::string& program, const std::vector<std::string>& args) {
    return SpawnRedirected(program, args, -1, -1, -1);
}

int WaitProgram(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // A child ended by a signal has no exit status and gives -1, the same as a failed wait.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// Runs the program with its standard output and error collected; with input
// (may be null) as its standard input, written while the output is read, so
// that neither side can block the other.
SRunResult Run(const std::string& program, const std::vector<std::string>& args,
               const std::string* input) {
    SRunResult result;
    int out[2];
    int err[2];
    int in[2] = {-1, -1};
    if (!OpenPipe(out))
        return result;
    if (!OpenPipe(err)) {
        close(out[0]);
        close(out[1]);
        return result;
    }
    // A child that ends without reading its input must not end the test.
    if (input != nullptr)
        signal(SIGPIPE, SIG_IGN);
    if (input != nullptr && !OpenPipe(in)) {
        close(out[0]);
        close(out[1]);
        close(err[0]);
        close(err[1]);
        return result;
    }
    const pid_t pid = SpawnRedirected(program, args, in[0], out[1], err[1]);
    // While the parent held these write ends, read would never return 0 and the loop below would
    // not finish.
    close(out[1]);
    close(err[1]);
    if (in[0] >= 0) {
        close(in[0]);
        // A blocking write of a large input could stall here while the child is itself stuck
        // writing output that nobody reads.
        fcntl(in[1], F_SETFL, O_NONBLOCK);
    }
    std::size_t written = 0;
    // There is nothing to write, so closing at once lets the child read end of file.
    if (input != nullptr && input->empty()) {
        close(in[1]);
        in[1] = -1;
    }
    if (pid > 0) {
        // poll skips entries with a negative descriptor, so a missing input or a finished stream
        // can keep its place in the array.
        pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        std::string* sinks[2] = {&result.out, &result.err};
        // Counts the two output streams only; unwritten input does not keep the loop going.
        int open = 2;
        while (open > 0) {
            if (poll(fds, 3, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            for (int i = 0; i < 2; ++i) {
                // A hangup may come without POLLIN, and the read that then returns 0 is what marks
                // the stream as ended.
                if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                char buf[4096];
                const ssize_t n = read(fds[i].fd, buf, sizeof buf);
                if (n > 0) {
                    sinks[i]->append(buf, static_cast<size_t>(n));
                } else if (n == 0 || errno != EINTR) {
                    fds[i].fd = -1;
                    --open;
                }
            }
            if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLHUP | POLLERR))) {
                const ssize_t n =
                    write(fds[2].fd, input->data() + written, input->size() - written);
                if (n > 0)
                    written += static_cast<std::size_t>(n);
                // A full pipe or an interrupted call is simply retried after the next poll. If the
                // first write takes 65536 of 100000 bytes, the next begins at that offset with
                // 34464 left; closing after the last byte gives the child its end of file.
                if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == input->size()) {
                    close(fds[2].fd);
                    fds[2].fd = -1;
                    in[1] = -1;
                }
            }
        }
        result.status = WaitProgram(pid);
    }
    // Still open when the outputs ended before all the input was written, or when the spawn
    // failed.
    if (in[1] >= 0)
        close(in[1]);
    close(out[0]);
    close(err[0]);
    return result;
}

} // namespace

SRunResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
    return Run(program, args, nullptr);
}

SRunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input) {
    return Run(program, args, &input);
}

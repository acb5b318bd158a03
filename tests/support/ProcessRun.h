// Runs a program of the build as a real child process. The child inherits the
// test's environment, so the private folders a fixture set up apply to it too.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct SRunResult {
    int status = -1; // exit status, or -1 when the child did not exit normally
    std::string out;
    std::string err;
};

// Runs program (a path) with args, waits for it and collects its stdout and
// stderr; status stays -1 when it could not be started.
SRunResult RunProgram(const std::string& program, const std::vector<std::string>& args);
// The same with input as the child's standard input.
SRunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& input);
// Starts program without waiting; its output goes where the test's goes. -1
// when it could not be started.
pid_t StartProgram(const std::string& program, const std::vector<std::string>& args);
// Waits for a started child; its exit status, or -1 when it did not exit.
int WaitProgram(pid_t pid);

// Starts program with the descriptors in, out and err as its stdin, stdout and
// stderr (-1: the test's own); -1 when it could not be started. Pipes made
// with OpenPipe stay out of every other child.
pid_t SpawnRedirected(const std::string& program, const std::vector<std::string>& args, int in,
                      int out, int err);
// pipe2 with close-on-exec; false, with nothing left open, when it failed.
bool OpenPipe(int fds[2]);

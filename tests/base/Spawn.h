// Runs a program of the build as a real child process.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct SRunResult {
    int status = -1; // exit status, or -1 when the child did not exit normally
    std::string out;
    std::string err;
};

// Runs program (a path) with args, waits for it and collects its output.
SRunResult RunProgram(const std::string& program, const std::vector<std::string>& args);
// Starts program without waiting; its output goes where the test's goes.
pid_t StartProgram(const std::string& program, const std::vector<std::string>& args);
// Waits for a started child; its exit status, or -1 when it did not exit.
int WaitProgram(pid_t pid);

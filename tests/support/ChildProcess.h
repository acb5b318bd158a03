// A helper program of the build run as a real second process and driven over
// pipes: commands go to its stdin one line each, answers come back one line
// each on its stdout; its stderr is the test's.
#pragma once

#include <csignal>
#include <string>
#include <sys/types.h>
#include <vector>

class CChildProcess {
public:
    // Wait without a limit.
    static constexpr int kNoTimeout = -1;

    CChildProcess() = default;
    // Finish(): closes its input, which ends a well-behaved helper, and reaps it.
    ~CChildProcess();

    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    // Starts program (a path) with args; false when it could not be started.
    // Ignores SIGPIPE in the test, so that a helper that died shows up as a
    // failed write or an empty answer instead of ending the test.
    bool Start(const std::string& program, const std::vector<std::string>& args = {});
    // True while a started child has not been reaped.
    bool Running() const { return m_pid > 0; }

    // The next line of its output without the line end; empty at the end of
    // its output, on an error, or when timeoutMs (kNoTimeout: none) passed.
    std::string ReadLine(int timeoutMs = kNoTimeout);
    // Writes line and a line end; false when it could not be written whole.
    bool WriteLine(const std::string& line);
    // Sends signal (SIGKILL unless told) and reaps it.
    void Kill(int signal = SIGKILL);
    // Closes its input, waits for it to end and closes its output; its exit
    // status, or -1 when it did not exit normally or was not running.
    int Finish();

private:
    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    std::string m_pending; // read past the last line handed out
};

// A helper program of the build that holds something (a lock, a named object,
// a storage) as a real second process while a test runs, driven over pipes:
// it greets with one line once it is ready, then answers each command line
// with one line. Ending it (closing its input, which ends it, and reaping it)
// is the destructor's.
#pragma once

#include <ChildProcess.h>

#include <string>
#include <vector>

class CHolderProcess {
public:
    // Starts program (a path) with args and, unless told not to, waits for
    // its greeting. When it cannot be started, Greeting() stays empty and
    // every Send() answers empty.
    explicit CHolderProcess(const std::string& program, const std::vector<std::string>& args = {},
                            bool readGreeting = true);

    CHolderProcess(const CHolderProcess&) = delete;
    CHolderProcess& operator=(const CHolderProcess&) = delete;

    bool Running() const { return m_child.Running(); }
    const std::string& Greeting() const { return m_greeting; }
    // Reads the greeting when the constructor did not.
    const std::string& ReadGreeting() { return m_greeting = m_child.ReadLine(); }
    // Sends one command and returns its one-line answer, or empty when the
    // process is gone.
    std::string Send(const std::string& command);
    // Sends one line that has no answer; false when it could not be written.
    bool Post(const std::string& line) { return m_child.WriteLine(line); }
    // SIGKILL and reap.
    void Kill() { m_child.Kill(SIGKILL); }
    // Closes its input and waits for it to end; its exit status, or -1 when
    // it did not exit normally.
    int Finish() { return m_child.Finish(); }

private:
    CChildProcess m_child;
    std::string m_greeting;
};

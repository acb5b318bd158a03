// Runs win32_object_holder as a real second process and talks to it over
// pipes: one command line in, one answer line out.
#pragma once

#include <string>
#include <sys/types.h>

class CHolderProcess {
public:
    // Starts "win32_object_holder command name [waitMs]" and, unless told
    // not to, reads its first line.
    CHolderProcess(const std::string& command, const std::string& name,
                   const std::string& waitMs = {}, bool readGreeting = true);
    // Closes its input, which ends it, and reaps it.
    ~CHolderProcess();

    CHolderProcess(const CHolderProcess&) = delete;
    CHolderProcess& operator=(const CHolderProcess&) = delete;

    const std::string& Greeting() const { return m_greeting; }
    // Reads the first line when the constructor did not.
    const std::string& ReadGreeting() { return m_greeting = ReadLine(); }
    // Sends one command; the answer, or empty when the process is gone.
    std::string Send(const std::string& command);
    // SIGKILL and reap.
    void Kill();
    // Closes its input and waits for it to end; its exit status.
    int Finish();

private:
    std::string ReadLine();

    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    std::string m_greeting;
};

// Runs the lock holder as a real second process and talks to it over pipes.
#pragma once

#include <string>
#include <sys/types.h>

class CHolderProcess {
public:
    // Starts the holder and waits for its first line ("ready").
    CHolderProcess();
    // Closes its stdin, which ends it, and reaps it.
    ~CHolderProcess();

    CHolderProcess(const CHolderProcess&) = delete;
    CHolderProcess& operator=(const CHolderProcess&) = delete;

    const std::string& Greeting() const { return m_greeting; }
    // Sends one command and returns the one-line answer (empty when it died).
    std::string Send(const std::string& command);
    // Kills it with SIGKILL and reaps it.
    void Kill();

private:
    std::string ReadLine();

    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    std::string m_greeting;
};

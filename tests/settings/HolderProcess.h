// Runs the lock holder as a real second process and talks to it over pipes.
#pragma once

#include <ChildProcess.h>

#include <string>

class CHolderProcess {
public:
    // Starts the holder and waits for its first line ("ready"). Ending it
    // (closing its input, which ends it, and reaping it) is the child's.
    CHolderProcess();

    CHolderProcess(const CHolderProcess&) = delete;
    CHolderProcess& operator=(const CHolderProcess&) = delete;

    const std::string& Greeting() const { return m_greeting; }
    // Sends one command and returns the one-line answer (empty when it died).
    std::string Send(const std::string& command);
    // Kills it with SIGKILL and reaps it.
    void Kill() { m_child.Kill(SIGKILL); }

private:
    CChildProcess m_child;
    std::string m_greeting;
};

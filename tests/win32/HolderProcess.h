// Runs win32_object_holder as a real second process and talks to it over
// pipes: one command line in, one answer line out.
#pragma once

#include <ChildProcess.h>

#include <string>

class CHolderProcess {
public:
    // Starts "win32_object_holder command name [waitMs]" and, unless told
    // not to, reads its first line. Ending it (closing its input, which ends
    // it, and reaping it) is the child's.
    CHolderProcess(const std::string& command, const std::string& name,
                   const std::string& waitMs = {}, bool readGreeting = true);

    CHolderProcess(const CHolderProcess&) = delete;
    CHolderProcess& operator=(const CHolderProcess&) = delete;

    const std::string& Greeting() const { return m_greeting; }
    // Reads the first line when the constructor did not.
    const std::string& ReadGreeting() { return m_greeting = m_child.ReadLine(); }
    // Sends one command; the answer, or empty when the process is gone.
    std::string Send(const std::string& command);
    // SIGKILL and reap.
    void Kill() { m_child.Kill(SIGKILL); }
    // Closes its input and waits for it to end; its exit status.
    int Finish() { return m_child.Finish(); }

private:
    CChildProcess m_child;
    std::string m_greeting;
};

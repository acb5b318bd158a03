// Runs cfgp_storage_peer as a real second process, talking over its stdin and
// stdout.
#pragma once

#include <ChildProcess.h>

#include <string>
#include <vector>

class CPeerProcess {
public:
    // Starts the peer with args and waits for its first line. Ending it
    // (closing its input and reaping it) is the child's.
    explicit CPeerProcess(const std::vector<std::string>& args);

    CPeerProcess(const CPeerProcess&) = delete;
    CPeerProcess& operator=(const CPeerProcess&) = delete;

    const std::string& Greeting() const { return m_greeting; }
    // Sends one line.
    void Send(const std::string& line) { m_child.WriteLine(line); }
    // Closes its stdin and returns its exit status (-1 when it did not exit).
    int Finish() { return m_child.Finish(); }

private:
    CChildProcess m_child;
    std::string m_greeting;
};

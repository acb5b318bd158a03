// Runs cfgp_storage_peer as a real second process, talking over its stdin and
// stdout.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class CPeerProcess {
public:
    // Starts the peer with args and waits for its first line.
    explicit CPeerProcess(const std::vector<std::string>& args);
    // Ends its input and reaps it.
    ~CPeerProcess();

    CPeerProcess(const CPeerProcess&) = delete;
    CPeerProcess& operator=(const CPeerProcess&) = delete;

    const std::string& Greeting() const { return m_greeting; }
    // Sends one line.
    void Send(const std::string& line);
    // Closes its stdin and returns its exit status (-1 when it did not exit).
    int Finish();

private:
    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    std::string m_greeting;
};

// A second process of the product that holds the settings' access lock while
// a test runs (the settings tests' holder program, driven over pipes).
#pragma once

#include <string>
#include <sys/types.h>

class CLockHolder {
public:
    CLockHolder();
    ~CLockHolder();
    CLockHolder(const CLockHolder&) = delete;
    CLockHolder& operator=(const CLockHolder&) = delete;

    // Takes the lock; true when it holds it now.
    bool Lock();
    void Unlock();

private:
    std::string Send(const std::string& command);

    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
};

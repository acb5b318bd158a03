// A second process of the product that holds the settings' access lock while
// a test runs (the settings tests' holder program, driven over pipes).
#pragma once

#include <HolderProcess.h>

class CLockHolder {
public:
    CLockHolder();
    CLockHolder(const CLockHolder&) = delete;
    CLockHolder& operator=(const CLockHolder&) = delete;

    // Takes the lock; true when it holds it now.
    bool Lock();
    void Unlock();

private:
    CHolderProcess m_holder;
};

// Holds the settings' access lock for one scope: takes it (waiting at most a
// second) when constructed and gives it back when destroyed or released,
// whichever comes first, so that every successful Lock is matched by exactly
// one release on every way out.
#pragma once

class CCfgData;

class CCfgLock {
public:
    explicit CCfgLock(CCfgData& data);
    ~CCfgLock();

    CCfgLock(const CCfgLock&) = delete;
    CCfgLock& operator=(const CCfgLock&) = delete;

    // True while this guard holds the lock.
    bool Acquired() const { return m_bAcquired; }
    // Gives the lock back now; does nothing when it is not held.
    void Release();

private:
    CCfgData& m_data;
    bool m_bAcquired;
};

// A batch scope of the profile and the per-user store for the lifetime of an
// object (basBeginStoreBatch and basEndStoreBatch of kivBase.h). Leaving the
// scope without Commit or Discard, as an exception does, commits: what was
// written before a failure stays written, as it would without a batch.
#pragma once

#include <base/kivBase.h>

class CStoreBatch {
public:
    CStoreBatch() { basBeginStoreBatch(); }
    ~CStoreBatch() {
        if (m_bOpen)
            basEndStoreBatch(TRUE, nullptr, nullptr);
    }
    CStoreBatch(const CStoreBatch&) = delete;
    CStoreBatch& operator=(const CStoreBatch&) = delete;

    // Closes the scope with its writes (basEndStoreBatch with commit).
    DWORD Commit(DWORD* profileResult = nullptr, DWORD* userResult = nullptr) {
        m_bOpen = false;
        return basEndStoreBatch(TRUE, profileResult, userResult);
    }
    // Closes the scope and drops the writes made in it.
    void Discard() {
        m_bOpen = false;
        basEndStoreBatch(FALSE, nullptr, nullptr);
    }

private:
    bool m_bOpen = true;
};

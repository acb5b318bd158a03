// The end of a wait with a millisecond time-out (or none), and the short,
// growing pauses of a wait that has to poll: cross-process file locks cannot
// be waited for with a time-out, so a waiter retries until its deadline.
#pragma once

#include <win32/WinTypes.h>

#include <algorithm>
#include <chrono>

class CWaitDeadline {
public:
    using Clock = std::chrono::steady_clock;

    explicit CWaitDeadline(DWORD milliseconds)
        : m_infinite(milliseconds == INFINITE),
          m_end(Clock::now() + std::chrono::milliseconds(m_infinite ? 0 : milliseconds)) {}

    bool Infinite() const { return m_infinite; }
    bool Passed() const { return !m_infinite && Clock::now() >= m_end; }
    Clock::time_point End() const { return m_end; }

    // The next pause of a polling wait: 1 ms, growing to 5 ms, never past
    // the deadline, so that the last attempt falls on the deadline itself.
    Clock::duration NextPause() {
        const auto pause = std::chrono::milliseconds(m_pauseMs);
        m_pauseMs = std::min(m_pauseMs + 1, 5);
        if (m_infinite) {
            return pause;
        }
        const auto left = m_end - Clock::now();
        return std::max(Clock::duration::zero(), std::min<Clock::duration>(pause, left));
    }

private:
    bool m_infinite;
    Clock::time_point m_end;
    int m_pauseMs = 1;
};

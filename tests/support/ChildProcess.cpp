/*
 * Drives one child over two pipes: Start creates them and spawns the program, WriteLine and
 * ReadLine exchange text with it, and Finish or Kill reaps it. The pid and both descriptors use -1
 * for "none", which lets Finish run again from the destructor after an earlier Finish or Kill.
 * Output that was read beyond a line end waits in m_pending for the next ReadLine.
 */
#include "ChildProcess.h"

#include "ProcessRun.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

CChildProcess::~CChildProcess() {
    Finish();
}

bool CChildProcess::Start(const std::string& program, const std::vector<std::string>& args) {
    signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    if (!OpenPipe(in))
        return false;
    if (!OpenPipe(out)) {
        close(in[0]);
        close(in[1]);
        return false;
    }
    const pid_t pid = SpawnRedirected(program, args, in[0], out[1], -1);
    // The parent drops its copies of the child's ends. If it kept out[1], reading m_fromChild
    // would never report the end of the output.
    close(in[0]);
    close(out[1]);
    if (pid <= 0) {
        close(in[1]);
        close(out[0]);
        return false;
    }
    m_pid = pid;
    m_toChild = in[1];
    m_fromChild = out[0];
    return true;
}

std::string CChildProcess::ReadLine(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    // Fixed once, so output that trickles in without a line end cannot stretch the total wait.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Buffered text is searched first: after one read of "a\nb\n", the second call returns "b"
        // without touching the pipe.
        const std::string::size_type end = m_pending.find('\n');
        if (end != std::string::npos) {
            std::string line = m_pending.substr(0, end);
            m_pending.erase(0, end + 1);
            return line;
        }
        if (m_fromChild < 0)
            break;
        int wait = -1;
        if (timeoutMs != kNoTimeout) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return {};
            wait = static_cast<int>(left.count());
        }
        pollfd fd = {m_fromChild, POLLIN, 0};
        const int ready = poll(&fd, 1, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        // On a timeout an unfinished line stays in m_pending, and a later call continues it.
        if (ready == 0)
            return {};
        char buf[4096];
        const ssize_t n = ready < 0 ? -1 : read(m_fromChild, buf, sizeof buf);
        if (n > 0) {
            m_pending.append(buf, static_cast<size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    // The end of its output: what is left is its last, unfinished line.
    std::string rest;
    rest.swap(m_pending);
    return rest;
}

bool CChildProcess::WriteLine(const std::string& line) {
    if (m_toChild < 0)
        return false;
    const std::string text = line + "\n";
    return write(m_toChild, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

void CChildProcess::Kill(int signal) {
    if (m_pid > 0) {
        kill(m_pid, signal);
        WaitProgram(m_pid);
        m_pid = -1;
    }
}

int CChildProcess::Finish() {
    // The input is closed before the wait, since a helper that reads until its stdin ends would
    // otherwise never exit.
    if (m_toChild >= 0) {
        close(m_toChild);
        m_toChild = -1;
    }
    int status = -1;
    if (m_pid > 0) {
        status = WaitProgram(m_pid);
        m_pid = -1;
    }
    if (m_fromChild >= 0) {
        close(m_fromChild);
        m_fromChild = -1;
    }
    return status;
}

#include "HolderProcess.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

CHolderProcess::CHolderProcess() {
    // A holder that died must show up as an empty answer, not end the test.
    signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        return;
    }
    m_pid = fork();
    if (m_pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        const char* path = CFGP_BIN_DIR "/cfgp_settings_lock_holder";
        execl(path, path, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    m_toChild = in[1];
    m_fromChild = out[0];
    m_greeting = ReadLine();
}

CHolderProcess::~CHolderProcess() {
    if (m_toChild >= 0) {
        close(m_toChild);
    }
    if (m_pid > 0) {
        waitpid(m_pid, nullptr, 0);
    }
    if (m_fromChild >= 0) {
        close(m_fromChild);
    }
}

std::string CHolderProcess::Send(const std::string& command) {
    const std::string line = command + "\n";
    if (write(m_toChild, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        return {};
    }
    return ReadLine();
}

void CHolderProcess::Kill() {
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

std::string CHolderProcess::ReadLine() {
    std::string text;
    char c;
    while (read(m_fromChild, &c, 1) == 1 && c != '\n') {
        text += c;
    }
    return text;
}

#include "PeerProcess.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

CPeerProcess::CPeerProcess(const std::vector<std::string>& args) {
    signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        return;
    }
    const std::string path = CFGP_BIN_DIR "/cfgp_storage_peer";
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    m_toChild = in[1];
    m_fromChild = out[0];
    char c;
    while (read(m_fromChild, &c, 1) == 1 && c != '\n') {
        m_greeting += c;
    }
}

CPeerProcess::~CPeerProcess() {
    Finish();
}

void CPeerProcess::Send(const std::string& line) {
    const std::string text = line + "\n";
    if (m_toChild >= 0) {
        [[maybe_unused]] const ssize_t n = write(m_toChild, text.data(), text.size());
    }
}

int CPeerProcess::Finish() {
    if (m_toChild >= 0) {
        close(m_toChild);
        m_toChild = -1;
    }
    int status = -1;
    if (m_pid > 0) {
        int raw = 0;
        waitpid(m_pid, &raw, 0);
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        m_pid = -1;
    }
    if (m_fromChild >= 0) {
        close(m_fromChild);
        m_fromChild = -1;
    }
    return status;
}

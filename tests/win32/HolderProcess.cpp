#include "HolderProcess.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

CHolderProcess::CHolderProcess(const std::string& command, const std::string& name,
                               const std::string& waitMs, bool readGreeting) {
    // A holder that died must show up as an empty answer, not end the test.
    signal(SIGPIPE, SIG_IGN);
    int in[2];
    int out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const std::string path = WIN32_OBJECT_HOLDER;
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>(command.c_str()),
                    const_cast<char*>(name.c_str()),
                    waitMs.empty() ? nullptr : const_cast<char*>(waitMs.c_str()), nullptr};
    if (posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv, environ) != 0) {
        m_pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    m_toChild = in[1];
    m_fromChild = out[0];
    if (m_pid > 0 && readGreeting) {
        m_greeting = ReadLine();
    }
}

CHolderProcess::~CHolderProcess() {
    Finish();
    if (m_fromChild >= 0) {
        close(m_fromChild);
    }
}

std::string CHolderProcess::Send(const std::string& command) {
    const std::string line = command + "\n";
    if (m_toChild < 0 ||
        write(m_toChild, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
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

int CHolderProcess::Finish() {
    if (m_toChild >= 0) {
        close(m_toChild);
        m_toChild = -1;
    }
    int status = -1;
    if (m_pid > 0) {
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    return status;
}

std::string CHolderProcess::ReadLine() {
    std::string text;
    char c;
    while (read(m_fromChild, &c, 1) == 1 && c != '\n') {
        text += c;
    }
    return text;
}

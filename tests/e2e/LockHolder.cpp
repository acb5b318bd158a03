#include "LockHolder.h"

#include "ProductFolder.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

CLockHolder::CLockHolder() {
    int in[2], out[2];
    if (pipe(in) != 0)
        return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string program = BuildProgram("cfgp_settings_lock_holder");
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    m_toChild = in[1];
    m_fromChild = out[0];
    Send(""); // the greeting line
}

CLockHolder::~CLockHolder() {
    if (m_toChild >= 0)
        close(m_toChild);
    if (m_fromChild >= 0)
        close(m_fromChild);
    if (m_pid > 0) {
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

std::string CLockHolder::Send(const std::string& command) {
    if (m_pid <= 0)
        return "";
    if (!command.empty()) {
        const std::string line = command + "\n";
        if (write(m_toChild, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return "";
    }
    std::string answer;
    char c = 0;
    while (read(m_fromChild, &c, 1) == 1 && c != '\n')
        answer += c;
    return answer;
}

bool CLockHolder::Lock() {
    return Send("lock") == "1";
}

void CLockHolder::Unlock() {
    Send("unlock");
}

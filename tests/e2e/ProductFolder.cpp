#include "ProductFolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

CProductFolder::CProductFolder() {
    std::string pattern = fs::temp_directory_path().string() + "/cfgp-e2e-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        m_error = "mkdtemp failed";
        return;
    }
    m_root = pattern;
    m_home = m_root + "/product";
    m_config = m_root + "/config";
    m_runtime = m_root + "/runtime";
    std::error_code ec;
    fs::copy(CFGP_DEMO_DIR, m_home, fs::copy_options::recursive, ec);
    if (ec) {
        m_error = "copying the demo folder: " + ec.message();
        return;
    }
    fs::create_directories(m_config, ec);
    fs::create_directories(m_runtime, ec);
    chmod(m_runtime.c_str(), 0700);
    // The source profile, not the build's copy that a manual run may have changed.
    fs::copy_file(std::string(CFGP_SOURCE_DIR) + "/demo/Tarvo.ini", ProfilePath(),
                  fs::copy_options::overwrite_existing, ec);
    setenv("TARVO_HOME", m_home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

CProductFolder::~CProductFolder() {
    if (!m_root.empty()) {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
}

void CProductFolder::WriteProfile(const std::string& text) const {
    std::ofstream(ProfilePath(), std::ios::binary | std::ios::trunc) << text;
}

std::string CProductFolder::ReadProfile() const {
    std::ifstream in(ProfilePath(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string CProductFolder::WriteFile(const std::string& name, const std::string& text) const {
    const std::string path = m_root + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
}

std::string BuildProgram(const std::string& name) {
    return std::string(CFGP_BIN_DIR) + "/" + name;
}

CRunResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
    CRunResult result;
    int out[2], err[2];
    if (pipe(out) != 0)
        return result;
    if (pipe(err) != 0) {
        close(out[0]);
        close(out[1]);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    if (rc == 0) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        std::string* sinks[2] = {&result.out, &result.err};
        int open = 2;
        while (open > 0) {
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            for (int i = 0; i < 2; ++i) {
                if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                char buf[4096];
                const ssize_t n = read(fds[i].fd, buf, sizeof buf);
                if (n > 0) {
                    sinks[i]->append(buf, static_cast<size_t>(n));
                } else if (n == 0 || errno != EINTR) {
                    fds[i].fd = -1;
                    --open;
                }
            }
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(out[0]);
    close(err[0]);
    return result;
}

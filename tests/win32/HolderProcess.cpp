/*
 * Passes the arguments to the child process and trades single lines with it.
 */
#include "HolderProcess.h"

#include <vector>

CHolderProcess::CHolderProcess(const std::string& command, const std::string& name,
                               const std::string& waitMs, bool readGreeting) {
    std::vector<std::string> args{command, name};
    if (!waitMs.empty())
        args.push_back(waitMs);
    // Read only after a successful start; otherwise the greeting stays empty.
    if (m_child.Start(WIN32_OBJECT_HOLDER, args) && readGreeting)
        m_greeting = m_child.ReadLine();
}

std::string CHolderProcess::Send(const std::string& command) {
    // A command that could not be written has no answer to wait for.
    if (!m_child.WriteLine(command))
        return {};
    return m_child.ReadLine();
}

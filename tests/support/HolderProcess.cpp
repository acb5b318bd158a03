/*
 * Wraps a CChildProcess in a question-and-answer exchange, where Send blocks without a time limit
 * until a line arrives or the output ends.
 */
#include "HolderProcess.h"

CHolderProcess::CHolderProcess(const std::string& program, const std::vector<std::string>& args,
                               bool readGreeting) {
    if (m_child.Start(program, args) && readGreeting)
        m_greeting = m_child.ReadLine();
}

std::string CHolderProcess::Send(const std::string& command) {
    if (!m_child.Running() || !m_child.WriteLine(command))
        return {};
    return m_child.ReadLine();
}

/*
 * Starts the lock holder and exchanges single lines with it; the greeting stays empty if the start
 * fails.
 */
#include "HolderProcess.h"

CHolderProcess::CHolderProcess() {
    if (m_child.Start(CFGP_BIN_DIR "/cfgp_settings_lock_holder"))
        m_greeting = m_child.ReadLine();
}

std::string CHolderProcess::Send(const std::string& command) {
    if (!m_child.WriteLine(command))
        return {};
    return m_child.ReadLine();
}

/*
 * Starts the storage peer; a failed start leaves the greeting empty.
 */
#include "PeerProcess.h"

CPeerProcess::CPeerProcess(const std::vector<std::string>& args) {
    if (m_child.Start(CFGP_BIN_DIR "/cfgp_storage_peer", args))
        m_greeting = m_child.ReadLine();
}

#include "LockHolder.h"

#include "ProductFolder.h"

CLockHolder::CLockHolder() {
    if (m_child.Start(BuildProgram("cfgp_settings_lock_holder")))
        m_child.ReadLine(); // the greeting line
}

std::string CLockHolder::Send(const std::string& command) {
    if (!m_child.Running() || !m_child.WriteLine(command))
        return "";
    return m_child.ReadLine();
}

bool CLockHolder::Lock() {
    return Send("lock") == "1";
}

void CLockHolder::Unlock() {
    Send("unlock");
}

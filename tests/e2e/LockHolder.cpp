/*
 * Turns each call into a text command for a helper process, which holds the lock itself.
 */
#include "LockHolder.h"

#include "ProductFolder.h"

CLockHolder::CLockHolder() : m_holder(BuildProgram("cfgp_settings_lock_holder")) {}

bool CLockHolder::Lock() {
    // Any other reply counts as not holding the lock.
    return m_holder.Send("lock") == "1";
}

void CLockHolder::Unlock() {
    m_holder.Send("unlock");
}

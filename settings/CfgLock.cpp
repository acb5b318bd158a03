/*
 * Ties the Lock and Unlock of CCfgData to a scope, through one flag.
 */
#include "CfgLock.h"

#include "CfgData.h"

CCfgLock::CCfgLock(CCfgData& data) : m_data(data), m_bAcquired(data.Lock()) {}

CCfgLock::~CCfgLock() {
    Release();
}

void CCfgLock::Release() {
    if (m_bAcquired) {
        m_bAcquired = false;
        m_data.Unlock();
    }
}

// Load when memory runs out: whichever allocation of a load fails, Load
// returns 8, gives the access lock back and leaves nothing that stops the
// next load.
//
// This executable replaces the global allocation functions, so that a test
// can make the n-th allocation after arming fail, in this code as well as in
// the base library it calls.
#include "StoreFixture.h"

#include "CfgData.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Allocations still allowed before one fails; negative while disarmed.
std::atomic<long> g_nAllowed{-1};

void* Allocate(std::size_t size) {
    long n = g_nAllowed.load();
    while (n >= 0 && !g_nAllowed.compare_exchange_weak(n, n - 1)) {
    }
    if (n == 0) {
        return nullptr; // the armed failure; disarmed from now on
    }
    return std::malloc(size == 0 ? 1 : size);
}
} // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {
class CfgDataMemory : public CStoreFixture {
protected:
    CFP_PARAMS m_params{CFP_FLAG_ENHANCED, nullptr, 0};
};

TEST_F(CfgDataMemory, AFailedAllocationAnywhereInLoadGivesEightAndFreesTheLock) {
    // Keys that make the base library parse and copy real texts.
    SetProfile("Communication", "SMTPUserPassword", "a password longer than a short string");
    SetProfile("Common", "NetAlert", "SMTP:somebody@example.org;NET:SOMEHOST");
    SetUser("Confirm7", 1);

    int nFailures = 0;
    bool bCompleted = false;
    for (long n = 0; n < 5000 && !bCompleted; ++n) {
        CCfgData data(&m_params);
        // A write by another process makes the next read parse the file again.
        SetProfile("Common", "ProxyAddress", n % 2 == 0 ? "proxy-a.example.org" : "proxy-b");
        g_nAllowed = n;
        const DWORD dwResult = data.Load();
        const bool bArmedFailureHappened = g_nAllowed.load() < 0;
        g_nAllowed = -1;
        if (bArmedFailureHappened) {
            ASSERT_EQ(dwResult, 8u) << "allocation " << n;
            ++nFailures;
        } else {
            ASSERT_EQ(dwResult, 0u) << "allocation " << n;
            bCompleted = true;
        }
        // The lock was given back on the way out: it can be taken at once.
        ASSERT_TRUE(data.Lock()) << "allocation " << n;
        data.Unlock();
    }
    EXPECT_TRUE(bCompleted);
    EXPECT_GT(nFailures, 0);

    CCfgData data(&m_params);
    ASSERT_EQ(data.Load(), 0u);
    EXPECT_STREQ(data.m_settings.szNetAlert, "SMTP:somebody@example.org;NET:SOMEHOST");
    EXPECT_EQ(data.m_settings.dwConfirm & (1u << 7), 0u);
}
} // namespace

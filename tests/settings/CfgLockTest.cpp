// The access lock between real processes: a second process of the product
// (the lock holder) shares the named semaphore with this one.
#include "StoreFixture.h"

#include "CfgData.h"
#include "CfgLock.h"

#include <HolderProcess.h>

#include <chrono>
#include <memory>

namespace {
using Clock = std::chrono::steady_clock;

// The lock holder program (LockHolder.cpp).
const std::string kLockHolder = CFGP_BIN_DIR "/cfgp_settings_lock_holder";

class CfgLockProcesses : public CStoreFixture {
protected:
    CFP_PARAMS m_params{CFP_FLAG_ENHANCED, nullptr, 0};
};

TEST_F(CfgLockProcesses, LoadAndSaveGiveUpAfterASecondWhileAnotherProcessHoldsTheLock) {
    CHolderProcess holder(kLockHolder);
    ASSERT_EQ(holder.Greeting(), "ready");
    ASSERT_EQ(holder.Send("lock"), "1");

    CCfgData data(&m_params);
    const auto start = Clock::now();
    EXPECT_EQ(data.Load(), CFP_E_LOCKED);
    const auto waited = Clock::now() - start;
    // The wait is the lock's time-out, not an endless one.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::seconds(10));
    // Nothing was read.
    EXPECT_EQ(data.m_settings.dwFlags1, 0u);
    EXPECT_EQ(data.m_settings.dwConfirm, 0u);

    EXPECT_EQ(data.Save(), CFP_E_LOCKED);
    EXPECT_EQ(Profile("Languages", "Engine"), std::nullopt);
    EXPECT_EQ(User("ScrollResults"), std::nullopt);

    ASSERT_EQ(holder.Send("unlock"), "ok");
    EXPECT_EQ(data.Load(), 0u);
}

TEST_F(CfgLockProcesses, ASecondObjectOpensTheSemaphoreTheFirstProcessCreated) {
    CHolderProcess holder(kLockHolder);
    ASSERT_EQ(holder.Greeting(), "ready");
    ASSERT_EQ(holder.Send("lock"), "1");

    // Had this object made a semaphore of its own, its count would be free.
    CCfgData data(&m_params);
    ASSERT_NE(data.m_hAccess, nullptr);
    EXPECT_FALSE(data.Lock());
    ASSERT_EQ(holder.Send("unlock"), "ok");
    EXPECT_TRUE(data.Lock());
    EXPECT_EQ(holder.Send("lock"), "0");
    data.Unlock();
    EXPECT_EQ(holder.Send("lock"), "1");
    EXPECT_EQ(holder.Send("unlock"), "ok");
}

TEST_F(CfgLockProcesses, LockAndReleaseLeaveExactlyOneCount) {
    CCfgData data(&m_params);
    ASSERT_TRUE(data.Lock());
    data.Unlock();
    ASSERT_TRUE(data.Lock());
    data.Unlock();

    // One count, not more: while one process holds it, nobody else gets it.
    CHolderProcess holder(kLockHolder);
    ASSERT_EQ(holder.Greeting(), "ready");
    ASSERT_EQ(holder.Send("lock"), "1");
    EXPECT_FALSE(data.Lock());
    ASSERT_EQ(holder.Send("unlock"), "ok");

    // Load and Save give the lock back when they are done.
    ASSERT_EQ(data.Load(), 0u);
    EXPECT_EQ(holder.Send("lock"), "1");
    EXPECT_EQ(holder.Send("unlock"), "ok");
    ASSERT_EQ(data.Save(), 0u);
    EXPECT_EQ(holder.Send("lock"), "1");
    EXPECT_EQ(holder.Send("unlock"), "ok");
}

TEST_F(CfgLockProcesses, AHolderKilledWithSigkillDoesNotLockTheOthersOut) {
    CCfgData data(&m_params);
    {
        CHolderProcess holder(kLockHolder);
        ASSERT_EQ(holder.Greeting(), "ready");
        ASSERT_EQ(holder.Send("lock"), "1");
        ASSERT_FALSE(data.Lock());
        holder.Kill();
    }
    EXPECT_TRUE(data.Lock());
    data.Unlock();
    EXPECT_EQ(data.Load(), 0u);
}

TEST_F(CfgLockProcesses, ADeadOwnerOfTheInitialisationMutexDoesNotStopConstruction) {
    {
        CHolderProcess holder(kLockHolder);
        ASSERT_EQ(holder.Greeting(), "ready");
        ASSERT_EQ(holder.Send("init"), "1");
        holder.Kill();
    }
    CCfgData data(&m_params);
    ASSERT_NE(data.m_hAccess, nullptr);
    EXPECT_TRUE(data.Lock());
    data.Unlock();
}

TEST_F(CfgLockProcesses, GuardReleasesOnceOnEveryWayOut) {
    CCfgData data(&m_params);
    CHolderProcess holder(kLockHolder);
    ASSERT_EQ(holder.Greeting(), "ready");
    {
        CCfgLock lock(data);
        ASSERT_TRUE(lock.Acquired());
        EXPECT_EQ(holder.Send("lock"), "0");
        lock.Release();
        EXPECT_FALSE(lock.Acquired());
        lock.Release(); // a second release must not add a count
    }
    ASSERT_EQ(holder.Send("lock"), "1");
    {
        CCfgLock lock(data);
        EXPECT_FALSE(lock.Acquired());
    }
    // The failed guard gave nothing back: the holder still has the only count.
    EXPECT_FALSE(data.Lock());
    ASSERT_EQ(holder.Send("unlock"), "ok");
    {
        CCfgLock lock(data);
        EXPECT_TRUE(lock.Acquired());
    }
    EXPECT_EQ(holder.Send("lock"), "1");
    EXPECT_EQ(holder.Send("unlock"), "ok");
}
} // namespace

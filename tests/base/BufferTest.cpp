// basAdjustBuffer when memory is there and when it runs out, and
// basAutoComplete in a process without the dialog framework.
//
// This executable replaces the array allocation functions, so that a test
// can make the next allocation of the base library fail.
#include <base/kivBase.h>
#include <win32/WinError.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {
// How many of the next allocations fail.
std::atomic<int> g_nFailing{0};

void* Allocate(std::size_t size) {
    int n = g_nFailing.load();
    while (n > 0 && !g_nFailing.compare_exchange_weak(n, n - 1)) {
    }
    if (n > 0)
        return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}
} // namespace

void* operator new[](std::size_t size) {
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

TEST(AdjustBuffer, GrowsKeepingTheContents) {
    LPSTR buffer = nullptr;
    DWORD size = 0;
    ASSERT_EQ(basAdjustBuffer(&buffer, &size, 10), 0u);
    ASSERT_NE(buffer, nullptr);
    EXPECT_GE(size, 10u);
    std::strcpy(buffer, "/home/a");
    LPSTR first = buffer;

    // Room enough: nothing changes.
    EXPECT_EQ(basAdjustBuffer(&buffer, &size, 5), 0u);
    EXPECT_EQ(buffer, first);

    // Growing piece by piece keeps what was written, and grows by at least
    // the double, so that it is not copied for every byte.
    DWORD before = size;
    ASSERT_EQ(basAdjustBuffer(&buffer, &size, before + 1), 0u);
    EXPECT_GE(size, 2 * before);
    EXPECT_STREQ(buffer, "/home/a");
    std::string big(5000, 'x');
    ASSERT_EQ(basAdjustBuffer(&buffer, &size, static_cast<DWORD>(big.size() + 3)), 0u);
    EXPECT_GE(size, big.size() + 3);
    EXPECT_STREQ(buffer, "/home/a");

    basFreeBuffer(&buffer, &size);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(size, 0u);
    basFreeBuffer(&buffer, nullptr); // a second release does nothing
}

TEST(AdjustBuffer, FailsWithEightAndLosesNothing) {
    LPSTR buffer = nullptr;
    DWORD size = 0;
    ASSERT_EQ(basAdjustBuffer(&buffer, &size, 16), 0u);
    std::strcpy(buffer, "/kept");
    LPSTR kept = buffer;
    DWORD keptSize = size;

    // Neither the doubled nor the exact size can be had.
    const DWORD needed = keptSize + 4;
    g_nFailing = 2;
    EXPECT_EQ(basAdjustBuffer(&buffer, &size, needed), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(g_nFailing.load(), 0);
    EXPECT_EQ(buffer, kept);
    EXPECT_EQ(size, keptSize);
    EXPECT_STREQ(buffer, "/kept");

    // Only the doubling is too much: the size asked for is enough.
    g_nFailing = 1;
    ASSERT_EQ(basAdjustBuffer(&buffer, &size, needed), 0u);
    EXPECT_EQ(size, needed);
    EXPECT_STREQ(buffer, "/kept");

    // A first buffer that cannot be had leaves nothing behind.
    LPSTR none = nullptr;
    DWORD noSize = 0;
    g_nFailing = 2;
    EXPECT_EQ(basAdjustBuffer(&none, &noSize, 8), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(noSize, 0u);
    g_nFailing = 0;

    basFreeBuffer(&buffer, &size);
    EXPECT_EQ(basAdjustBuffer(nullptr, &size, 1), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(basAdjustBuffer(&buffer, nullptr, 1), ERROR_INVALID_PARAMETER);
}

TEST(AutoComplete, WithoutTheDialogFrameworkNoWindowIsKnown) {
    // This program has no window system: any handle names no window.
    EXPECT_EQ(basAutoComplete(reinterpret_cast<HWND>(0x10000), BAS_AUTOCOMPLETE_FILES), 1400u);
    EXPECT_EQ(basAutoComplete(nullptr, 0x4), ERROR_INVALID_PARAMETER);
}

} // namespace

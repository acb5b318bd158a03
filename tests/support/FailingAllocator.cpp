// Kept apart from the tests, so that the compiler pairs every replaced new
// with its delete without seeing through either.
#include "FailingAllocator.h"

#include <cstdlib>
#include <new>

// Starts negative in every thread, so nothing fails until a test sets it.
thread_local long t_nAllowed = -1;

namespace {

// With 2 set, two calls succeed and count down to 0; the third returns null and restores -1, so
// allocations made while handling the failure work again.
void* Allocate(std::size_t size) {
    if (t_nAllowed == 0) {
        t_nAllowed = -1;
        return nullptr;
    }
    if (t_nAllowed > 0)
        --t_nAllowed;
    // malloc(0) may return null, which would look like a failed allocation.
    return std::malloc(size == 0 ? 1 : size);
}
} // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwarding counts an array as one allocation, and the exception comes from there.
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

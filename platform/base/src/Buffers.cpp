// basAdjustBuffer and basFreeBuffer: a growing byte buffer whose contents
// survive every growth, and survive a failed one unchanged.
#include <base/kivBase.h>
#include <win32/WinError.h>

#include <algorithm>
#include <cstring>
#include <new>

extern "C" DWORD basAdjustBuffer(LPSTR* ppBuffer, DWORD* pdwSize, DWORD dwNeeded) {
    if (ppBuffer == nullptr || pdwSize == nullptr)
        return ERROR_INVALID_PARAMETER;
    DWORD size = *ppBuffer != nullptr ? *pdwSize : 0;
    if (*ppBuffer != nullptr && size >= dwNeeded)
        return 0;
    // Growing by at least half again keeps a buffer grown piece by piece
    // from being copied over and over.
    DWORD doubled = size > 0xFFFFFFFFu / 2 ? 0xFFFFFFFFu : size * 2;
    DWORD grown = std::max({dwNeeded, doubled, static_cast<DWORD>(1)});
    char* block = new (std::nothrow) char[grown];
    if (block == nullptr && grown > dwNeeded && dwNeeded > 0) {
        grown = dwNeeded; // the doubling may be what did not fit
        block = new (std::nothrow) char[grown];
    }
    if (block == nullptr)
        return ERROR_NOT_ENOUGH_MEMORY;
    if (*ppBuffer != nullptr) {
        std::memcpy(block, *ppBuffer, size);
        delete[] * ppBuffer;
    }
    std::memset(block + size, 0, grown - size);
    *ppBuffer = block;
    *pdwSize = grown;
    return 0;
}

extern "C" void basFreeBuffer(LPSTR* ppBuffer, DWORD* pdwSize) {
    if (ppBuffer == nullptr)
        return;
    delete[] * ppBuffer;
    *ppBuffer = nullptr;
    if (pdwSize != nullptr)
        *pdwSize = 0;
}

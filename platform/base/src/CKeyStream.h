// A keyed stream of random numbers (ChaCha20): the same key and nonce give the
// same numbers, and without the key they cannot be told from chance.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kivbase {

class CKeyStream {
public:
    static constexpr std::size_t kKeySize = 32;

    CKeyStream(const std::array<std::uint8_t, kKeySize>& key, std::uint64_t nonce);
    ~CKeyStream();

    CKeyStream(const CKeyStream&) = delete;
    CKeyStream& operator=(const CKeyStream&) = delete;

    std::uint32_t Next();
    // A number in [0, bound), every value equally likely; bound > 0.
    std::uint32_t Below(std::uint32_t bound);

private:
    void Refill();

    std::array<std::uint32_t, 16> m_state{};
    std::array<std::uint32_t, 16> m_block{};
    std::size_t m_used = 16;
};

} // namespace kivbase

/*
 * Makes 32-bit numbers in blocks of 16 words. The constructor lays out the state, Refill mixes a
 * copy of it into m_block and steps the counter, and Next hands out that block until m_used
 * reaches 16. Below draws from Next, so one call moves the stream on by one word or more.
 */
#include "CKeyStream.h"

namespace kivbase {

namespace {

// n must lie in 1 to 31; with 0 the right shift would be by 32, which is undefined here.
std::uint32_t Rotate(std::uint32_t v, int n) {
    return (v << n) | (v >> (32 - n));
}

void QuarterRound(std::array<std::uint32_t, 16>& x, int a, int b, int c, int d) {
    x[a] += x[b];
    x[d] = Rotate(x[d] ^ x[a], 16);
    x[c] += x[d];
    x[b] = Rotate(x[b] ^ x[c], 12);
    x[a] += x[b];
    x[d] = Rotate(x[d] ^ x[a], 8);
    x[c] += x[d];
    x[b] = Rotate(x[b] ^ x[c], 7);
}

std::uint32_t LittleEndian(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

} // namespace

CKeyStream::CKeyStream(const std::array<std::uint8_t, kKeySize>& key, std::uint64_t nonce) {
    // "expand 32-byte k", the key, a block counter and the nonce.
    m_state[0] = 0x61707865u;
    m_state[1] = 0x3320646eu;
    m_state[2] = 0x79622d32u;
    m_state[3] = 0x6b206574u;
    for (int i = 0; i < 8; ++i)
        m_state[4 + i] = LittleEndian(key.data() + 4 * i);
    m_state[12] = 0;
    m_state[13] = 0;
    m_state[14] = static_cast<std::uint32_t>(nonce);
    m_state[15] = static_cast<std::uint32_t>(nonce >> 32);
}

CKeyStream::~CKeyStream() {
    // The state holds the key.
    volatile std::uint32_t* p = m_state.data();
    for (std::size_t i = 0; i < m_state.size(); ++i)
        p[i] = 0;
    volatile std::uint32_t* q = m_block.data();
    for (std::size_t i = 0; i < m_block.size(); ++i)
        q[i] = 0;
}

void CKeyStream::Refill() {
    m_block = m_state;
    for (int round = 0; round < 10; ++round) {
        QuarterRound(m_block, 0, 4, 8, 12);
        QuarterRound(m_block, 1, 5, 9, 13);
        QuarterRound(m_block, 2, 6, 10, 14);
        QuarterRound(m_block, 3, 7, 11, 15);
        QuarterRound(m_block, 0, 5, 10, 15);
        QuarterRound(m_block, 1, 6, 11, 12);
        QuarterRound(m_block, 2, 7, 8, 13);
        QuarterRound(m_block, 3, 4, 9, 14);
    }
    for (std::size_t i = 0; i < 16; ++i)
        m_block[i] += m_state[i];
    // Words 12 and 13 form one 64-bit block counter, so a wrap of the low word carries into the
    // high one. Without this step each block would repeat the last.
    if (++m_state[12] == 0)
        ++m_state[13];
    m_used = 0;
}

std::uint32_t CKeyStream::Next() {
    if (m_used == m_block.size())
        Refill();
    return m_block[m_used++];
}

std::uint32_t CKeyStream::Below(std::uint32_t bound) {
    // Rejecting the top values that would favour the small results.
    const std::uint32_t limit = std::uint32_t(-bound) % bound;
    for (;;) {
        const std::uint32_t v = Next();
        // limit is 2^32 mod bound. For bound 10 it is 6: drawing 0 to 5 again leaves 2^32 - 6
        // values, a multiple of 10.
        if (v >= limit)
            return v % bound;
    }
}

} // namespace kivbase

#pragma once
// Counts kept one per byte, read eight to a word: which of them reach a bound or equal a
// number, as one bit per count and without a branch per count. The hand analysis and the
// rules' counting sort ask this of every hand they look at.

#include <cstdint>
#include <cstring>

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the counts are read as little-endian words"
#endif

namespace count_lanes {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kTops = kOnes << 7;

// The top bit of each byte of a word, gathered into the byte's place in the low eight bits.
inline uint32_t gatherTops(uint64_t tops) {
    return static_cast<uint32_t>(((tops >> 7) * 0x0102040810204080ull) >> 56);
}

}  // namespace count_lanes

// Bit i for each of the sixteen counts at `counts` (each 0..127) that is at least `least`
// (1..127): a count c >= t sets the top bit of c + 128 - t, and no byte carries into the next.
inline uint32_t CountsAtLeast(const void* counts, int least) {
    using namespace count_lanes;
    const uint64_t add = kTops - kOnes * static_cast<uint64_t>(least);
    uint32_t bits = 0;
    for (int half = 0; half < 2; ++half) {
        uint64_t w;
        std::memcpy(&w, static_cast<const unsigned char*>(counts) + 8 * half, 8);
        bits |= gatherTops((w + add) & kTops) << (8 * half);
    }
    return bits;
}

// Bit i for each of the first n (at most 24) counts at `counts` equal to k (1..127): a count
// equal to k is a zero byte of the word xor k.
inline uint32_t CountsEqual(const void* counts, int n, int k) {
    using namespace count_lanes;
    constexpr uint64_t kLow7 = ~kTops;
    uint64_t w[3] = {0, 0, 0};
    std::memcpy(w, counts, static_cast<size_t>(n < 24 ? n : 24));
    uint32_t bits = 0;
    for (int j = 0; j < 3; ++j) {
        const uint64_t x = w[j] ^ (kOnes * static_cast<uint64_t>(k));
        bits |= gatherTops(~(((x & kLow7) + kLow7) | x) & kTops) << (8 * j);
    }
    // The bytes past n read as zero: they never equal k, but keep them out all the same.
    return n >= 32 ? bits : bits & ((uint32_t{1} << n) - 1);
}

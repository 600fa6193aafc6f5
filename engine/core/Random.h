// Seedable pseudo-random numbers that repeat the same way on every machine and library.
#pragma once

#include <bit>
#include <cstdint>

namespace engine {

// xoshiro128** with our own range mapping (no std distributions, whose output differs
// between standard libraries), so a seeded run repeats anywhere.
class RandomSource {
public:
    RandomSource();  // seeded from the clock
    explicit RandomSource(uint32_t seed) { InitState(seed); }

    void InitState(uint32_t seed);
    uint32_t NextUInt();
    // Uniform in [0, bound); bound 0 gives 0. Unbiased (Lemire's multiply-and-reject).
    uint32_t NextBelow(uint32_t bound);

    // [minInclusive, maxExclusive); Range(a, a) == a; when max < min the result is in (max, min].
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // Between the two bounds, both included.
    float Range(float minInclusive, float maxInclusive);
    // [0, 1], both ends included.
    float value();

private:
    uint32_t m_s[4];
};

// Inline: route searches and shuffles draw one number per step.
inline uint32_t RandomSource::NextUInt() {
    const uint32_t result = std::rotl(m_s[1] * 5, 7) * 9;
    const uint32_t t = m_s[1] << 9;
    m_s[2] ^= m_s[0];
    m_s[3] ^= m_s[1];
    m_s[1] ^= m_s[2];
    m_s[0] ^= m_s[3];
    m_s[2] ^= t;
    m_s[3] = std::rotl(m_s[3], 11);
    return result;
}

inline uint32_t RandomSource::NextBelow(uint32_t bound) {
    if (bound == 0) return 0;
    uint64_t m = static_cast<uint64_t>(NextUInt()) * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        // Values below this threshold would make some results more likely; the chance of
        // a retry is below bound / 2^32, so the loop ends quickly.
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

// The game's shared stream. Seeded from the time at start-up unless InitState is called.
// Calls are serialised, so a stray call from another thread is safe (but not repeatable).
class Random {
public:
    static void InitState(uint32_t seed);
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();
};

}  // namespace engine

// Seedable pseudo-random numbers that repeat the same way on every machine and library.
#pragma once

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

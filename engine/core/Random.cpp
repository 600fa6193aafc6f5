// xoshiro128** generator, its seeding and the integer and float range mappings.
#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>
#include <mutex>

namespace engine {
namespace {

// SplitMix32-style mixer: spreads a small seed over the whole state.
uint32_t Mix(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

uint32_t ClockSeed() {
    const auto t = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    const auto mixed = static_cast<uint64_t>(t) ^ (static_cast<uint64_t>(wall) << 1);
    return static_cast<uint32_t>(mixed ^ (mixed >> 32));
}

struct Shared {
    std::mutex mutex;
    RandomSource source;
};

Shared& Global() {
    static Shared shared;
    return shared;
}

}  // namespace

RandomSource::RandomSource() { InitState(ClockSeed()); }

void RandomSource::InitState(uint32_t seed) {
    uint32_t x = seed;
    for (uint32_t& s : m_s) s = Mix(x);
    // The all-zero state would only ever produce zeros.
    if ((m_s[0] | m_s[1] | m_s[2] | m_s[3]) == 0) m_s[0] = 1;
}

int32_t RandomSource::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (minInclusive == maxExclusive) return minInclusive;
    // Work in 64 bits: the span of the full int32 range does not fit in an int32.
    const int64_t lo = minInclusive, hi = maxExclusive;
    if (hi > lo) return static_cast<int32_t>(lo + NextBelow(static_cast<uint32_t>(hi - lo)));
    return static_cast<int32_t>(lo - NextBelow(static_cast<uint32_t>(lo - hi)));
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
    // In double so that the difference of two large floats cannot overflow.
    const double t = value();
    const double r = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t;
    const auto [lo, hi] = std::minmax(minInclusive, maxInclusive);
    return std::clamp(static_cast<float>(r), lo, hi);
}

float RandomSource::value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

void Random::InitState(uint32_t seed) {
    std::lock_guard lock(Global().mutex);
    Global().source.InitState(seed);
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    std::lock_guard lock(Global().mutex);
    return Global().source.Range(minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
    std::lock_guard lock(Global().mutex);
    return Global().source.Range(minInclusive, maxInclusive);
}

float Random::value() {
    std::lock_guard lock(Global().mutex);
    return Global().source.value();
}

}  // namespace engine

// The seeded generator: a pinned sequence, range bounds in every direction, no bias.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

TEST(Random, SeedGivesAPinnedSequence) {
    // Pinned: saved games and replays depend on these never changing.
    RandomSource raw(12345);
    // The raw words are pinned apart from the ranges below, so a failure tells whether the
    // generator or the mapping onto a range has changed.
    const std::array<uint32_t, 4> words = {0x1eea3cc1u, 0x1a40a62eu, 0xfc4cd240u, 0xdffc5b56u};
    for (const uint32_t w : words) EXPECT_EQ(raw.NextUInt(), w);

    RandomSource a(12345);
    // A fresh source starts again at the first word. 0x1eea3cc1 is about 0.1208 of 2^32, which
    // scaled to 100 gives 12; the next three words give 10, 98 and 87 in the same way.
    const std::array<int32_t, 8> percent = {12, 10, 98, 87, 91, 31, 88, 48};
    for (const int32_t v : percent) EXPECT_EQ(a.Range(0, 100), v);

    Random::InitState(2024);
    const std::array<int32_t, 8> dice = {4, 5, 2, 4, 4, 5, 1, 4};
    for (const int32_t v : dice) EXPECT_EQ(Random::Range(1, 7), v);

    // The shared stream and a private source with the same seed agree.
    Random::InitState(7);
    RandomSource b(7);
    // Exact equality is intended: both streams must take the same steps and convert them
    // identically.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Random::value(), b.value());
}

TEST(Random, IntegerRangeBounds) {
    RandomSource r(99);
    const struct {
        int32_t min, max;
        // 64 bits wide, because hi - lo below reaches 2^32 - 2 for the full range and would
        // overflow an int32_t.
        int64_t lo, hi;  // expected closed interval
    } cases[] = {
        {5, 5, 5, 5},
        {0, 1, 0, 0},
        {-3, 4, -3, 3},
        {5, -5, -4, 5},  // reversed: (max, min]
        {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX - 1},
        {INT32_MAX, INT32_MIN, int64_t{INT32_MIN} + 1, INT32_MAX},
        {INT32_MIN, INT32_MIN + 1, INT32_MIN, INT32_MIN},
        {INT32_MAX - 1, INT32_MAX, INT32_MAX - 1, INT32_MAX - 1},
    };
    for (const auto& c : cases) {
        int32_t seenLo = INT32_MAX, seenHi = INT32_MIN;
        for (int i = 0; i < 2000; ++i) {
            const int32_t v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.lo) << c.min << ".." << c.max;
            ASSERT_LE(v, c.hi) << c.min << ".." << c.max;
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // At most ten values are possible here, so 2000 draws practically cannot miss an end.
        if (c.hi - c.lo < 10) {  // small ranges reach both ends
            EXPECT_EQ(seenLo, c.lo) << c.min << ".." << c.max;
            EXPECT_EQ(seenHi, c.hi) << c.min << ".." << c.max;
        }
    }
}

TEST(Random, SmallRangesAreUniform) {
    RandomSource r(1);
    std::array<int, 3> counts{};
    for (int i = 0; i < 30000; ++i) ++counts[static_cast<size_t>(r.Range(0, 3))];
    // The standard deviation of each count is about 82, so 500 is some six of them, and the fixed
    // seed makes the outcome repeatable.
    for (const int n : counts) EXPECT_NEAR(n, 10000, 500);
}

TEST(Random, WorstCaseRejectionStillFinishes) {
    // Just above 2^31 nearly half of all raw words fall in the rejected zone.
    RandomSource r(5);
    const uint32_t bound = 0x80000001u;
    uint32_t top = 0;
    for (int i = 0; i < 20000; ++i) {
        const uint32_t v = r.NextBelow(bound);
        ASSERT_LT(v, bound);
        top = std::max(top, v);
    }
    // Shows that the upper end is reached: roughly 1 in 128 values lies above this mark, or about
    // 156 of the 20000 draws.
    EXPECT_GT(top, 0x7F000000u);
    // There is no value below 0, so a bound of 0 has to be handled apart and yields 0.
    EXPECT_EQ(r.NextBelow(0), 0u);
    EXPECT_EQ(r.NextBelow(1), 0u);
}

TEST(Random, FloatRangesStayInside) {
    RandomSource r(3);
    for (int i = 0; i < 5000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // The width of this range is twice FLT_MAX, which overflows a float to infinity, so
        // computing max - min in float would break the bounds.
        const float wide = r.Range(-FLT_MAX, FLT_MAX);
        ASSERT_GE(wide, -FLT_MAX);
        ASSERT_LE(wide, FLT_MAX);
        const float reversed = r.Range(2.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 2.0f);
    }
    EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, UnseededSourcesDiffer) {
    RandomSource a, b;
    std::vector<uint32_t> x, y;
    for (int i = 0; i < 4; ++i) {
        x.push_back(a.NextUInt());
        y.push_back(b.NextUInt());
    }
    // Comparing four words, not one, makes a chance match between differently seeded sources
    // negligible.
    EXPECT_NE(x, y);
}

}  // namespace
}  // namespace engine

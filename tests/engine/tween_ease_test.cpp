// Easing curves: pinned ends and known points of each family.
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using engine::Ease;
using engine::EaseValue;

namespace {

// Checks EaseValue in three ways: exact ends and clamping for each curve in kAll, chosen points
// against a table, and the symmetry between In and Out curves. kAll is written out by hand, so a
// new curve gets its end checks only once it is added here.
constexpr Ease kAll[] = {
    Ease::Linear,    Ease::InSine,     Ease::OutSine,      Ease::InOutSine, Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,     Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InBack,    Ease::OutBack,      Ease::InOutBack, Ease::InElastic,  Ease::OutElastic,
    Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,   Ease::InOutBounce,
};

// The comparison has no tolerance, since a curve that ends near 1 would leave a value just short
// of its target. Times outside 0 to 1 give the nearer end, even for Back and Elastic, which leave
// that range in between.
TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOneExactlyAndClampsOutside) {
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
    }
}

// The expected values follow from the curve shapes. InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125,
// and at 0.75 it is 1 - 0.125 = 0.875. Results below 0 or above 1 are right for Back and Elastic
// and must not be clamped.
TEST(TweenEase, KnownPoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.75f, 0.96875f},
        {Ease::InBack, 0.5f, -0.0876975f},  // dips below the start first
        {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots the end
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        // The trace adds the curve's enum number to a failure, which would otherwise show only the
        // values.
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

// Tests in(t) = 1 - out(1 - t). For InQuad at 0.1 that is 0.01 = 1 - 0.99. The InOut curves are
// not paired here; KnownPoints covers them.
TEST(TweenEase, InAndOutMirrorEachOther) {
    const std::pair<Ease, Ease> pairs[] = {{Ease::InSine, Ease::OutSine},     {Ease::InQuad, Ease::OutQuad},
                                           {Ease::InCubic, Ease::OutCubic},   {Ease::InQuart, Ease::OutQuart},
                                           {Ease::InBack, Ease::OutBack},     {Ease::InElastic, Ease::OutElastic},
                                           {Ease::InBounce, Ease::OutBounce}};
    for (auto [in, out] : pairs)
        for (float t : {0.1f, 0.37f, 0.5f, 0.8f}) EXPECT_NEAR(EaseValue(in, t), 1 - EaseValue(out, 1 - t), 1e-5f);
}

}  // namespace

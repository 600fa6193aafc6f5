// Easing curves for tweens: the usual in/out families, mapping 0..1 time to 0..1 progress.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Progress at time t (clamped to [0,1]); exactly 0 at 0 and exactly 1 at 1. Back and elastic
// curves leave [0,1] in between.
float EaseValue(Ease ease, float t);
// The same in double precision; sequences ease their whole timeline with it so that entry
// boundaries stay exact.
double EaseValueD(Ease ease, double t);

}  // namespace engine

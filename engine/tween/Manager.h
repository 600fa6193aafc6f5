// The tween manager: advances every live tween once a frame and kills them by target or all at once.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

namespace tween {

// Kills the tweens bound to `target` that play on their own (a tween inside a sequence goes with
// its sequence). Returns how many it killed.
int Kill(const Object* target, bool complete = false);
int KillById(uint64_t targetId, bool complete = false);
template <class T>
int Kill(const Ref<T>& target, bool complete = false) {
    return KillById(target.id(), complete);
}
// Kills every tween; returns how many were alive.
int KillAll(bool complete = false);
// Live tweens playing on their own (children of sequences are counted by their sequence).
int ActiveCount();
// Whether a live tween playing on its own is bound to `target`.
bool IsTweening(const Object* target);

// Advances every tween by one frame: scaled tweens by `scaledDelta`, unscaled ones by
// `unscaledDelta`. The frame loop calls it in its tween phase with the frame's times; tests and
// benchmarks may call it directly. A tween made during a frame first moves in the next one.
void Update(double scaledDelta, double unscaledDelta);

// The ease new tweens start with (sequences start linear). Back to OutQuad on Player::Reset.
void SetDefaultEase(Ease ease);
Ease DefaultEase();

}  // namespace tween

namespace detail {
// The manager's side of a tween; used by the factories.
struct TweenRegistry {
    static void Add(const TweenPtr& tween);
    static void Update(double scaledDelta, double unscaledDelta);
    static int KillMatching(uint64_t targetId, bool complete);
    static int KillAll(bool complete);
    static int ActiveCount();
    static bool IsTweening(uint64_t targetId);
    static void Reset();
};
}  // namespace detail

}  // namespace engine

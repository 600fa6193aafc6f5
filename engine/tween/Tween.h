// Tweening, all in one include: the factories for moves, rotations, scales, punches, values,
// custom fades, delayed calls and sequences, plus the tween, sequence and manager types.
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Manager.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Transform;
class RectTransform;

// Every factory hands the new tween to the manager and returns it; it starts moving in the next
// frame. Tweens on a transform are bound to it (they die silently with it and tween::Kill(t)
// finds them). Given a null transform, a factory logs a warning and returns a dead tween, so a
// chain of setters on it stays harmless.
namespace tween {

// Position: world (Move), local (MoveLocal), one axis of either.
TweenPtr Move(Transform* t, Vec3 end, double duration);
TweenPtr MoveLocal(Transform* t, Vec3 end, double duration);
TweenPtr MoveX(Transform* t, float end, double duration);
TweenPtr MoveY(Transform* t, float end, double duration);
TweenPtr LocalMoveX(Transform* t, float end, double duration);
TweenPtr LocalMoveY(Transform* t, float end, double duration);
// The anchored position of a UI rectangle.
TweenPtr AnchorPos(RectTransform* t, Vec2 end, double duration);
TweenPtr AnchorPosX(RectTransform* t, float end, double duration);
TweenPtr AnchorPosY(RectTransform* t, float end, double duration);
// Rotation in degrees about the screen axis, straight from start to end (no wrapping, so
// 0 -> 720 turns twice).
TweenPtr Rotate(Transform* t, float endDegrees, double duration);
TweenPtr LocalRotate(Transform* t, float endDegrees, double duration);
// Local scale.
TweenPtr Scale(Transform* t, Vec3 end, double duration);
TweenPtr Scale(Transform* t, float end, double duration);
// Shakes the local scale towards start + punch and back `vibrato` times, dying away, and ends on
// the start scale exactly. Elasticity (0..1) is how far it swings past the start the other way.
// Linear by default: the punch has its own shape.
TweenPtr PunchScale(Transform* t, Vec3 punch, double duration, int vibrato = 10, float elasticity = 1);

// Any value through a getter (read when the tween starts) and a setter.
TweenPtr To(std::function<float()> get, std::function<void(float)> set, float end, double duration);
TweenPtr To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, double duration);
TweenPtr To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, double duration);
TweenPtr To(std::function<Color()> get, std::function<void(Color)> set, Color end, double duration);
// Integers are interpolated in between and rounded to the nearest.
TweenPtr To(std::function<int32_t()> get, std::function<void(int32_t)> set, int32_t end, double duration);

// Lambdas pick the overload by what the getter returns, so `To([&] { return n; }, ..., 5, 1)`
// with an int getter and `To([&] { return x; }, ..., 5, 1)` with a float one both do the right thing.
template <class Get, class Set, class End>
    requires std::is_invocable_v<Get&>
TweenPtr To(Get get, Set set, End end, double duration) {
    using V = std::remove_cvref_t<std::invoke_result_t<Get&>>;
    if constexpr (std::is_integral_v<V>) {
        return To(std::function<int32_t()>(std::move(get)), std::function<void(int32_t)>(std::move(set)),
                  static_cast<int32_t>(end), duration);
    } else if constexpr (std::is_floating_point_v<V>) {
        return To(std::function<float()>(std::move(get)), std::function<void(float)>(std::move(set)),
                  static_cast<float>(end), duration);
    } else {
        static_assert(std::is_same_v<V, Vec2> || std::is_same_v<V, Vec3> || std::is_same_v<V, Color>,
                      "tween::To animates float, int32_t, Vec2, Vec3 or Color");
        return To(std::function<V()>(std::move(get)), std::function<void(V)>(std::move(set)), V(end), duration);
    }
}

// A float from `from` to `to`, handed to `onValue` every frame. Relative: to = from + to.
TweenPtr Value(float from, float to, double duration, std::function<void(float)> onValue);

// Calls `fn` once after `delay` seconds. Unscaled by default, so it also fires while the game is
// paused through the time scale; SetUnscaled(false) on the result (before the next frame) makes it
// follow game time.
TweenPtr DelayedCall(double delay, std::function<void()> fn, bool unscaled = true);

// Anything else: `apply` gets the eased progress (0..1, past the ends for back and elastic eases)
// every frame. Bound to `target` when one is given. Used for fades of images, texts and groups.
TweenPtr Custom(Ref<Object> target, std::function<void(float eased01)> apply, double duration);

// An empty sequence; see Sequence.h.
SequencePtr Sequence();

}  // namespace tween
}  // namespace engine

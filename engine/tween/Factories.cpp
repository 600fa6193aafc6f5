// The kinds of tweens (values through getters and setters, punches, custom, calls) and their factories.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {

// Builds the kinds of tweens and hands them to the registry that advances them. Most factories
// wrap a getter, a setter and an end value in a ValueTween; the others make a punch, a custom or a
// call tween. Register binds the target, if there is one, and adds the tween to the live list. The
// start value is read in Startup, not when the factory runs, and Render writes the value for a
// given loop and time. Transform tweens hold a Ref and look the object up at each use, skipping
// the write when it yields null.
constexpr double kPi = 3.14159265358979323846;

// --- value arithmetic: lerp exact at both ends, and the step an incremental loop adds ---------

float Lerp(float a, float b, double e) {
    // The pins matter because a + (b - a) can miss b in float: from 1e8 to 1 the difference rounds
    // to -1e8 and the sum is 0. Other values of e may lie outside 0..1 with back and elastic
    // eases, and then the result overshoots.
    if (e == 1) return b;
    if (e == 0) return a;
    return a + (b - a) * static_cast<float>(e);
}
Vec2 Lerp(Vec2 a, Vec2 b, double e) { return {Lerp(a.x, b.x, e), Lerp(a.y, b.y, e)}; }
Vec3 Lerp(Vec3 a, Vec3 b, double e) { return {Lerp(a.x, b.x, e), Lerp(a.y, b.y, e), Lerp(a.z, b.z, e)}; }
Color Lerp(Color a, Color b, double e) {
    return {Lerp(a.r, b.r, e), Lerp(a.g, b.g, e), Lerp(a.b, b.b, e), Lerp(a.a, b.a, e)};
}

// Rounds to nearest, halves away from zero, and saturates at the int32 limits. NaN has to be
// caught first because clamp would let it through to the cast, which is undefined for it.
int32_t ToInt(double v) {
    if (!(v == v)) return 0;  // NaN
    v = std::clamp(std::round(v), static_cast<double>(std::numeric_limits<int32_t>::min()),
                   static_cast<double>(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(v);
}
int32_t Lerp(int32_t a, int32_t b, double e) {
    if (e == 1) return b;
    if (e == 0) return a;
    // The difference is taken in double because it can exceed int32: from -2000000000 to
    // 2000000000 it is 4000000000.
    return ToInt(a + (static_cast<double>(b) - a) * e);
}

float Add(float a, float b) { return a + b; }
Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
// Alpha is added like the other channels, so a relative colour meant to keep the alpha needs 0
// there.
Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
// Saturates instead of wrapping: 2147483647 + 1 stays 2147483647.
int32_t Add(int32_t a, int32_t b) { return ToInt(static_cast<double>(a) + b); }

// start + (end - start) * k, the start of incremental loop k.
float Step(float s, float e, double k) { return s + (e - s) * static_cast<float>(k); }
Vec2 Step(Vec2 s, Vec2 e, double k) { return {Step(s.x, e.x, k), Step(s.y, e.y, k)}; }
Vec3 Step(Vec3 s, Vec3 e, double k) { return {Step(s.x, e.x, k), Step(s.y, e.y, k), Step(s.z, e.z, k)}; }
Color Step(Color s, Color e, double k) { return {Step(s.r, e.r, k), Step(s.g, e.g, k), Step(s.b, e.b, k), Step(s.a, e.a, k)}; }
// With s = 10, e = 15 and k = 2 the loop starts at 20.
int32_t Step(int32_t s, int32_t e, double k) { return ToInt(s + (static_cast<double>(e) - s) * k); }

// --- the kinds of tweens ----------------------------------------------------------------------

template <class T>
class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> get, std::function<void(T)> set, T end, double duration)
        : Tween(duration), m_get(std::move(get)), m_set(std::move(set)), m_value(end) {}

protected:
    void Startup() override {
        // Without a getter the start is the given value itself, so an absolute tween holds still.
        m_start = m_get ? m_get() : m_value;
        m_end = m_relative ? Add(m_start, m_value) : m_value;
    }
    void Render(int64_t loop, double, double t01, bool, bool) override {
        if (!m_set) return;
        T a = m_start, b = m_end;
        if (GetLoopType() == LoopType::Incremental && loop > 0) {
            // Loop bounds are computed from the original start and not accumulated, so a jump to
            // any loop gives the right range. From 0 to 10, loop 2 runs 20 to 30 and shows 25 at
            // half progress.
            a = Step(m_start, m_end, static_cast<double>(loop));
            b = Step(m_start, m_end, static_cast<double>(loop) + 1);
        }
        m_set(Lerp(a, b, EasedAt(loop, t01)));
    }

private:
    std::function<T()> m_get;
    std::function<void(T)> m_set;
    // The absolute end, or the offset from the start if the tween is relative; Startup resolves
    // which, so the relative flag has to be set before then.
    T m_value;
    T m_start{}, m_end{};
};

class PunchTween final : public Tween {
public:
    // At least one half-wave is forced, because zero would make the sine flat and the punch
    // invisible. Elasticity is held to 0..1 so the swing back is not amplified.
    PunchTween(Transform* t, Vec3 punch, double duration, int vibrato, float elasticity)
        : Tween(duration), m_transform(t), m_punch(punch), m_vibrato(std::max(1, vibrato)),
          m_elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {
        // Keeps the half-waves evenly spaced; a curved ease would crowd them toward one end.
        m_ease = Ease::Linear;
    }

protected:
    void Startup() override {
        if (Transform* t = m_transform.get()) m_start = t->localScale();
    }
    void Render(int64_t loop, double, double t01, bool, bool) override {
        Transform* t = m_transform.get();
        if (!t) return;
        // An ease that overshoots would otherwise push the envelope 1 - e below zero or above one.
        const double e = std::clamp(EasedAt(loop, t01), 0.0, 1.0);
        // Both ends write the captured scale itself, so the punch leaves no trace in it.
        if (e == 0 || e == 1) {
            t->SetLocalScale(m_start);
            return;
        }
        // A sine of `vibrato` half-waves under a linearly dying envelope.
        double wave = std::sin(kPi * m_vibrato * e);
        // Elasticity scales only the swing to the opposite side: 0 removes it, 1 keeps it whole.
        // With vibrato 2, elasticity 0.5 and e = 0.75 the sine is -1, wave becomes -0.5, and the
        // envelope leaves -0.125 of the punch.
        if (wave < 0) wave *= m_elasticity;
        t->SetLocalScale(m_start + m_punch * static_cast<float>((1 - e) * wave));
    }

private:
    Ref<Transform> m_transform;
    Vec3 m_punch;
    int m_vibrato;
    float m_elasticity;
    // The resting scale; it stays at one if the transform is already gone at Startup.
    Vec3 m_start{1, 1, 1};
};

// Passes eased progress straight to the function without clamping, so back and elastic eases can
// hand it values outside 0..1. An empty function is skipped, which Missing relies on.
class CustomTween final : public Tween {
public:
    CustomTween(std::function<void(float)> apply, double duration) : Tween(duration), m_apply(std::move(apply)) {}

protected:
    void Render(int64_t loop, double, double t01, bool, bool) override {
        if (m_apply) m_apply(static_cast<float>(EasedAt(loop, t01)));
    }

private:
    std::function<void(float)> m_apply;
};

// Has no duration and nothing to show: Render is empty, so drawing a position does not make the
// call, and only OnReachedEnd fires it.
class CallTween final : public Tween {
public:
    explicit CallTween(std::function<void()> fn) : Tween(0), m_call(std::move(fn)) {}

protected:
    void Render(int64_t, double, double, bool, bool) override {}
    void OnReachedEnd() override { Fire(m_call); }

private:
    std::function<void()> m_call;
};

// A target with id 0 is left unbound, so killing by target cannot find the tween. Adding also
// stamps the current frame, which is why a tween made inside a frame first moves in the next one.
TweenPtr Register(TweenPtr t, Ref<Object> target = {}) {
    if (target.id() != 0) t->SetTarget(target);
    detail::TweenRegistry::Add(t);
    return t;
}

// Callers name T explicitly, because it cannot be deduced from a lambda passed as std::function.
template <class T>
TweenPtr MakeValue(Ref<Object> target, std::function<T()> get, std::function<void(T)> set, T end, double duration) {
    return Register(std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end, duration), target);
}

// A tween on a missing transform: already dead, so it never runs and its callbacks never fire.
TweenPtr Missing(const char* what) {
    Log::Warning(std::string("tween: ") + what + " on a missing transform");
    // Not registered, so the manager does not see it, yet callers get a non-null pointer they can
    // keep configuring.
    auto t = std::make_shared<CustomTween>(nullptr, 0);
    t->Kill();
    return t;
}

// The lambdas capture a Ref, not the raw pointer, because the transform may go away while the
// tween is alive; then the getter yields a default value and the setter does nothing. The tween's
// target is the transform itself, so a kill by target has to name that object.
template <class T, class Get, class Set>
TweenPtr OnTransform(const char* what, Transform* tr, Get get, Set set, T end, double duration) {
    if (!tr) return Missing(what);
    Ref<Transform> r(tr);
    return MakeValue<T>(
        Ref<Object>(tr), [r, get] { Transform* p = r.get(); return p ? get(*p) : T{}; },
        [r, set](T v) {
            if (Transform* p = r.get()) set(*p, v);
        },
        end, duration);
}

// The same scheme as OnTransform, with a Ref of the derived type so the lambdas can reach the
// anchored position.
template <class T, class Get, class Set>
TweenPtr OnRect(const char* what, RectTransform* tr, Get get, Set set, T end, double duration) {
    if (!tr) return Missing(what);
    Ref<RectTransform> r(tr);
    return MakeValue<T>(
        Ref<Object>(tr), [r, get] { RectTransform* p = r.get(); return p ? get(*p) : T{}; },
        [r, set](T v) {
            if (RectTransform* p = r.get()) set(*p, v);
        },
        end, duration);
}

}  // namespace

namespace tween {

TweenPtr Move(Transform* t, Vec3 end, double duration) {
    return OnTransform<Vec3>(
        "Move", t, [](Transform& p) { return p.position(); }, [](Transform& p, Vec3 v) { p.SetPosition(v); },
        end, duration);
}

TweenPtr MoveLocal(Transform* t, Vec3 end, double duration) {
    return OnTransform<Vec3>(
        "MoveLocal", t, [](Transform& p) { return p.localPosition(); },
        [](Transform& p, Vec3 v) { p.SetLocalPosition(v); }, end, duration);
}

TweenPtr MoveX(Transform* t, float end, double duration) {
    return OnTransform<float>(
        "MoveX", t, [](Transform& p) { return p.position().x; },
        [](Transform& p, float v) {
            // The position is read again at each write and only x is replaced, so a MoveX and a
            // MoveY can run on one transform together. Moving the whole vector would overwrite the
            // other axis.
            Vec3 q = p.position();
            q.x = v;
            p.SetPosition(q);
        },
        end, duration);
}

TweenPtr MoveY(Transform* t, float end, double duration) {
    return OnTransform<float>(
        "MoveY", t, [](Transform& p) { return p.position().y; },
        [](Transform& p, float v) {
            Vec3 q = p.position();
            q.y = v;
            p.SetPosition(q);
        },
        end, duration);
}

TweenPtr LocalMoveX(Transform* t, float end, double duration) {
    return OnTransform<float>(
        "LocalMoveX", t, [](Transform& p) { return p.localPosition().x; },
        [](Transform& p, float v) {
            // Reads and writes stay in local coordinates; mixing in the world position would make
            // the object jump under a displaced parent.
            Vec3 q = p.localPosition();
            q.x = v;
            p.SetLocalPosition(q);
        },
        end, duration);
}

TweenPtr LocalMoveY(Transform* t, float end, double duration) {
    return OnTransform<float>(
        "LocalMoveY", t, [](Transform& p) { return p.localPosition().y; },
        [](Transform& p, float v) {
            Vec3 q = p.localPosition();
            q.y = v;
            p.SetLocalPosition(q);
        },
        end, duration);
}

TweenPtr AnchorPos(RectTransform* t, Vec2 end, double duration) {
    return OnRect<Vec2>(
        "AnchorPos", t, [](RectTransform& p) { return p.anchoredPosition(); },
        [](RectTransform& p, Vec2 v) { p.SetAnchoredPosition(v); }, end, duration);
}

TweenPtr AnchorPosX(RectTransform* t, float end, double duration) {
    // y is taken fresh at each write, which leaves AnchorPosY free to animate it at the same time.
    return OnRect<float>(
        "AnchorPosX", t, [](RectTransform& p) { return p.anchoredPosition().x; },
        [](RectTransform& p, float v) { p.SetAnchoredPosition({v, p.anchoredPosition().y}); }, end, duration);
}

TweenPtr AnchorPosY(RectTransform* t, float end, double duration) {
    return OnRect<float>(
        "AnchorPosY", t, [](RectTransform& p) { return p.anchoredPosition().y; },
        [](RectTransform& p, float v) { p.SetAnchoredPosition({p.anchoredPosition().x, v}); }, end, duration);
}

// The angle is interpolated as a plain number, with no search for the shorter way round: from 350
// to 10 it passes 180 at half progress and does not cross 360.
TweenPtr Rotate(Transform* t, float endDegrees, double duration) {
    return OnTransform<float>(
        "Rotate", t, [](Transform& p) { return p.rotation(); }, [](Transform& p, float v) { p.SetRotation(v); },
        endDegrees, duration);
}

TweenPtr LocalRotate(Transform* t, float endDegrees, double duration) {
    return OnTransform<float>(
        "LocalRotate", t, [](Transform& p) { return p.localRotation(); },
        [](Transform& p, float v) { p.SetLocalRotation(v); }, endDegrees, duration);
}

TweenPtr Scale(Transform* t, Vec3 end, double duration) {
    return OnTransform<Vec3>(
        "Scale", t, [](Transform& p) { return p.localScale(); }, [](Transform& p, Vec3 v) { p.SetLocalScale(v); },
        end, duration);
}

// The z scale is driven to the same end as x and y.
TweenPtr Scale(Transform* t, float end, double duration) { return Scale(t, Vec3{end, end, end}, duration); }

// The resting scale is read at Startup, so a punch started while another is mid-swing takes that
// momentary scale as the one to return to.
TweenPtr PunchScale(Transform* t, Vec3 punch, double duration, int vibrato, float elasticity) {
    if (!t) return Missing("PunchScale");
    return Register(std::make_shared<PunchTween>(t, punch, duration, vibrato, elasticity), Ref<Object>(t));
}

// Like the other To overloads, it binds no target: killing by object will not stop it unless one
// is set on the returned tween, and whatever the functions capture has to outlive it.
TweenPtr To(std::function<float()> get, std::function<void(float)> set, float end, double duration) {
    return MakeValue<float>({}, std::move(get), std::move(set), end, duration);
}
TweenPtr To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, double duration) {
    return MakeValue<Vec2>({}, std::move(get), std::move(set), end, duration);
}
TweenPtr To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, double duration) {
    return MakeValue<Vec3>({}, std::move(get), std::move(set), end, duration);
}
TweenPtr To(std::function<Color()> get, std::function<void(Color)> set, Color end, double duration) {
    return MakeValue<Color>({}, std::move(get), std::move(set), end, duration);
}
// The setter receives rounded, saturated integers, so the same value may arrive several times in a
// row.
TweenPtr To(std::function<int32_t()> get, std::function<void(int32_t)> set, int32_t end, double duration) {
    return MakeValue<int32_t>({}, std::move(get), std::move(set), end, duration);
}

// The getter returns a captured constant, so the start is fixed now, unlike in To, where it is
// read at Startup.
TweenPtr Value(float from, float to, double duration, std::function<void(float)> onValue) {
    return MakeValue<float>({}, [from] { return from; }, std::move(onValue), to, duration);
}

// The tween itself has no length, so the whole wait is its delay. Delay and clock are set before
// it is registered.
TweenPtr DelayedCall(double delay, std::function<void()> fn, bool unscaled) {
    auto t = std::make_shared<CallTween>(std::move(fn));
    t->SetDelay(delay).SetUnscaled(unscaled);
    return Register(std::move(t));
}

// The target only ties the tween to an object for killing and lookup; `apply` does not receive it.
TweenPtr Custom(Ref<Object> target, std::function<void(float)> apply, double duration) {
    return Register(std::make_shared<CustomTween>(std::move(apply), duration), target);
}

SequencePtr Sequence() {
    // The class needs its namespace here because this function hides its name. Children made by
    // the other factories are in the registry too; once adopted they are skipped there and swept
    // out.
    auto s = std::make_shared<engine::Sequence>();
    detail::TweenRegistry::Add(s);
    return s;
}

}  // namespace tween
}  // namespace engine

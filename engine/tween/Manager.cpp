// The list of live tweens, advanced once a frame from the frame loop's tween phase.
#include "engine/tween/Manager.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/loop/Player.h"
#include "engine/loop/Time.h"

namespace engine {
namespace detail {
namespace {

struct State {
    std::vector<TweenPtr> tweens;
    // While anyone walks the list it only grows: dead entries are swept once nobody does, so a
    // callback can kill, complete or make tweens (or reset everything) mid-walk.
    int walking = 0;
    bool updating = false;
    int hook = 0;
    bool resetHandler = false;
    Ease defaultEase = Ease::OutQuad;
};

State& S() {
    static State s;
    return s;
}

void Sweep() {
    State& s = S();
    if (s.walking > 0) return;
    s.tweens.erase(std::remove_if(s.tweens.begin(), s.tweens.end(),
                                  [](const TweenPtr& t) { return !t->IsActive() || t->IsNested(); }),
                   s.tweens.end());
}

void EnsureHooked() {
    State& s = S();
    if (!s.resetHandler) {
        s.resetHandler = true;
        Player::AddResetHandler([] { TweenRegistry::Reset(); });
    }
    if (s.hook == 0) {
        s.hook = Player::AddHook(FramePhase::Tweens, [] {
            // The double-precision times: float deltas would drift off the exact entry ends.
            TweenRegistry::Update(Time::deltaTimeAsDouble(), Time::unscaledDeltaTimeAsDouble());
        });
    }
}

struct Walk {
    Walk() { ++S().walking; }
    ~Walk() {
        --S().walking;
        Sweep();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
};

}  // namespace

void TweenRegistry::Add(const TweenPtr& t) {
    EnsureHooked();
    // Made inside a frame, a tween waits for the next one: it must not eat this frame's time.
    t->m_bornFrame = Player::inFrame() ? Time::frameCount() : 0;
    S().tweens.push_back(t);
}

void TweenRegistry::Update(double scaledDelta, double unscaledDelta) {
    State& s = S();
    if (s.updating) {
        Log::Warning("tween: Update called from inside a tween callback; ignored");
        return;
    }
    s.updating = true;
    {
        Walk walk;
        const uint64_t frame = Player::inFrame() ? Time::frameCount() : 0;
        const size_t n = s.tweens.size();  // tweens made by callbacks wait for the next frame
        for (size_t i = 0; i < n; ++i) {
            Tween* t = s.tweens[i].get();  // kept alive by the list, which does not shrink here
            if (!t->m_alive || t->m_nested) continue;
            if (frame != 0 && t->m_bornFrame == frame) continue;
            t->Advance(t->m_unscaled ? unscaledDelta : scaledDelta);
        }
    }
    s.updating = false;
}

int TweenRegistry::KillMatching(uint64_t targetId, bool complete) {
    if (targetId == 0) return 0;
    State& s = S();
    Walk walk;
    int killed = 0;
    const size_t n = s.tweens.size();
    for (size_t i = 0; i < n; ++i) {
        TweenPtr t = s.tweens[i];
        if (!t->m_alive || t->m_nested) continue;
        if (t->m_hasTarget && t->m_target.id() == targetId) {
            t->Kill(complete);
            ++killed;
        }
    }
    return killed;
}

int TweenRegistry::KillAll(bool complete) {
    State& s = S();
    Walk walk;
    int killed = 0;
    const size_t n = s.tweens.size();
    for (size_t i = 0; i < n; ++i) {
        TweenPtr t = s.tweens[i];
        if (!t->m_alive || t->m_nested) continue;
        t->Kill(complete);
        ++killed;
    }
    return killed;
}

int TweenRegistry::ActiveCount() {
    int n = 0;
    for (const auto& t : S().tweens)
        if (t->m_alive && !t->m_nested) ++n;
    return n;
}

bool TweenRegistry::IsTweening(uint64_t targetId) {
    if (targetId == 0) return false;
    for (const auto& t : S().tweens) {
        if (!t->m_alive || t->m_nested) continue;
        if (t->m_hasTarget && t->m_target.id() == targetId) return true;
    }
    return false;
}

void TweenRegistry::Reset() {
    State& s = S();
    {
        // Scenes are gone by now: tweens go without callbacks.
        Walk walk;
        const size_t n = s.tweens.size();
        for (size_t i = 0; i < n; ++i) {
            TweenPtr t = s.tweens[i];
            t->DieSilently();
        }
    }
    if (s.walking == 0) s.tweens.clear();
    if (s.hook != 0) {
        Player::RemoveHook(s.hook);
        s.hook = 0;
    }
    s.defaultEase = Ease::OutQuad;
}

}  // namespace detail

namespace tween {

int Kill(const Object* target, bool complete) {
    return detail::TweenRegistry::KillMatching(target ? target->GetInstanceID() : 0, complete);
}
int KillById(uint64_t targetId, bool complete) { return detail::TweenRegistry::KillMatching(targetId, complete); }
int KillAll(bool complete) { return detail::TweenRegistry::KillAll(complete); }
int ActiveCount() { return detail::TweenRegistry::ActiveCount(); }
bool IsTweening(const Object* target) {
    return detail::TweenRegistry::IsTweening(target ? target->GetInstanceID() : 0);
}
void Update(double scaledDelta, double unscaledDelta) { detail::TweenRegistry::Update(scaledDelta, unscaledDelta); }
void SetDefaultEase(Ease ease) { detail::S().defaultEase = ease; }
Ease DefaultEase() { return detail::S().defaultEase; }

}  // namespace tween
}  // namespace engine

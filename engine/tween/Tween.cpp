// Tween playback: delay, loops, completion and control, shared by every kind of tween.
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Manager.h"

namespace engine {

namespace {
// Frame times summed in double drift by a few ulps; ends within this count as reached.
constexpr double kEps = 1e-9;
}  // namespace

// A NaN, infinite or negative duration becomes 0, so m_duration is finite and not negative from
// here on. The default ease is read once, at construction.
Tween::Tween(double duration)
    : m_duration(std::isfinite(duration) ? std::max(0.0, duration) : 0.0), m_ease(tween::DefaultEase()) {}

Tween::~Tween() = default;

// --- options -------------------------------------------------------------------------------

Tween& Tween::SetDelay(double seconds) {
    if (m_started || m_nested) {
        Log::Warning("tween: the delay is fixed once a tween has started or joined a sequence");
        return *this;
    }
    // m_delay keeps the full delay so Restart can arm it again; m_delayLeft is the countdown that
    // Advance uses up.
    m_delay = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    m_delayLeft = m_delay;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    m_ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (m_started || m_nested) {
        Log::Warning("tween: loops are fixed once a tween has started or joined a sequence");
        return *this;
    }
    // Leaves m_loops at -1 or at 1 and above, which the arithmetic on m_loops below relies on.
    m_loops = loops < 0 ? -1 : std::max(1, loops);
    m_loopType = type;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    m_relative = relative;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    m_unscaled = unscaled;
    return *this;
}

Tween& Tween::SetTarget(Ref<Object> target) {
    m_target = target;
    // Remembers that a target was given, since a destroyed target and no target at all both test
    // false later in TargetAlive.
    m_hasTarget = target.id() != 0;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    m_autoKill = autoKill;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    m_onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    m_onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    m_onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    m_onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    m_onKill = std::move(fn);
    return *this;
}

// --- queries -------------------------------------------------------------------------------

double Tween::Duration(bool includeLoops) const {
    if (!includeLoops) return m_duration;
    if (m_loops < 0) return std::numeric_limits<double>::infinity();
    return m_duration * m_loops;
}

double Tween::Elapsed(bool includeLoops) const {
    if (includeLoops) return m_position;
    // Once complete, the last loop is counted too, so the subtraction below would give 0: three
    // loops of 2 s end at position 6 with 3 loops done, 6 - 6.
    if (m_complete) return m_duration;
    return std::clamp(m_position - m_duration * static_cast<double>(m_completedLoops), 0.0, m_duration);
}

int Tween::CompletedLoops() const {
    return static_cast<int>(std::min<int64_t>(m_completedLoops, INT_MAX));
}

// An endless tween counts as one loop here, which keeps its slot on a sequence finite.
double Tween::Span() const { return m_delay + m_duration * (m_loops < 0 ? 1 : m_loops); }

double Tween::EndTarget() const {
    // The end of the loop now playing: with 2 s loops and 3 of them done, 8 s.
    if (m_loops < 0) return m_duration * static_cast<double>(m_completedLoops + 1);
    return m_duration * m_loops;
}

double Tween::EasedAt(int64_t loop, double t01) const {
    // Time is mirrored before easing, so an odd loop retraces the same curve: at 0.25 it shows the
    // eased value of 0.75.
    if (m_loopType == LoopType::Yoyo && loop % 2 == 1) t01 = 1 - t01;
    return EaseValueD(m_ease, t01);
}

// --- helpers -------------------------------------------------------------------------------

bool Tween::Fire(const std::function<void()>& fn) {
    // An unset callback still goes on to the target check, so callers can rely on the result
    // either way.
    if (fn) {
        // A copy: the callback may replace itself on this tween while it runs.
        auto call = fn;
        try {
            call();
        } catch (const std::exception& e) {
            Log::Error(std::string("exception in a tween callback: ") + e.what());
        } catch (...) {
            Log::Error("exception in a tween callback");
        }
    }
    // The callback may have destroyed the target: then nothing more runs.
    return TargetAlive();
}

bool Tween::TargetAlive() {
    if (m_hasTarget && !m_target) DieSilently();
    return m_alive;
}

void Tween::DieSilently() {
    // Keeps OnDied from running a second time for a tween that is already dead.
    if (!m_alive) return;
    m_alive = false;
    OnDied(true);
}

// --- playback ------------------------------------------------------------------------------

void Tween::Advance(double dt) {
    if (!m_alive || m_paused || m_complete || m_nested) return;
    if (!TargetAlive()) return;
    // Written as !(dt > 0) so NaN is caught as well. A zero step still goes on, so the first frame
    // can show the start value.
    if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
    if (m_delayLeft > 0) {
        m_delayLeft -= dt;
        // With 0.05 s of delay left and a frame of 0.08 s, the countdown reaches -0.03 and 0.03 s
        // goes into play.
        if (m_delayLeft > kEps) return;
        dt = std::max(0.0, -m_delayLeft);  // what is left of the frame goes into the tween
        m_delayLeft = 0;
    }
    if (!EnsureStarted(true)) return;
    SeekPlay(m_position + dt, true);
}

bool Tween::EnsureStarted(bool callbacks) {
    if (m_started) return m_alive;
    if (!TargetAlive()) return false;
    // Set before Startup and OnStart, so a callback that calls Complete or Goto does not start the
    // tween again.
    m_started = true;
    Startup();
    if (!m_alive) return false;
    if (callbacks && !Fire(m_onStart)) return false;
    return TargetAlive();
}

void Tween::SeekPlay(double target, bool callbacks, bool finishHere) {
    if (!m_alive || m_complete) return;
    if (!TargetAlive()) return;
    const double d = m_duration;

    // Handled apart because with a zero duration the loop below would never get past its boundary
    // and local / d would divide by zero. However many loops are set, there is one render and one
    // OnStepComplete.
    if (d <= kEps) {
        // Zero length: the first step forward shows the end and completes.
        Render(0, 0, 1, true, callbacks);
        m_rendered = true;
        if (!m_alive) return;
        if (callbacks && !Fire(m_onUpdate)) return;
        m_completedLoops = m_loops < 0 ? 1 : m_loops;
        Finish(callbacks);
        return;
    }

    // Until something has been rendered, a target of 0 is let through so the start is shown; after
    // that, a target that is not ahead does nothing.
    if (m_rendered && target <= m_position && !finishHere) return;
    const bool endless = m_loops < 0;
    // The tolerance matters because ten steps of 0.1 sum to just under 1. The next line then snaps
    // the target to the exact end.
    const bool finishing = finishHere || (!endless && target >= d * m_loops - kEps);
    if (finishing && !endless) target = d * m_loops;

    // Every loop end crossed on the way shows its end value and reports its step.
    while (true) {
        // With three loops of 1 s, a jump from 0.5 to 2.5 reports the ends at 1 and 2, then
        // renders loop 2 at 0.5. A jump to 3 also stops after 2, leaving the last end to Finish so
        // its step is reported once.
        const int64_t k = m_completedLoops;
        const double boundary = d * static_cast<double>(k + 1);
        if (target < boundary - kEps) break;
        if (finishing && boundary >= target - kEps) break;  // the last end is handled below
        Render(k, d, 1, true, callbacks);
        m_rendered = true;
        if (!m_alive) return;
        m_completedLoops = k + 1;
        m_position = boundary;
        if (callbacks && !Fire(m_onStepComplete)) return;
        OnLoopWrap(k + 1);
        if (!TargetAlive()) return;
    }

    const int64_t k = m_completedLoops;
    const double base = d * static_cast<double>(k);
    const double local = finishing ? d : std::clamp(target - base, 0.0, d);
    m_position = finishing ? base + d : target;
    // At the end, progress is passed as exactly 1 rather than as a quotient that could be rounded.
    Render(k, local, finishing ? 1.0 : local / d, true, callbacks);
    m_rendered = true;
    if (!m_alive) return;
    if (callbacks && !Fire(m_onUpdate)) return;
    if (finishing) {
        m_completedLoops = k + 1;
        Finish(callbacks);
    }
}

void Tween::SeekBack(double target) {
    if (!m_alive || !m_started) return;
    if (!TargetAlive()) return;
    const double d = m_duration;
    target = std::max(0.0, target);
    // Still at (or past) its end: it stays complete, so it does not report its end twice.
    if (m_complete && (d <= kEps ? target > kEps : m_loops >= 0 && target >= d * m_loops - kEps)) return;
    // An endless tween finished by Complete also gets here, and playing can go on from the new
    // position.
    m_complete = false;
    if (d <= kEps) {
        m_position = 0;
        m_completedLoops = 0;
        Render(0, 0, 0, false, false);
        m_rendered = true;
        return;
    }
    if (m_loops >= 0) target = std::min(target, d * m_loops);
    // A loop boundary belongs to the loop that starts there, so playing on from it does not
    // report the previous loop's end a second time.
    double loops = std::floor((target + kEps) / d);
    // With three loops of 2 s, a target of 6 gives 3, which is capped to loop 2 at local 2: the
    // end of the last loop, not the start of a fourth.
    if (m_loops >= 0) loops = std::min(loops, static_cast<double>(m_loops - 1));
    const int64_t k = static_cast<int64_t>(std::max(0.0, loops));
    const double local = std::clamp(target - d * static_cast<double>(k), 0.0, d);
    m_completedLoops = k;
    m_position = d * static_cast<double>(k) + local;
    Render(k, local, local / d, false, false);
    m_rendered = true;
}

void Tween::Finish(bool callbacks) {
    // Set before the callbacks, so they see a complete tween and a Complete call from inside them
    // returns at once.
    m_complete = true;
    if (callbacks) {
        OnReachedEnd();
        if (!m_alive) return;
        if (!Fire(m_onStepComplete)) return;
        if (!Fire(m_onComplete)) return;
    }
    // A nested child stays alive after its end so the sequence can play it again on a later loop.
    if (m_autoKill && !m_nested) Kill();
}

void Tween::SeekNested(double x, bool forward, bool callbacks) {
    if (!m_alive) return;
    if (!TargetAlive()) return;
    const double p = x - m_delay;
    if (forward) {
        // Returning before EnsureStarted means the start values are not read until the child's
        // delay has passed. Going backward, SeekBack clamps a negative time to 0, so a started
        // child shows its start.
        if (p < -kEps) return;  // still inside its own delay
        if (!EnsureStarted(callbacks)) return;
        SeekPlay(std::max(0.0, p), callbacks);
    } else {
        SeekBack(p);
    }
}

// --- control -------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    auto self = weak_from_this().lock();  // callbacks may drop the last outside reference
    if (!TargetAlive()) return;  // died with its target: no callbacks
    // An already complete tween skips the jump, so OnComplete does not run again.
    if (complete && !m_complete) {
        m_delayLeft = 0;
        if (!EnsureStarted(true)) return;
        SeekPlay(EndTarget(), true, true);
        // With auto-kill on, Finish has already called Kill and run OnKill; going on would run it
        // twice.
        if (!m_alive) return;  // completing killed it (auto-kill, or a callback)
    }
    // Cleared first, so a Kill from inside OnDied or OnKill returns at the check above.
    m_alive = false;
    OnDied(false);
    Fire(m_onKill);
}

void Tween::Complete() {
    auto self = weak_from_this().lock();
    if (!m_alive || m_nested || m_complete) return;
    m_delayLeft = 0;
    if (!EnsureStarted(true)) return;
    SeekPlay(EndTarget(), true, true);
}

void Tween::Pause() {
    if (!m_nested) m_paused = true;
}

void Tween::Play() {
    if (!m_nested) m_paused = false;
}

void Tween::Restart() {
    auto self = weak_from_this().lock();
    if (!m_alive || m_nested) return;
    // m_started stays set, so a replay keeps the start values already read and does not run
    // OnStart again. A tween that has not started just gets its full delay back.
    if (m_started) {
        SeekBack(0);
        if (!m_alive) return;
        OnRewind();
        if (!m_alive) return;
    }
    m_complete = false;
    m_position = 0;
    m_completedLoops = 0;
    m_delayLeft = m_delay;
    m_paused = false;
}

void Tween::Goto(double seconds, bool andPlay) {
    auto self = weak_from_this().lock();
    if (!m_alive || m_nested) return;
    m_delayLeft = 0;
    if (!EnsureStarted(true)) return;
    double t = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
    if (m_loops >= 0) t = std::min(t, m_duration * m_loops);
    // Going back runs no callbacks, while going forward reports each loop end crossed. A complete
    // tween must go through SeekBack, as SeekPlay ignores it: an endless one with 2 s loops,
    // completed at 2 s, has an EndTarget of 4, so Goto(3) reopens it in loop 1 at 1 s.
    if (m_rendered && (t < m_position || (m_complete && t < EndTarget())))
        SeekBack(t);
    else
        SeekPlay(t, true);
    if (m_alive) m_paused = !andPlay;
}

}  // namespace engine

// A tween: one value driven over time, with delay, ease, loops, callbacks and playback control.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,      // every loop plays start -> end
    Yoyo,         // odd loops play back end -> start
    Incremental,  // every loop continues from where the last one ended
};

class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;

namespace detail {
struct TweenRegistry;
}

// Tweens are made by the factories in engine/tween/Tween.h, which return a TweenPtr and hand the
// tween to the manager; the manager advances it every frame until it completes or is killed.
// Setters return Tween& so they chain off the pointer:
//
//     auto t = tween::Move(cat, tile, 0.2);
//     t->SetEase(Ease::Linear).OnComplete([] { ... });
//
// Options are meant to be set before the tween starts (at the next frame, after its delay).
// Start values are read when it starts; times are in seconds.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetDelay(double seconds);
    Tween& SetEase(Ease ease);
    // loops < 0 plays forever; 0 and 1 both mean once.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // End = start + the given value.
    Tween& SetRelative(bool relative = true);
    // Runs on unscaled time, unaffected by the time scale.
    Tween& SetUnscaled(bool unscaled = true);
    // Bound to a target, the tween dies silently (no callbacks at all) once the target is destroyed.
    Tween& SetTarget(Ref<Object> target);
    // Off: a completed tween stays alive (and can be restarted) until killed.
    Tween& SetAutoKill(bool autoKill);

    Tween& OnStart(std::function<void()> fn);         // once, when it first starts playing
    Tween& OnUpdate(std::function<void()> fn);        // every frame it advances
    Tween& OnStepComplete(std::function<void()> fn);  // at the end of each loop
    Tween& OnComplete(std::function<void()> fn);      // once, at the end of the last loop
    Tween& OnKill(std::function<void()> fn);          // when it dies (not when its target does)

    // Without `complete` the tween stops where it stands and runs only OnKill; with it, it jumps
    // to its end (OnComplete runs) and then dies (OnKill).
    void Kill(bool complete = false);
    // Jumps to the end (the end of the current loop for endless tweens) and completes.
    void Complete();
    void Pause();
    void Play();
    // Back to the start values and the start of the delay, playing.
    void Restart();
    // Jumps to `seconds` of play (delay excluded, loops included); paused unless `andPlay`.
    void Goto(double seconds, bool andPlay = false);

    bool IsActive() const { return m_alive; }
    bool IsPlaying() const { return m_alive && !m_paused && !m_complete; }
    bool IsComplete() const { return m_complete; }
    // One loop, or all loops (infinite for endless ones); the delay is not included.
    double Duration(bool includeLoops = true) const;
    // Seconds played (delay excluded); within the current loop unless `includeLoops`.
    double Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    double Delay() const { return m_delay; }
    Ease GetEase() const { return m_ease; }
    int Loops() const { return m_loops; }
    LoopType GetLoopType() const { return m_loopType; }
    bool IsRelative() const { return m_relative; }
    bool IsUnscaled() const { return m_unscaled; }
    // Inside a sequence the tween plays on the sequence's timeline; only Kill acts on it directly.
    bool IsNested() const { return m_nested; }
    const Ref<Object>& Target() const { return m_target; }

protected:
    explicit Tween(double duration);

    // Reads the start values; called once when the tween starts.
    virtual void Startup() {}
    // Shows the state at `local` seconds into loop `loop`; `t01` is local / duration (exact at the
    // ends, and the only reliable one for zero-length tweens). `forward` tells the direction of
    // travel; callbacks of nested tweens run only when `callbacks` is set.
    virtual void Render(int64_t loop, double local, double t01, bool forward, bool callbacks) = 0;
    // Called when play crosses into loop `loop` (> 0).
    virtual void OnLoopWrap(int64_t /*loop*/) {}
    // Called on Restart, after the start was shown.
    virtual void OnRewind() {}
    // Called once the tween has reached its end, before OnComplete.
    virtual void OnReachedEnd() {}
    // Called once the tween is dead; `silent` when its target went away.
    virtual void OnDied(bool /*silent*/) {}

    // Eased progress at `t01` of loop `loop`, yoyo loops played backwards.
    double EasedAt(int64_t loop, double t01) const;
    // Runs a callback guarded against exceptions; false once the tween (or its target) is dead.
    bool Fire(const std::function<void()>& fn);
    // False (and the tween dead, silently) once a bound target is gone.
    bool TargetAlive();
    void DieSilently();

    double m_duration;
    Ease m_ease;
    bool m_relative = false;

private:
    friend class Sequence;
    friend struct detail::TweenRegistry;

    // One frame of standalone play.
    void Advance(double dt);
    // Starts the tween if it has not started; false if it died on the way.
    bool EnsureStarted(bool callbacks);
    // Moves the play head to `target` seconds (delay excluded). `finishHere` completes there even
    // for endless tweens.
    void SeekPlay(double target, bool callbacks, bool finishHere = false);
    // Moves the play head back to `target` without callbacks.
    void SeekBack(double target);
    void Finish(bool callbacks);
    // Where Complete jumps to.
    double EndTarget() const;
    // Play as a child of a sequence: `x` counts from the child's slot, its delay included.
    void SeekNested(double x, bool forward, bool callbacks);
    // The child's length on its sequence's timeline: delay plus all loops.
    double Span() const;
    double FullLength() const;

    double m_delay = 0;
    double m_delayLeft = 0;
    int m_loops = 1;
    LoopType m_loopType = LoopType::Restart;
    bool m_unscaled = false;
    bool m_autoKill = true;
    bool m_hasTarget = false;
    Ref<Object> m_target;

    std::function<void()> m_onStart, m_onUpdate, m_onStepComplete, m_onComplete, m_onKill;

    bool m_alive = true;
    bool m_paused = false;
    bool m_started = false;
    bool m_rendered = false;
    bool m_complete = false;
    bool m_nested = false;
    double m_position = 0;
    int64_t m_completedLoops = 0;  // 64-bit: an endless short loop must not overflow it
    uint64_t m_bornFrame = 0;  // frame it was made in (0 outside a frame)
};

}  // namespace engine

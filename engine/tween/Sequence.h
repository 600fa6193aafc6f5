// A sequence: tweens, intervals and callbacks laid out on one timeline and played as one tween.
#pragma once

#include <functional>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

// Made with tween::Sequence(). Build it before it starts (at the next frame): entries added later
// are refused. Tweens added to it belong to it from then on and play only on its timeline, at the
// slot it gives them (their own delay and loops included; endless loops count as one loop).
//
//     auto seq = tween::Sequence();
//     for (Vec3 tile : path) seq->Append(tween::Move(cat, tile, 0.2)->SetEase(Ease::Linear));
//     seq->AppendCallback([] { ... }).OnComplete([] { ... });
//
// Tweens inside a sequence are not reached by tween::Kill(target); kill the sequence (give it a
// target with SetTarget to kill it by target).
//
// The timeline is played continuously: time left over at the end of one entry carries into the
// next in the same frame, entry ends are met exactly, and every entry's callbacks run once per
// pass in timeline order however long the frame. Zero-length entries complete when the timeline
// reaches them. A killed child is skipped. On the backward half of a yoyo loop values play back
// but no child callbacks run. Incremental loops replay like Restart loops.
class Sequence : public Tween {
public:
    // Use tween::Sequence(): a sequence made directly is not known to the manager.
    Sequence();

    // At the end of the timeline.
    Sequence& Append(TweenPtr tween);
    // At the same time as the entry added last by Append, Insert or Prepend.
    Sequence& Join(TweenPtr tween);
    // At `seconds` from the start of the timeline.
    Sequence& Insert(double seconds, TweenPtr tween);
    // At the start, pushing everything else back by its length.
    Sequence& Prepend(TweenPtr tween);
    // The same for a tween straight out of a setter chain:
    // seq->Append(tween::Move(cat, tile, 0.2)->SetEase(Ease::Linear).OnComplete(fn)).
    Sequence& Append(Tween& tween) { return Append(tween.shared_from_this()); }
    Sequence& Join(Tween& tween) { return Join(tween.shared_from_this()); }
    Sequence& Insert(double seconds, Tween& tween) { return Insert(seconds, tween.shared_from_this()); }
    Sequence& Prepend(Tween& tween) { return Prepend(tween.shared_from_this()); }
    Sequence& AppendInterval(double seconds);
    Sequence& PrependInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(double seconds, std::function<void()> fn);
    Sequence& JoinCallback(std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn);

    // The common options, returning the sequence so building can go on in the same chain.
    Sequence& SetDelay(double seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
    Sequence& SetUnscaled(bool unscaled = true) { Tween::SetUnscaled(unscaled); return *this; }
    Sequence& SetTarget(Ref<Object> target) { Tween::SetTarget(target); return *this; }
    Sequence& SetAutoKill(bool autoKill) { Tween::SetAutoKill(autoKill); return *this; }
    Sequence& OnStart(std::function<void()> fn) { Tween::OnStart(std::move(fn)); return *this; }
    Sequence& OnUpdate(std::function<void()> fn) { Tween::OnUpdate(std::move(fn)); return *this; }
    Sequence& OnStepComplete(std::function<void()> fn) { Tween::OnStepComplete(std::move(fn)); return *this; }
    Sequence& OnComplete(std::function<void()> fn) { Tween::OnComplete(std::move(fn)); return *this; }
    Sequence& OnKill(std::function<void()> fn) { Tween::OnKill(std::move(fn)); return *this; }

    size_t EntryCount() const { return m_entries.size(); }

protected:
    void Startup() override;
    void Render(int64_t loop, double local, double t01, bool forward, bool callbacks) override;
    void OnLoopWrap(int64_t loop) override;
    void OnRewind() override;
    void OnDied(bool silent) override;

private:
    struct Entry {
        double at = 0;
        TweenPtr tween;               // a tween entry, or
        std::function<void()> call;   // a callback entry
        bool fired = false;
    };

    bool CanEdit(const char* what) const;
    bool Adopt(const TweenPtr& tween);
    void Add(double at, TweenPtr tween, bool front = false);
    void AddCall(double at, std::function<void()> fn, bool front = false);
    void Shift(double seconds);
    // Moves the timeline to `to`, stopping at every entry boundary on the way forward.
    void MoveTimeline(double to, bool forward, bool callbacks);
    // Shows every entry at timeline time `x`.
    void RenderAt(double x, bool forward, bool callbacks);
    void ResetCalls();

    std::vector<Entry> m_entries;
    std::vector<double> m_bounds;  // entry starts and ends, ascending; fixed at start
    double m_timeline = 0;         // where the timeline stands
    double m_lastAt = 0;           // slot of the last tween added, for Join
};

}  // namespace engine

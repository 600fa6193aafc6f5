// Sequence layout and playback along its timeline.
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Plays tweens and callbacks laid out on one timeline. The building calls place entries by start
// time and extend m_duration, and are refused once the sequence has started, died or been nested.
// Startup sorts the entries and gathers their starts and ends into m_bounds. Render then turns
// loop time into a timeline position, MoveTimeline walks there boundary by boundary, and RenderAt
// shows the entries at that position. m_timeline remembers where the last move ended, and `fired`
// keeps a callback from repeating within a pass.
constexpr double kEps = 1e-9;

// NaN and infinities become 0 along with negatives; one of them in m_duration would spoil all
// later placement.
double Seconds(double s) { return std::isfinite(s) ? std::max(0.0, s) : 0.0; }
}  // namespace

Sequence::Sequence() : Tween(0) { m_ease = Ease::Linear; }

// --- building ------------------------------------------------------------------------------

bool Sequence::CanEdit(const char* what) const {
    if (m_started || !m_alive || m_nested) {
        Log::Warning(std::string("tween: ") + what +
                     " refused: a sequence is built before it starts or joins another sequence");
        return false;
    }
    return true;
}

bool Sequence::Adopt(const TweenPtr& t) {
    if (!t || !CanEdit("adding a tween")) return false;
    if (t.get() == this || t->m_nested || t->m_started || !t->m_alive) {
        Log::Warning("tween: only a fresh tween that is in no sequence can join a sequence");
        return false;
    }
    // An endless child would have no end after which later entries could be placed.
    if (t->m_loops < 0) {
        Log::Warning("tween: an endless tween inside a sequence plays one loop");
        t->m_loops = 1;
    }
    // From here the manager skips the tween, and only this sequence moves it.
    t->m_nested = true;
    return true;
}

void Sequence::Add(double at, TweenPtr t, bool front) {
    Entry e;
    e.at = at;
    // The span has to be read before the pointer is moved from below. The maximum keeps a short
    // joined tween from shrinking the sequence.
    m_duration = std::max(m_duration, at + t->Span());
    e.tween = std::move(t);
    if (front) m_entries.insert(m_entries.begin(), std::move(e));
    else m_entries.push_back(std::move(e));
}

void Sequence::AddCall(double at, std::function<void()> fn, bool front) {
    Entry e;
    e.at = at;
    e.call = std::move(fn);
    m_duration = std::max(m_duration, at);
    if (front) m_entries.insert(m_entries.begin(), std::move(e));
    else m_entries.push_back(std::move(e));
}

void Sequence::Shift(double seconds) {
    for (auto& e : m_entries) e.at += seconds;
    m_lastAt += seconds;
    m_duration += seconds;
}

Sequence& Sequence::Append(TweenPtr t) {
    if (!Adopt(t)) return *this;
    // After appending 2 s and then 1 s, the second tween sits at 2, the duration is 3, and a Join
    // starts at 2.
    m_lastAt = m_duration;
    Add(m_duration, std::move(t));
    return *this;
}

Sequence& Sequence::Join(TweenPtr t) {
    if (!Adopt(t)) return *this;
    Add(m_lastAt, std::move(t));
    return *this;
}

Sequence& Sequence::Insert(double seconds, TweenPtr t) {
    if (!Adopt(t)) return *this;
    m_lastAt = Seconds(seconds);
    Add(m_lastAt, std::move(t));
    return *this;
}

Sequence& Sequence::Prepend(TweenPtr t) {
    if (!Adopt(t)) return *this;
    // Makes room at the front first; the span is taken while `t` still holds the tween.
    Shift(t->Span());
    m_lastAt = 0;
    Add(0, std::move(t), true);
    return *this;
}

// m_lastAt stays put, so a Join after an interval still starts with the previous tween.
Sequence& Sequence::AppendInterval(double seconds) {
    if (CanEdit("an interval")) m_duration += Seconds(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(double seconds) {
    if (CanEdit("an interval")) Shift(Seconds(seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (CanEdit("a callback")) AddCall(m_duration, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(double seconds, std::function<void()> fn) {
    if (CanEdit("a callback")) AddCall(Seconds(seconds), std::move(fn));
    return *this;
}

Sequence& Sequence::JoinCallback(std::function<void()> fn) {
    if (CanEdit("a callback")) AddCall(m_lastAt, std::move(fn));
    return *this;
}

// Takes no time, so nothing shifts; it runs ahead of entries already at 0.
Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    if (CanEdit("a callback")) AddCall(0, std::move(fn), true);
    return *this;
}

// --- playback ------------------------------------------------------------------------------

void Sequence::Startup() {
    // Ties keep the order of adding (a prepended entry went in at the front).
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return a.at < b.at; });
    m_bounds.clear();
    for (const auto& e : m_entries) {
        m_bounds.push_back(e.at);
        if (e.tween) m_bounds.push_back(e.at + e.tween->Span());
    }
    std::sort(m_bounds.begin(), m_bounds.end());
    // Removes exact duplicates only; near ones are left to kEps in MoveTimeline.
    m_bounds.erase(std::unique(m_bounds.begin(), m_bounds.end()), m_bounds.end());
    m_timeline = 0;
}

void Sequence::Render(int64_t loop, double local, double /*t01*/, bool forward, bool callbacks) {
    const double d = m_duration;
    double t = 0;
    if (d > 0) {
        // Odd yoyo loops run mirrored: with d = 3, local 1 becomes 2.
        t = (m_loopType == LoopType::Yoyo && loop % 2 == 1) ? d - local : local;
        // A linear timeline keeps the exact time, so entry ends are met to the last bit.
        if (m_ease != Ease::Linear) t = std::clamp(EaseValueD(m_ease, t / d) * d, 0.0, d);
    }
    MoveTimeline(t, forward, callbacks);
}

void Sequence::MoveTimeline(double to, bool forward, bool callbacks) {
    const double from = m_timeline;
    // A forward move of zero length still renders, otherwise entries at the very start would be
    // missed.
    if (to > from || (to == from && forward)) {
        // Stop at each boundary in between so entries finish and start in timeline order.
        for (double b : m_bounds) {
            // `from` was shown by the previous move and `to` is shown after the loop, so
            // boundaries within kEps of either are skipped.
            if (b <= from + kEps) continue;
            if (b >= to - kEps) break;
            RenderAt(b, true, callbacks);
            // A callback may have killed the sequence, and then the walk must stop.
            if (!m_alive) return;
            m_timeline = b;
        }
        RenderAt(to, true, callbacks);
    } else {
        // Backward moves go in a single step with callbacks off.
        RenderAt(to, false, false);
    }
    if (m_alive) m_timeline = to;
}

void Sequence::RenderAt(double x, bool forward, bool callbacks) {
    if (forward) {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            Entry& e = m_entries[i];
            if (x < e.at - kEps) break;  // sorted: nothing later has been reached either
            if (e.tween) {
                if (e.tween->m_alive) e.tween->SeekNested(x - e.at, true, callbacks);
            } else if (!e.fired) {
                // Marked before the call so that re-entry cannot fire it twice. A pass with
                // callbacks off marks it too, so it stays silent later in that pass.
                e.fired = true;
                if (callbacks) Fire(e.call);
            }
            if (!TargetAlive()) return;
        }
    } else {
        // Backwards, last entries first, so the earliest entry's value is the one left showing.
        for (size_t i = m_entries.size(); i-- > 0;) {
            Entry& e = m_entries[i];
            if (e.tween) {
                // A child that has not started has no captured start value to go back to.
                if (e.tween->m_alive && e.tween->m_started) e.tween->SeekNested(x - e.at, false, false);
            } else if (x < e.at - kEps) {
                // Moving back before a callback arms it again for the next forward pass.
                e.fired = false;
            }
            if (!TargetAlive()) return;
        }
    }
}

void Sequence::ResetCalls() {
    for (auto& e : m_entries)
        if (!e.tween) e.fired = false;
}

void Sequence::OnLoopWrap(int64_t loop) {
    if (m_loopType == LoopType::Yoyo) {
        // An even loop starts forward again from the start the backward half left showing.
        if (loop % 2 == 0) ResetCalls();
        return;
    }
    // Puts started children back to their beginning before the next loop.
    RenderAt(0, false, false);
    if (!m_alive) return;
    m_timeline = 0;
    // Still needed after RenderAt(0), which does not rearm callbacks placed at 0.
    ResetCalls();
}

void Sequence::OnRewind() { ResetCalls(); }

// The manager's kill calls pass over nested tweens, so their deaths are passed on here; finished
// children are left alone.
void Sequence::OnDied(bool silent) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const TweenPtr& t = m_entries[i].tween;
        if (!t || !t->m_alive) continue;
        if (silent) t->DieSilently();
        else t->Kill();
    }
}

}  // namespace engine

// The routine scheduler: routines in start order, each resumed from the loop in its phase.
#include "engine/loop/Routine.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/loop/Time.h"

namespace engine {
namespace {

// Runs coroutines as routines owned by behaviours. Start takes over the coroutine handle, stores
// it in an entry and resumes it at once up to its first wait. Awaiters write into the promise what
// the routine waits for, and the three Run methods, called at different points of the frame, walk
// the shared list and resume entries whose wait is met. Ending, being stopped or losing the owner
// destroys the coroutine and marks its entry done, and Prune drops it later.
struct Entry {
    uint64_t id = 0;
    uint64_t owner = 0;
    std::string name;
    Routine::Handle handle;
    bool running = false;
    bool stopRequested = false;
    bool done = false;
};

struct Scheduler {
    std::vector<std::unique_ptr<Entry>> entries;
    uint64_t nextId = 1;
};

Scheduler& Sch() {
    static Scheduler s;
    return s;
}

// Call only while the coroutine is suspended, since destroying a running one is undefined. The
// entry is marked done and its handle emptied first, because destructors of the routine's locals
// may call back into Stop or IsRunning.
void Finish(Entry& e) {
    e.done = true;
    if (e.handle) {
        auto h = e.handle;
        e.handle = {};
        h.destroy();  // locals of the routine are destroyed here
    }
}

void Resume(Entry& e) {
    if (e.done || !e.handle) return;
    e.running = true;
    // Drops the old wait before the body goes on, including any pointer to a WaitUntil condition
    // that is about to be destroyed.
    e.handle.promise().wait = {};
    e.handle.resume();
    e.running = false;
    // A stop requested from inside the body takes effect here, once the coroutine is suspended
    // again.
    if (e.handle.done() || e.stopRequested) Finish(e);
}

void Prune() {
    auto& v = Sch().entries;
    v.erase(std::remove_if(v.begin(), v.end(), [](const auto& e) { return e->done && !e->running; }), v.end());
}

bool Due(const detail::WaitState& w) {
    using detail::WaitKind;
    switch (w.kind) {
        // A wait begun in frame 10 is met from frame 11, even when frame 10's pass is still to
        // come.
        case WaitKind::NextFrame: return Time::frameCount() > w.frame;
        // Compares time only, so a zero-second wait begun in Update is met in the same frame's
        // pass.
        case WaitKind::Seconds: return Time::timeAsDouble() + 1e-9 >= w.until;
        case WaitKind::RealSeconds: return Time::realtimeSinceStartupAsDouble() + 1e-9 >= w.until;
        // A missing or empty condition counts as met instead of holding the routine forever.
        case WaitKind::Until: return !w.condition || !*w.condition || (*w.condition)();
        // An id no longer in the list counts as ended, so waiting on a finished routine does not
        // block.
        case WaitKind::Routine: return !Routines::IsRunning(w.routine);
        case WaitKind::None: return true;
        default: return false;
    }
}

template <class Pred>
void RunWhere(Pred pred) {
    Prune();
    auto& v = Sch().entries;
    const size_t n = v.size();  // routines started meanwhile wait for the next pass
    for (size_t i = 0; i < n; ++i) {
        // Starting a routine may reallocate the list, but the entries sit behind unique_ptr, so
        // this pointer stays good through Resume.
        Entry* e = v[i].get();
        if (e->done || e->running || !e->handle) continue;
        if (!Object::IsAlive(e->owner)) {
            Finish(*e);
            continue;
        }
        const auto& w = e->handle.promise().wait;
        bool due = false;
        try {
            due = pred(w);
        } catch (const std::exception& ex) {
            Log::Error(std::string("exception in a routine's wait condition: ") + ex.what());
            // Ending the routine keeps a throwing condition from being tried and logged again
            // every frame.
            Finish(*e);
            continue;
        }
        if (due) Resume(*e);
    }
}


}  // namespace

// Logs and swallows the exception so that it does not leave resume() and break off the scheduler's
// pass.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("exception in a routine: ") + e.what());
    } catch (...) {
        Log::Error("exception in a routine");
    }
}

// A Routine is the sole owner of its handle until Release. Emptying the source keeps the coroutine
// from being destroyed twice.
Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (m_handle) m_handle.destroy();
        m_handle = o.m_handle;
        o.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

namespace detail {
template <WaitKind K>
void SimpleWait<K>::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {K, 0, Time::frameCount(), 0, nullptr};
}
template struct SimpleWait<WaitKind::NextFrame>;
template struct SimpleWait<WaitKind::FixedStep>;
template struct SimpleWait<WaitKind::EndOfFrame>;
}  // namespace detail

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    // The deadline is fixed when the wait begins: 0.5 seconds from time 2.0 gives 2.5, and the
    // first frame phase at or past that resumes the routine.
    h.promise().wait = {detail::WaitKind::Seconds, Time::timeAsDouble() + seconds, Time::frameCount(), 0, nullptr};
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {detail::WaitKind::RealSeconds, Time::realtimeSinceStartupAsDouble() + seconds,
                        Time::frameCount(), 0, nullptr};
}
void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
    // Only the address is kept, so the awaiter must outlive the wait; a temporary in a co_await
    // expression does, as it lives in the coroutine frame.
    h.promise().wait = {detail::WaitKind::Until, 0, Time::frameCount(), 0, &condition};
}
void Coroutine::await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = {detail::WaitKind::Routine, 0, Time::frameCount(), id, nullptr};
}

Coroutine Routines::Start(Behaviour* owner, std::string name, Routine routine) {
    // From here the handle belongs to this function, which is why the refusal below destroys it.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Log::Error("a routine cannot start on an inactive or missing object" +
                   (owner && owner->gameObject() ? " ('" + owner->gameObject()->name() + "')" : std::string()));
        h.destroy();
        return {};
    }
    auto& s = Sch();
    auto e = std::make_unique<Entry>();
    e->id = s.nextId++;
    e->owner = owner->GetInstanceID();
    e->name = std::move(name);
    e->handle = h;
    Entry* raw = e.get();
    s.entries.push_back(std::move(e));
    // The entry is already listed, so the body can be found and stopped by id or name even during
    // this first stretch.
    Resume(*raw);  // runs up to its first suspension
    return {raw->id};
}

void Routines::Stop(uint64_t id) {
    for (auto& e : Sch().entries)
        if (e->id == id && !e->done) {
            // A running routine cannot be destroyed from within itself, so it is flagged and
            // Resume finishes it at its next suspension.
            if (e->running) e->stopRequested = true;
            else Finish(*e);
        }
}

void Routines::StopByName(const Behaviour* owner, const std::string& name) {
    for (auto& e : Sch().entries)
        if (e->owner == owner->GetInstanceID() && e->name == name && !e->done) {
            if (e->running) e->stopRequested = true;
            else Finish(*e);
        }
}

void Routines::StopAll(const Behaviour* owner) {
    for (auto& e : Sch().entries)
        if (e->owner == owner->GetInstanceID() && !e->done) {
            if (e->running) e->stopRequested = true;
            else Finish(*e);
        }
}

bool Routines::IsRunning(uint64_t id) {
    for (auto& e : Sch().entries)
        if (e->id == id) return !e->done;
    return false;
}

size_t Routines::Count() {
    size_t n = 0;
    // Finished entries may still await pruning, so the list's size would be too high.
    for (auto& e : Sch().entries) n += e->done ? 0 : 1;
    return n;
}

void Routines::RunFixedStep() {
    RunWhere([](const detail::WaitState& w) { return w.kind == detail::WaitKind::FixedStep; });
}

void Routines::RunFramePhase() {
    RunWhere([](const detail::WaitState& w) {
        return w.kind != detail::WaitKind::FixedStep && w.kind != detail::WaitKind::EndOfFrame && Due(w);
    });
}

void Routines::RunEndOfFrame() {
    RunWhere([](const detail::WaitState& w) { return w.kind == detail::WaitKind::EndOfFrame; });
}

void Routines::Clear() {
    auto& v = Sch().entries;
    for (auto& e : v)
        if (!e->running) Finish(*e);
    Prune();
}

}  // namespace engine

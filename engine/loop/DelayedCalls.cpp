// Delayed calls: a flat list checked once a frame.
#include "engine/loop/DelayedCalls.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/loop/Time.h"

namespace engine {
namespace {

// Holds calls to be made later in one shared list, each tied to its owner by instance id. Add
// computes the due time, Cancel only marks entries, and Run makes the due calls once a frame and
// then erases the marked ones.
struct Call {
    uint64_t owner;
    std::string name;
    double due;
    double repeat;  // <= 0: once
    std::function<void()> fn;
    bool cancelled = false;
};

std::vector<Call>& Calls() {
    static std::vector<Call> calls;
    return calls;
}

}  // namespace

void DelayedCalls::Add(Behaviour* owner, const std::string& name, double delay, double repeat,
                       std::function<void()> call) {
    if (!owner || !call) return;
    // A negative delay counts as zero. A zero-delay call added in Update still runs in that frame,
    // since Run comes later.
    Calls().push_back({owner->GetInstanceID(), name, Time::timeAsDouble() + std::max(0.0, delay), repeat,
                       std::move(call)});
}

// Marks instead of erasing, so a call may cancel others while Run is walking the list by index.
void DelayedCalls::Cancel(const Behaviour* owner) {
    for (auto& c : Calls())
        if (c.owner == owner->GetInstanceID()) c.cancelled = true;
}

void DelayedCalls::Cancel(const Behaviour* owner, const std::string& name) {
    for (auto& c : Calls())
        if (c.owner == owner->GetInstanceID() && c.name == name) c.cancelled = true;
}

bool DelayedCalls::IsPending(const Behaviour* owner, const std::string& name) {
    for (auto& c : Calls())
        if (!c.cancelled && c.owner == owner->GetInstanceID() && c.name == name) return true;
    return false;
}

bool DelayedCalls::IsPending(const Behaviour* owner) {
    for (auto& c : Calls())
        if (!c.cancelled && c.owner == owner->GetInstanceID()) return true;
    return false;
}

void DelayedCalls::Run() {
    auto& calls = Calls();
    const double now = Time::timeAsDouble();
    // Calls added while these run wait for the next frame.
    const size_t n = calls.size();
    for (size_t i = 0; i < n; ++i) {
        if (calls[i].cancelled || !Object::IsAlive(calls[i].owner)) {
            calls[i].cancelled = true;
            continue;
        }
        // The slack absorbs rounding: ten steps of 0.1 add up to slightly less than 1.0, yet a
        // call due at 1.0 should run then.
        if (calls[i].due > now + 1e-9) continue;
        std::function<void()> fn = calls[i].fn;  // the list may grow while it runs
        // Settled before the call, so the function can cancel its own repeats, and a one-off no
        // longer counts as pending while it runs. The next time builds on the old due time: due
        // 1.0, repeat 0.5, run at 1.2 gives 1.5, not 1.7.
        if (calls[i].repeat > 0) calls[i].due += calls[i].repeat;
        else calls[i].cancelled = true;
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("exception in a delayed call: ") + e.what());
        }
    }
    calls.erase(std::remove_if(calls.begin(), calls.end(), [](const Call& c) { return c.cancelled; }), calls.end());
}

void DelayedCalls::Clear() { Calls().clear(); }
// Includes cancelled entries until the next Run erases them.
size_t DelayedCalls::Count() { return Calls().size(); }

}  // namespace engine

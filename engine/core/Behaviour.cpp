// Behaviour: enabling, routines and delayed calls on top of the lifecycle.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/loop/DelayedCalls.h"
#include "engine/loop/Routine.h"

namespace engine {

// Forwards a behaviour's requests to the engine parts that carry them out: Lifecycle for enabling
// and the per-frame lists, Routines for coroutines and DelayedCalls for timed calls. The behaviour
// passes itself as the owner, which is how stopping or cancelling by name stays limited to its own
// entries. Destruction unregisters it from Lifecycle.
Behaviour::~Behaviour() { detail::Lifecycle::Unregister(*this); }

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    // Stored before the checks below, so a change made on an inactive object is remembered
    // although no step runs for it now.
    m_enabled = enabled;
    GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy() || m_destroyed) return;
    if (enabled) detail::Lifecycle::AwakeAndEnable(*this);
    else detail::Lifecycle::Disable(*this);
}

// The base steps mean "not overridden": the behaviour leaves that per-frame list for good.
void Behaviour::Update() {
    // Slot 0 is update, 1 fixed update and 2 late update, in this array and in DropFromList alike.
    m_wantsList[0] = false;
    detail::Lifecycle::DropFromList(*this, 0);
}
void Behaviour::FixedUpdate() {
    m_wantsList[1] = false;
    detail::Lifecycle::DropFromList(*this, 1);
}
void Behaviour::LateUpdate() {
    m_wantsList[2] = false;
    detail::Lifecycle::DropFromList(*this, 2);
}

Coroutine Behaviour::StartCoroutine(Routine routine) { return Routines::Start(this, "", std::move(routine)); }
Coroutine Behaviour::StartCoroutine(std::string name, Routine routine) {
    return Routines::Start(this, std::move(name), std::move(routine));
}
void Behaviour::StopCoroutine(const Coroutine& handle) {
    // An invalid handle is ignored, so callers need not test it first.
    if (handle.valid()) Routines::Stop(handle.id);
}
void Behaviour::StopCoroutine(const std::string& name) { Routines::StopByName(this, name); }
void Behaviour::StopAllCoroutines() { Routines::StopAll(this); }

void Behaviour::Invoke(const std::string& name, double delay, std::function<void()> call) {
    // A repeat of 0 is what sets a single call apart from InvokeRepeating.
    DelayedCalls::Add(this, name, delay, 0, std::move(call));
}
void Behaviour::InvokeRepeating(const std::string& name, double delay, double repeat, std::function<void()> call) {
    DelayedCalls::Add(this, name, delay, repeat, std::move(call));
}
void Behaviour::CancelInvoke() { DelayedCalls::Cancel(this); }
void Behaviour::CancelInvoke(const std::string& name) { DelayedCalls::Cancel(this, name); }
bool Behaviour::IsInvoking(const std::string& name) const { return DelayedCalls::IsPending(this, name); }
bool Behaviour::IsInvoking() const { return DelayedCalls::IsPending(this); }

}  // namespace engine

// Animator playback: state changes, time keeping and writing the sampled pose to the targets.
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationBindings.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/loop/Time.h"

namespace engine {

// Plays one state per controller layer and writes the pose of its clip to the target objects.
// Play, OnEnable, a new controller and a finished state's `next` change state through Enter, which
// resets the layer's run; Update advances the time and calls Apply, which samples the tracks and
// writes them. Pose writes can run other code that destroys the animator, swaps the controller or
// enters another state, so Update and Apply check for this between writes. m_layers runs parallel
// to the controller's layers, and SyncLayers brings the sizes together before it is indexed.
bool AnimatorStateInfo::IsName(std::string_view n) const {
    if (name.empty()) return false;
    return n == name || n == fullPath;
}

// While disabled this stops after making fresh runs: they have restartOnEnable set, so OnEnable
// enters the default states. The layers are entered before the first pose is written, so code run
// by a write finds them in their new states.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    m_controller = std::move(controller);
    m_layers.clear();
    SyncLayers();
    if (!isActiveAndEnabled()) return;
    for (size_t i = 0; i < m_layers.size(); ++i) {
        auto& layer = m_controller->layers()[i];
        if (!layer.states.empty()) Enter(i, layer.defaultState, 0);
    }
    for (size_t i = 0; i < m_layers.size(); ++i) Apply(i, true);
}

// Layers may be added to the controller while it is in use; their new runs start with state -1,
// which StateOf reports as none.
void Animator::SyncLayers() {
    size_t n = m_controller ? m_controller->layers().size() : 0;
    if (m_layers.size() != n) m_layers.resize(n);
}

const AnimatorState* Animator::StateOf(size_t layer) const {
    if (!m_controller || layer >= m_layers.size() || layer >= m_controller->layers().size()) return nullptr;
    auto& states = m_controller->layers()[layer].states;
    int s = m_layers[layer].state;
    return (s >= 0 && s < static_cast<int>(states.size())) ? &states[static_cast<size_t>(s)] : nullptr;
}

// `layer` must be valid in both m_layers and the controller, as it is not checked here. A state
// index out of range falls back to 0, and a layer without states gets -1 and no clip. A
// normalizedTime of 0.5 on a 2 second clip starts at 1 second; a negative one starts at 0.
void Animator::Enter(size_t layer, int state, float normalizedTime) {
    LayerRun& run = m_layers[layer];
    auto& states = m_controller->layers()[layer].states;
    if (state < 0 || state >= static_cast<int>(states.size())) state = 0;
    run.state = states.empty() ? -1 : state;
    run.clip = run.state >= 0 ? states[static_cast<size_t>(run.state)].clip : nullptr;
    float len = run.clip ? run.clip->length() : 0;
    run.time = std::max(0.0, static_cast<double>(normalizedTime) * len);
    // This lets a Play on a disabled animator survive until OnEnable, which would otherwise enter
    // the default state over it.
    run.restartOnEnable = false;
    // A state entered during a frame starts counting with the next frame, so its time is the
    // game time elapsed since the frame it was entered in.
    run.startedFrame = Time::frameCount();
    ++run.generation;
    // LocalTime is never negative, so -1 matches no time and the next Apply writes the pose.
    run.lastApplied = -1;
    run.targets.clear();
    if (run.clip) run.targets.resize(run.clip->tracks().size());
}

bool Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!m_controller) {
        Log::Warning("Animator.Play(" + std::string(stateName) + "): no controller on " + name());
        return false;
    }
    SyncLayers();
    auto& layers = m_controller->layers();
    int found = -1, foundLayer = -1;
    for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
        if (layer >= 0 && i != layer) continue;
        found = layers[static_cast<size_t>(i)].FindState(stateName);
        if (found >= 0) {
            foundLayer = i;
            break;
        }
    }
    if (found < 0) {
        Log::Warning("Animator.Play: no state \"" + std::string(stateName) + "\" on " + name());
        return false;
    }
    Enter(static_cast<size_t>(foundLayer), found, normalizedTime);
    if (isActiveAndEnabled()) Apply(static_cast<size_t>(foundLayer), true);
    return true;
}

void Animator::OnEnable() {
    if (!m_controller) return;
    SyncLayers();
    for (size_t i = 0; i < m_layers.size(); ++i) {
        if (m_layers[i].restartOnEnable) {
            auto& layer = m_controller->layers()[i];
            if (!layer.states.empty()) Enter(i, layer.defaultState, 0);
        } else {
            // A kept state resumes at its old time, and marking this frame stops Update from
            // adding the delta of the frame it was enabled in.
            m_layers[i].startedFrame = Time::frameCount();
        }
    }
    for (size_t i = 0; i < m_layers.size(); ++i) Apply(i, true);
}

void Animator::OnDisable() {
    if (m_keepState) return;
    for (auto& l : m_layers) l.restartOnEnable = true;
}

void Animator::Update() {
    if (!m_controller) return;
    SyncLayers();
    std::shared_ptr<AnimatorController> controller = m_controller;  // kept alive through the pose writes
    Ref<Animator> self(this);
    double dt = m_updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    uint64_t frame = Time::frameCount();
    for (size_t i = 0; i < m_layers.size(); ++i) {
        const AnimatorState* st = StateOf(i);
        if (!st || m_layers[i].startedFrame == frame) continue;
        LayerRun& run = m_layers[i];
        run.time = std::max(0.0, run.time + dt * static_cast<double>(st->speed) * m_speed);
        float len = run.clip ? run.clip->length() : 0;
        bool looping = run.clip && run.clip->isLooping();
        // A state without a clip has length 0, so it moves on at its first counted update. A
        // looping clip never does.
        if (!st->next.empty() && !looping && run.time >= len) {
            int next = controller->layers()[i].FindState(st->next);
            if (next >= 0) {
                // Time past the end carries over, read before Enter resets it: a 1 second clip at
                // 1.03 starts the next state at 0.03. Only one change is made per layer and
                // update, even if the overflow exceeds the next clip.
                double overflow = run.time - len;
                Enter(i, next, 0);
                m_layers[i].time = overflow;
            }
        }
        Apply(i, false);
        // `self` is tested first, since m_controller may not be read once the animator is gone.
        // After a controller swap the remaining runs belong to other layers.
        if (!self || m_controller != controller) return;
    }
}

void Animator::ResolveTargets(LayerRun& run) {
    GameObject* owner = gameObject();
    auto& tracks = run.clip->tracks();
    if (run.targets.size() != tracks.size()) run.targets.resize(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (run.targets[i]) continue;
        // Looked up again while missing, so children added after the state began are found.
        const std::string& path = tracks[i].path();
        run.targets[i] = path.empty() ? owner : owner->Find(path);
    }
}

void Animator::Apply(size_t layer, bool force) {
    if (layer >= m_layers.size() || !gameObject()) return;
    // A local owner keeps the clip and its tracks alive if a write moves the layer to another
    // state.
    std::shared_ptr<AnimationClip> clip = m_layers[layer].clip;
    if (!clip) return;
    // A non-looping 1 second clip gives 1 for both 1.2 and 1.5 seconds, which is how the check
    // below knows it is held. A zero time step also leaves this unchanged and skips the write.
    float t = clip->LocalTime(m_layers[layer].time);
    // A clip held on its last frame is written once, not every frame, so other code may move
    // what it animated once it has ended.
    if (!force && t == m_layers[layer].lastApplied) return;
    m_layers[layer].lastApplied = t;
    ResolveTargets(m_layers[layer]);

    Ref<Animator> self(this);
    const uint64_t generation = m_layers[layer].generation;
    auto& tracks = clip->tracks();
    for (size_t i = 0; i < tracks.size(); ++i) {
        // Writing a value can run other code (activity changes run OnEnable/OnDisable); stop
        // when that code destroyed this animator or moved the layer to another state.
        if (!self || layer >= m_layers.size() || m_layers[layer].generation != generation) return;
        // A track added to the clip by such code has no target slot until the next ResolveTargets.
        if (i >= m_layers[layer].targets.size()) return;
        GameObject* target = m_layers[layer].targets[i].get();
        if (!target) continue;
        const AnimationTrack& track = tracks[i];
        AnimSample s = track.Sample(t);
        Transform* tr = target->transform();
        switch (track.property()) {
            case AnimProperty::LocalPosition: {
                Vec3 p = tr->localPosition();
                tr->SetLocalPosition({s.value[0], s.value[1], p.z});
                break;
            }
            case AnimProperty::AnchoredPosition:
                if (RectTransform* rt = target->rectTransform()) rt->SetAnchoredPosition(s.vec2());
                break;
            case AnimProperty::LocalRotation: tr->SetLocalRotation(s.value[0]); break;
            case AnimProperty::LocalScale: {
                Vec3 sc = tr->localScale();
                tr->SetLocalScale({s.value[0], s.value[1], sc.z});
                break;
            }
            case AnimProperty::Color: AnimationBindings::ApplyColor(*target, s.color()); break;
            case AnimProperty::Alpha: AnimationBindings::ApplyAlpha(*target, s.value[0]); break;
            case AnimProperty::Active: target->SetActive(s.active()); break;
            case AnimProperty::Sprite: AnimationBindings::ApplySprite(*target, s.sprite); break;
        }
    }
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0) return info;
    const AnimatorState* st = StateOf(static_cast<size_t>(layer));
    if (!st) return info;
    const LayerRun& run = m_layers[static_cast<size_t>(layer)];
    info.name = st->name;
    info.fullPath = m_controller->layers()[static_cast<size_t>(layer)].name + "." + st->name;
    info.shortNameHash = AnimatorStringToHash(info.name);
    info.fullPathHash = AnimatorStringToHash(info.fullPath);
    info.speed = st->speed;
    float len = run.clip ? run.clip->length() : 0;
    info.loop = run.clip && run.clip->isLooping();
    // At speed 2 or -2 a 2 second clip lasts 1 second. Speed 0 would divide by zero, so the plain
    // length is given. The animator's own speed is not counted.
    info.length = st->speed != 0 ? len / std::fabs(st->speed) : len;
    // A state that lasts no time is over as soon as it starts.
    info.normalizedTime = len > 0 ? static_cast<float>(run.time / len) : 1.0f;
    return info;
}

bool Animator::HasState(std::string_view stateName, int layer) const {
    if (!m_controller) return false;
    auto& layers = m_controller->layers();
    for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
        if (layer >= 0 && i != layer) continue;
        if (layers[static_cast<size_t>(i)].FindState(stateName) >= 0) return true;
    }
    return false;
}

// Unlike the name form, -1 does not search all layers here.
bool Animator::HasState(int layer, int32_t hash) const {
    if (!m_controller || layer < 0 || layer >= layerCount()) return false;
    auto& l = m_controller->layers()[static_cast<size_t>(layer)];
    for (auto& st : l.states)
        if (AnimatorStringToHash(st.name) == hash || AnimatorStringToHash(l.name + "." + st.name) == hash) return true;
    return false;
}

int Animator::layerCount() const { return m_controller ? static_cast<int>(m_controller->layers().size()) : 0; }

std::string Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return m_controller->layers()[static_cast<size_t>(layer)].name;
}

std::shared_ptr<AnimationClip> Animator::FindClip(std::string_view clipName) const {
    return m_controller ? m_controller->FindClip(clipName) : nullptr;
}

}  // namespace engine

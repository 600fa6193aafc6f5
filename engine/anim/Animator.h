// The animator: plays the states of its controller, one per layer, and writes the sampled
// values to its object and its children every frame.
#pragma once

// Time advances in the animator's own Update (scaled or unscaled time), counted from the frame
// after a state was entered. While a state plays, its tracks are written every frame, overriding
// other code; a non-looping clip held on its last frame is written once, so other code may move
// what it animated afterwards. Layers are written in order, a later layer winning on a value
// both drive. A track whose path finds no object is skipped, and looked up again at the next
// write.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"

namespace engine {

// What the animator reports about the state a layer is in.
struct AnimatorStateInfo {
    std::string name;      // short name, "PopUp R"
    std::string fullPath;  // "Base Layer.PopUp R"
    float length = 0;      // seconds the state takes at its own speed
    // Time in the state over its length. It keeps growing past 1: the whole part counts the
    // loops of a looping clip, and a non-looping clip holds its last frame while it grows.
    float normalizedTime = 0;
    float speed = 1;
    bool loop = false;
    int32_t shortNameHash = 0;
    int32_t fullPathHash = 0;

    // Accepts the short name and the full path alike; an empty info matches nothing.
    bool IsName(std::string_view name) const;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Behaviour {
public:
    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return m_controller; }
    // Every layer starts over in its default state.
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);

    // Multiplies the speed of every state.
    float speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    AnimatorUpdateMode updateMode() const { return m_updateMode; }
    void SetUpdateMode(AnimatorUpdateMode mode) { m_updateMode = mode; }
    // Off (the default): disabling the animator forgets its states, and enabling it again
    // starts every layer over in its default state.
    bool keepAnimatorStateOnDisable() const { return m_keepState; }
    void SetKeepAnimatorStateOnDisable(bool keep) { m_keepState = keep; }

    // Starts the state (short name or full path) from `normalizedTime`, also when it is the
    // state already playing. layer -1 takes the first layer that has the state. The change is
    // seen at once: the state info reports the new state and its first pose is applied before
    // Play returns. On a disabled animator the request waits for the next enable, where it
    // takes the place of the default state. false when there is no such state.
    bool Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // layer -1 asks every layer.
    bool HasState(std::string_view stateName, int layer = -1) const;
    // By the hash of the short name or of the full path (StringToHash).
    bool HasState(int layer, int32_t stateHash) const;
    static int32_t StringToHash(std::string_view name) { return AnimatorStringToHash(name); }
    int layerCount() const;
    std::string GetLayerName(int layer) const;
    // The controller's clip of that name, or none.
    std::shared_ptr<AnimationClip> FindClip(std::string_view clipName) const;

    // Lifecycle.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct LayerRun {
        int state = -1;
        double time = 0;  // seconds into the state, at its speed
        bool restartOnEnable = true;
        uint64_t startedFrame = ~uint64_t{0};
        uint64_t generation = 0;  // bumped on every state change, so a pose being applied can stop
        std::shared_ptr<AnimationClip> clip;
        std::vector<Ref<GameObject>> targets;  // one per track of `clip`
        float lastApplied = -1;
    };

    const AnimatorState* StateOf(size_t layer) const;
    void SyncLayers();
    void Enter(size_t layer, int state, float normalizedTime);
    void ResolveTargets(LayerRun& run);
    void Apply(size_t layer, bool force);

    std::shared_ptr<AnimatorController> m_controller;
    std::vector<LayerRun> m_layers;
    float m_speed = 1;
    AnimatorUpdateMode m_updateMode = AnimatorUpdateMode::Normal;
    bool m_keepState = false;
};

}  // namespace engine

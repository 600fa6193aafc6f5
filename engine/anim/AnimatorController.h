// Animator controllers built in code: layers of named states, each playing one clip.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be empty: the state then lasts no time
    float speed = 1;
    // When set, a non-looping state moves on to this state of the same layer once its clip
    // has played to the end.
    std::string next;
};

struct AnimatorControllerLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0;  // index into states

    // By short name or by "<layer>.<state>"; -1 when absent.
    int FindState(std::string_view name) const;
};

class AnimatorController {
public:
    // Starts with one layer, "Base Layer".
    explicit AnimatorController(std::string name = "");

    const std::string& name() const { return m_name; }
    std::vector<AnimatorControllerLayer>& layers() { return m_layers; }
    const std::vector<AnimatorControllerLayer>& layers() const { return m_layers; }

    // Returns the new layer's index.
    int AddLayer(std::string name);
    // Adds a state to a layer (an out-of-range layer is taken as the base layer); the first
    // state of a layer is its default until SetDefaultState. A state with the name of an
    // existing one replaces it.
    AnimatorState& AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed = 1, int layer = 0);
    bool SetDefaultState(std::string_view name, int layer = 0);

    // Every distinct clip of every state, in the order the states were added.
    std::vector<std::shared_ptr<AnimationClip>> animationClips() const;
    // The first clip of that name in animationClips() order, or none.
    std::shared_ptr<AnimationClip> FindClip(std::string_view name) const;

private:
    std::string m_name;
    std::vector<AnimatorControllerLayer> m_layers;
};

// 32-bit FNV-1a of the text, as the state hashes of AnimatorStateInfo.
int32_t AnimatorStringToHash(std::string_view text);

}  // namespace engine

// State lookup and clip listing of animator controllers.
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace engine {

// Holds the states and clips of an animator, grouped in layers, and finds them by name. AddState,
// AddLayer and SetDefaultState build the data, and a state is found by its index within a layer.
// FindState accepts a short name or a full path, trying the path first: in the layer "Base Layer",
// the query "Base Layer.A.B" looks for a state "A.B", then for one named like the whole query.
int AnimatorControllerLayer::FindState(std::string_view query) const {
    std::string_view shortName = query;
    // A full path is "<layer name>.<state name>"; a state name may itself hold dots, so the
    // layer prefix is matched as a whole rather than split at the first or last dot.
    if (query.size() > name.size() && query.substr(0, name.size()) == name && query[name.size()] == '.') {
        std::string_view rest = query.substr(name.size() + 1);
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].name == rest) return static_cast<int>(i);
    }
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == shortName) return static_cast<int>(i);
    return -1;
}

AnimatorController::AnimatorController(std::string name) : m_name(std::move(name)) {
    m_layers.push_back({"Base Layer", {}, 0});
}

int AnimatorController::AddLayer(std::string name) {
    m_layers.push_back({std::move(name), {}, 0});
    return static_cast<int>(m_layers.size()) - 1;
}

AnimatorState& AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> clip, float speed,
                                            int layer) {
    // A layer out of range falls back to the base layer, while SetDefaultState refuses it.
    if (layer < 0 || layer >= static_cast<int>(m_layers.size())) layer = 0;
    auto& states = m_layers[static_cast<size_t>(layer)].states;
    // Adding a name again updates the state in place, so its index, its `next` and a default state
    // pointing at it stay as they were.
    for (auto& s : states)
        if (s.name == name) {
            s.clip = std::move(clip);
            s.speed = speed;
            return s;
        }
    states.push_back({std::move(name), std::move(clip), speed, {}});
    return states.back();
}

bool AnimatorController::SetDefaultState(std::string_view name, int layer) {
    if (layer < 0 || layer >= static_cast<int>(m_layers.size())) return false;
    auto& l = m_layers[static_cast<size_t>(layer)];
    int i = l.FindState(name);
    if (i < 0) return false;
    l.defaultState = i;
    return true;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> out;
    for (auto& l : m_layers)
        for (auto& s : l.states)
            if (s.clip && std::find(out.begin(), out.end(), s.clip) == out.end()) out.push_back(s.clip);
    return out;
}

std::shared_ptr<AnimationClip> AnimatorController::FindClip(std::string_view name) const {
    for (auto& l : m_layers)
        for (auto& s : l.states)
            if (s.clip && s.clip->name() == name) return s.clip;
    return nullptr;
}

int32_t AnimatorStringToHash(std::string_view text) {
    uint32_t h = 2166136261u;
    // FNV-1a over the bytes, in unsigned arithmetic so that the multiplication wraps; unsigned
    // char keeps bytes above 127 from being sign-extended.
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(h);
}

}  // namespace engine

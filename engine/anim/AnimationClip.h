// Key-framed animation clips: tracks on a child's placement, colour, alpha, activity or sprite.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {

// What a track drives. Position and scale touch x and y only (z is kept); active and sprite
// step from key to key, everything else interpolates.
enum class AnimProperty {
    LocalPosition,     // Vec2
    AnchoredPosition,  // Vec2, on a RectTransform (skipped elsewhere)
    LocalRotation,     // float, degrees
    LocalScale,        // Vec2
    Color,             // Color, through AnimationBindings
    Alpha,             // float, through AnimationBindings
    Active,            // bool
    Sprite,            // Ref<Sprite>, through AnimationBindings
};

// How the value travels from a key to the next one.
enum class KeyEase { Linear, Constant, EaseIn, EaseOut, EaseInOut, OutBack };

float ApplyKeyEase(KeyEase ease, float t);

struct AnimationKey {
    float time = 0;
    std::array<float, 4> value{};  // as many components as the property has
    Ref<Sprite> sprite;
    KeyEase ease = KeyEase::Linear;
};

// The sampled value of a track at one time.
struct AnimSample {
    std::array<float, 4> value{};
    Ref<Sprite> sprite;
    Vec2 vec2() const { return {value[0], value[1]}; }
    Color color() const { return {value[0], value[1], value[2], value[3]}; }
    bool active() const { return value[0] >= 0.5f; }
};

class AnimationTrack {
public:
    // `path` is a '/'-separated path of child names from the animator's object; "" is that
    // object itself.
    AnimationTrack(std::string path, AnimProperty property) : m_path(std::move(path)), m_property(property) {}

    const std::string& path() const { return m_path; }
    AnimProperty property() const { return m_property; }
    const std::vector<AnimationKey>& keys() const { return m_keys; }
    // Active and sprite tracks never interpolate.
    bool isStep() const { return m_property == AnimProperty::Active || m_property == AnimProperty::Sprite; }

    // Keys are kept sorted by time; a key at the time of an existing one replaces it.
    AnimationTrack& Key(float time, float value, KeyEase ease = KeyEase::Linear);
    AnimationTrack& Key(float time, Vec2 value, KeyEase ease = KeyEase::Linear);
    AnimationTrack& Key(float time, Color value, KeyEase ease = KeyEase::Linear);
    AnimationTrack& Key(float time, Ref<Sprite> sprite);
    AnimationTrack& KeyActive(float time, bool active);

    // Before the first key the first key holds, after the last the last one holds.
    AnimSample Sample(float time) const;

private:
    AnimationTrack& Insert(AnimationKey key);
    std::string m_path;
    AnimProperty m_property;
    std::vector<AnimationKey> m_keys;
};

class AnimationClip {
public:
    AnimationClip(std::string name, float lengthSeconds, bool loop = false)
        : m_name(std::move(name)), m_length(lengthSeconds < 0 ? 0 : lengthSeconds), m_loop(loop) {}

    const std::string& name() const { return m_name; }
    float length() const { return m_length; }
    bool isLooping() const { return m_loop; }
    void SetLooping(bool loop) { m_loop = loop; }

    // The reference stays valid for the life of the clip.
    AnimationTrack& AddTrack(std::string path, AnimProperty property);
    const std::deque<AnimationTrack>& tracks() const { return m_tracks; }

    // Clip-local time for a time since the state started: wrapped when looping, else held
    // within [0, length].
    float LocalTime(double stateTime) const;

private:
    std::string m_name;
    float m_length;
    bool m_loop;
    std::deque<AnimationTrack> m_tracks;
};

}  // namespace engine

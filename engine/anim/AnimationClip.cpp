// Key insertion and sampling of animation tracks.
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Builds tracks of timed keys and reads values back out of them. The Key overloads pack a number,
// vector, colour or sprite into one key shape and pass it to Insert, which keeps the keys in
// ascending time without duplicates. Sample relies on that order to binary-search the segment
// around a time, and blends its ends with the easing of the earlier key. LocalTime maps a state's
// running time into the clip, giving the time to sample at.
float ApplyKeyEase(KeyEase ease, float t) {
    switch (ease) {
        case KeyEase::Linear: return t;
        case KeyEase::Constant: return 0;
        case KeyEase::EaseIn: return t * t;
        case KeyEase::EaseOut: return t * (2 - t);
        case KeyEase::EaseInOut: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        // Overshoots the target and comes back: t = 0.5 gives about 1.088, while t = 0 and t = 1
        // still give 0 and 1.
        case KeyEase::OutBack: {
            constexpr float s = 1.70158f;
            float u = t - 1;
            return 1 + u * u * ((s + 1) * u + s);
        }
    }
    return t;
}

AnimationTrack& AnimationTrack::Insert(AnimationKey key) {
    auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](const AnimationKey& k, float t) { return k.time < t; });
    if (it != m_keys.end() && it->time == key.time) *it = std::move(key);
    else m_keys.insert(it, std::move(key));
    return *this;
}

AnimationTrack& AnimationTrack::Key(float time, float value, KeyEase ease) {
    AnimationKey k;
    k.time = time;
    k.value = {value, 0, 0, 0};
    k.ease = ease;
    return Insert(std::move(k));
}

AnimationTrack& AnimationTrack::Key(float time, Vec2 value, KeyEase ease) {
    AnimationKey k;
    k.time = time;
    k.value = {value.x, value.y, 0, 0};
    k.ease = ease;
    return Insert(std::move(k));
}

AnimationTrack& AnimationTrack::Key(float time, Color value, KeyEase ease) {
    AnimationKey k;
    k.time = time;
    k.value = {value.r, value.g, value.b, value.a};
    k.ease = ease;
    return Insert(std::move(k));
}

AnimationTrack& AnimationTrack::Key(float time, Ref<Sprite> sprite) {
    AnimationKey k;
    k.time = time;
    k.sprite = sprite;
    k.ease = KeyEase::Constant;
    return Insert(std::move(k));
}

AnimationTrack& AnimationTrack::KeyActive(float time, bool active) {
    AnimationKey k;
    k.time = time;
    k.value = {active ? 1.0f : 0.0f, 0, 0, 0};
    k.ease = KeyEase::Constant;
    return Insert(std::move(k));
}

AnimSample AnimationTrack::Sample(float time) const {
    AnimSample out;
    if (m_keys.empty()) return out;
    // First key strictly after `time`; the one before it is the segment's start.
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    // The time lies before the first key, so there is no earlier key to step back to.
    if (next == m_keys.begin()) {
        out.value = next->value;
        out.sprite = next->sprite;
        return out;
    }
    const AnimationKey& a = *(next - 1);
    out.value = a.value;
    out.sprite = a.sprite;
    // Past the last key `next` points at no key, so this must come before it is read.
    if (next == m_keys.end() || isStep() || a.ease == KeyEase::Constant) return out;
    const AnimationKey& b = *next;
    float span = b.time - a.time;
    float t = span > 0 ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 1.0f;
    t = ApplyKeyEase(a.ease, t);
    // From 10 to 20 with an eased t of 0.25 this gives 12.5.
    for (size_t i = 0; i < out.value.size(); ++i) out.value[i] = a.value[i] + (b.value[i] - a.value[i]) * t;
    return out;
}

AnimationTrack& AnimationClip::AddTrack(std::string path, AnimProperty property) {
    return m_tracks.emplace_back(std::move(path), property);
}

float AnimationClip::LocalTime(double stateTime) const {
    if (m_length <= 0) return 0;
    if (stateTime < 0) stateTime = 0;
    if (!m_loop) return static_cast<float>(std::min<double>(stateTime, m_length));
    // With a length of 2, a state time of 5 gives 1 and a time of 2 gives 0, the start again.
    return static_cast<float>(std::fmod(stateTime, static_cast<double>(m_length)));
}

}  // namespace engine

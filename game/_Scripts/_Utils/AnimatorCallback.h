// Plays an animator state by name and calls back once the clip of the same name has had time to
// finish; the screen transition, the splash and the main scene's start-up animation use it.
#pragma once

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/loop/Routine.h"

class AnimatorCallback : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> _animator;  // looked up again at every Play and Stop
    std::function<void()> _callback;          // the callback of the latest Play

    // Plays `clipName` from its start; `callback` runs after the length of the clip of that name.
    void Play(const std::string& clipName, std::function<void()> callback);
    // Stops every wait of this component; no callback runs.
    void Stop();
    engine::Routine playAnimationAsync(std::string clipName);

    static constexpr const char* kRoutineName = "playAnimationAsync";
};

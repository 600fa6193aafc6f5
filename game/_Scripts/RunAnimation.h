// Plays one animation when the main scene starts; when it ends, offers the daily bonus if it is
// still due and hides its object.
#pragma once

#include <string>

#include "_Scripts/_Utils/AnimatorCallback.h"
#include "engine/core/GameObject.h"

class RunAnimation : public engine::Behaviour {
public:
    engine::Ref<AnimatorCallback> m_animator;
    std::string m_runAnimationName;

    void Start() override;

private:
    void OnAnimationEnded();
};

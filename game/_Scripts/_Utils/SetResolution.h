// Device set-up of a scene: the frame-rate target and a screen that never sleeps.
#pragma once

#include "engine/core/GameObject.h"

class SetResolution : public engine::Behaviour {
public:
    void Start() override;
};

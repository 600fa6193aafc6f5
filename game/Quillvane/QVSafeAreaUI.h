// Fits a UI rectangle's anchors to the screen's safe area once, at creation.
#pragma once

#include "engine/core/GameObject.h"

class QVSafeAreaUI : public engine::Behaviour {
public:
    bool top = false;     // fit the upper-right anchor
    bool bottom = false;  // fit the lower-left anchor

    void Awake() override;
};

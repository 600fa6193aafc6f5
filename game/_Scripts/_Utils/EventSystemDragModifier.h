// Sets the UI's drag threshold in physical units, so a drag starts at the same finger travel on
// every screen density.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"

class EventSystemDragModifier : public engine::Behaviour {
public:
    float dragThresholdCM = 0.5f;
    static constexpr float inchToCm = 2.54f;
    engine::Ref<engine::EventSystem> eventSystem;

    void Awake() override;
    void SetDragThreshold();
};

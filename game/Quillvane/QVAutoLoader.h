// Popup holder: builds a fresh copy of its template each time it is enabled, drops it when disabled.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

class QVAutoLoader : public engine::Behaviour {
public:
    engine::Ref<engine::Prefab> templateForLoad;
    engine::Ref<engine::GameObject> child;

    void OnEnable() override;
    void OnDisable() override;
};

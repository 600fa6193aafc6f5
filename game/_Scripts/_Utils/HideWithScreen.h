// Popups that belong to one screen: they close when that screen is switched away.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

class HideWithScreen : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> m_objects;  // popup holders, closed with the screen

    void OnDisable() override;
};

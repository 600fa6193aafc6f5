// The screen switcher: one step forward or back between the four main screens under a covering
// transition, with the swap made part-way into it.
#pragma once

#include <functional>

#include "engine/core/GameObject.h"

class Switch : public engine::Behaviour {
public:
    bool m_isSwitching = false;  // set until the transition animation ends
    float m_switchTime = 1;      // seconds into the transition at which the screens swap

    // From screen `index` to index + 1; `done` runs right after the swap.
    void OnSwitch(int index, std::function<void()> done);
    // From screen `index` to index - 1.
    void OnReSwitch(int index, std::function<void()> done);
};

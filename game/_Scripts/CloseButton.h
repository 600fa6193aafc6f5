// Marks the button that the back key presses for the popup or screen carrying this component.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

class CloseButton : public engine::Behaviour {
public:
    engine::Ref<engine::Button> m_closeBtn;
};

// The tab row's scene record of the chapter screen; nothing reads it at run time.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

class BottomChapter : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> m_clickedImage;
    std::vector<engine::Ref<engine::Button>> m_buttons;
};

// One row of the editor's map browser: a stored map with its delete mark and load button.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class LoadList : public engine::Behaviour {
public:
    engine::Ref<engine::Toggle> m_toggle;
    engine::Ref<engine::Button> m_btnLoad;
    engine::Ref<engine::Text> m_textMapName;
    std::string m_id;
    std::string m_mapData;
};

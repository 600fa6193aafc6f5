// One chapter theme: the scenery sprites, the two colours and the wall-line texture that the hub
// dresses the scene with when a chapter is chosen.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

struct ThemeSetting {
    engine::Ref<engine::Sprite> m_hillT;
    engine::Ref<engine::Sprite> m_hillB;
    engine::Ref<engine::Sprite> m_fenceT;
    engine::Ref<engine::Sprite> m_fenceB;
    engine::Ref<engine::Sprite> m_guardT;
    engine::Ref<engine::Sprite> m_guardB;
    engine::Ref<engine::Sprite> m_guardLT;
    engine::Ref<engine::Sprite> m_guardLS;
    engine::Ref<engine::Sprite> m_house;
    engine::Ref<engine::Sprite> m_endHouse;
    engine::Ref<engine::Sprite> m_bannerBoarder;
    engine::Ref<engine::Sprite> m_locker;
    engine::Color m_underColor = engine::Color::White();
    engine::Color m_cameraColor = engine::Color::White();
    engine::Ref<engine::Texture> m_lineTexture;
};

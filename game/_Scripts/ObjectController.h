// The main-scene hub: the screens, the level caption, the hint counters, the current theme's
// board assets, and the click and level analytics that every screen sends.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"

class ObjectController : public engine::Behaviour {
public:
    static ObjectController* Instance() { return _instance.get(); }
    // No hub, or its object is gone.
    static bool IsNull();

    // The four main screens: 0 title, 1 chapter select, 2 level list, 3 game.
    std::vector<engine::Ref<engine::GameObject>> m_canvas;
    engine::Ref<engine::GameObject> m_mainTextLevelBg;
    engine::Ref<engine::Text> m_textTitleHintCount;
    engine::Ref<engine::Text> m_textChapterHintCount;
    engine::Ref<engine::Text> m_textMainHintCount;
    engine::Ref<engine::Sprite> m_endHouse;    // the current theme's house on the goal
    engine::Ref<engine::Texture> m_lineTexture;  // the current theme's wall-line texture
    std::vector<engine::Ref<engine::Sprite>> m_completeSprites;

    void Awake() override;

    void SetHintText();
    // "ClickEvent" and "GameEvent", each with one string parameter named after the action.
    void LogEventForButton(const std::string& eventAction, const std::string& eventLabel);
    void LogEventForLevel(const std::string& eventAction, const std::string& eventLabel);

private:
    static inline engine::Ref<ObjectController> _instance;
};

// One cell of a level-list row: the level button with its number, lock and cleared marks, and
// the banner border of the banner row.
#pragma once

#include <optional>
#include <string>

#include "_Scripts/_Global/GameTypes.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class LevelCell : public engine::Behaviour {
public:
    int m_btnIndex = 0;  // the level shown, 1-based within the chapter
    engine::Ref<engine::Image> m_imageLock;
    engine::Ref<engine::Image> m_imageComplete;
    engine::Ref<engine::Button> m_btnLevel;
    engine::Ref<engine::Image> m_boarderBanner;
    engine::Ref<engine::Text> m_textLevel;

    void Start() override;
    void PlaySound();

    // The built-in map of a level: "Maps/N_{0:00000}" and the like, none for a mode outside the
    // four or a chapter or level outside the mode's levels.
    static std::optional<std::string> MapResourceName(GameMode mode, int chapter, int level);

private:
    void OnLevelClick();
};

// A level-list cell.
#include "_Scripts/LevelCell.h"

#include <nlohmann/json.hpp>

#include "_Scripts/ObjectController.h"
#include "_Scripts/Static.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_Utils/SoundManager.h"
#include "_Scripts/_Utils/Switch.h"
#include "engine/core/Resources.h"
#include "engine/text/Format.h"

using namespace engine;

// Turns a mode, chapter and level into the name of a built-in map and, on a tap, loads that map
// behind a screen switch. Start hooks the button to OnLevelClick, which finds the name, reads the
// text and checks the board and its switcher; if one of these is missing, the tap ends with only
// the click sound played. The changes to the shared state wait in the callback handed to OnSwitch.
std::optional<std::string> LevelCell::MapResourceName(GameMode mode, int chapter, int level) {
    const char* prefix = nullptr;
    switch (mode) {
        case GameMode::Normal: prefix = "Maps/N_"; break;
        case GameMode::DarkMode: prefix = "Maps/D_"; break;
        case GameMode::Time: prefix = "Maps/T_"; break;
        case GameMode::Christmas: prefix = "Maps/X_"; break;
    }
    if (!prefix) return std::nullopt;
    int index = 0;
    if (mode == GameMode::Christmas) {
        if (level < 1 || level > 500) return std::nullopt;
        // Christmas is one run of 500 levels and ignores the chapter, so level 500 gives index
        // 499.
        index = level - 1;
    } else {
        if (chapter < 0 || chapter >= 5 || level < 1 || level > 100) return std::nullopt;
        // Chapters are 0-based blocks of 100 and levels are 1-based: chapter 2, level 1 in Normal
        // mode gives 200, hence "Maps/N_00200".
        index = chapter * 100 + level - 1;
    }
    return std::string(prefix) + Format("{0:00000}", index);
}

void LevelCell::Start() {
    Button* button = m_btnLevel.get();
    if (!button) return;
    // The listener keeps a Ref instead of a bare this and asks it again on each click, so a cell
    // that is gone is skipped.
    Ref<LevelCell> self(this);
    button->onClick.AddListener([self] {
        if (LevelCell* cell = self.get()) cell->OnLevelClick();
    });
}

void LevelCell::PlaySound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayFx("Button");
}

void LevelCell::OnLevelClick() {
    PlaySound();
    const std::optional<std::string> name = MapResourceName(Static::s_gameMode, Static::s_selectedChapter, m_btnIndex);
    if (!name) return;
    const std::optional<std::string> text = Resources::LoadText(*name);
    if (!text || text->empty()) return;
    TileManager* board = TileManager::Instance();
    if (!board || !board->m_switcher) return;

    // The level, its caption and the game screen's back button change only when the screens
    // really swap: a tap refused during a transition leaves everything as it was.
    const int level = m_btnIndex;
    const bool hadHub = ObjectController::Instance() != nullptr;
    std::string map = *text;
    board->m_switcher->OnSwitch(2, [level, hadHub, map] {
        ObjectController* hub = ObjectController::Instance();
        if (hadHub && hub) {
            if (GameObject* b = hub->m_btnBackToLevel.get()) b->SetActive(true);
            if (GameObject* b = hub->m_btnBackToChapter.get()) b->SetActive(false);
            if (GameObject* bg = hub->m_mainTextLevelBg.get()) bg->SetActive(true);
            if (Text* caption = hub->m_textLevel.get()) caption->SetText(Format("Lv.{0}", level));
        }
        Static::s_selectdLevel = level;
        // With exceptions turned off, malformed text parses to a discarded value, so LoadGameMap
        // gets that instead of a throw leaving the callback.
        if (TileManager* tm = TileManager::Instance()) tm->LoadGameMap(nlohmann::json::parse(map, nullptr, false));
    });
}

// Builds "GameScene", the scene of every player screen: the title, chapter select, the level list
// and the game screen with the board, the shared frame of the last two, the screen transition,
// the start-up animation, the chapter themes from the art, the popups, the sound and the back key.
#pragma once

#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

class ObjectController;
class Switch;
class TileManager;
class GameManager;
class CanvasTitle;
class CanvasChapter;
class ButtonChapter;
class LevelListAdapter;
class PopupController;
class SoundManager;
class RunAnimation;
struct ThemeSetting;

// The templates the scene clones, registered as resources.
struct GameScenePrefabs {
    static constexpr const char* kLevelRow = "GameScene/LevelRow";
    static void Register();
};

// What a build made, for the developer options and tests.
struct GameSceneObjects {
    engine::Ref<ObjectController> hub;
    engine::Ref<Switch> switcher;
    engine::Ref<TileManager> board;
    engine::Ref<GameManager> play;
    engine::Ref<CanvasTitle> title;
    engine::Ref<CanvasChapter> chapter;
    engine::Ref<LevelListAdapter> levelList;
    engine::Ref<PopupController> popups;
    engine::Ref<SoundManager> sound;
    engine::Ref<RunAnimation> intro;
    std::array<engine::Ref<engine::GameObject>, 4> screens;
    engine::Ref<engine::Button> start, freeFish, chapterBack, backToChapter, backToLevel, hint, settings;
    // Per page (GameMode order) the chapter buttons, and the tab buttons.
    std::array<std::vector<engine::Ref<ButtonChapter>>, 4> chapterButtons;
    std::vector<engine::Ref<engine::Button>> tabs;
};

class GameScene {
public:
    // Builds everything in the active scene.
    static GameSceneObjects Build();
    // The objects of the latest build (empty references once that scene is gone).
    static const GameSceneObjects& Last();
    // The six chapter themes of the art (assets/art/themes.json), in chapter order.
    static std::vector<ThemeSetting> LoadThemes();
    // The latest build rasterises the art of the screens the title does not show over its first
    // frames; this finishes it at once (tests, tools).
    static void FinishLoading();
};

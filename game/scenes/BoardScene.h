// Builds the maze board of the game scene: the board canvas with its cell pool, the cat and its
// markers, the Dark-mode shadow, the board camera, the trail lines, the Time-mode clock, the
// joypad and the play object.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

class TileManager;
class GameManager;
class Mouse;

// The templates the board uses, registered as resources.
struct BoardPrefabs {
    static constexpr const char* kTile = "Board/Tile";
    static constexpr const char* kRouteArrow = "Board/RouteArrow";
    static constexpr const char* kHintMarker = "Board/HintMarker";
    // Registers the three templates once per run.
    static void Register();
    // Gives a built cell the four wall images (left, right, top, bottom) that the editor draws
    // and touches; a cell in play has none.
    static void AddWallTargets(engine::GameObject& cell);
};

struct BoardSceneObjects {
    engine::Ref<TileManager> board;
    engine::Ref<GameManager> play;
    engine::Ref<Mouse> cat;
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Canvas> hud;  // the screen canvas holding the joypad, clock and complete mark
};

class BoardScene {
public:
    // Builds everything in the active scene. The joypad, the clock and the complete mark go on
    // `hud` (the game screen's canvas) when given, else on a screen canvas of their own; the play
    // object goes under `playParent` when given, else at the scene root.
    static BoardSceneObjects Build(engine::Transform* hud = nullptr, engine::Transform* playParent = nullptr);
};

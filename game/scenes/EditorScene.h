// Builds the map editor scene "Editor": the board with its cell pool, the maze carver, the touch
// editing, the editor screen with its width, brush, maze, save, load and export controls, the map
// browser popup and its row template, and the loading panel.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"

class TileManager;
class GameManager;
class MazeGenerator;
class CanvasMain;
class QVAutoLoader;

// The editor's templates, registered as resources.
struct EditorPrefabs {
    static constexpr const char* kTile = "Editor/Tile";  // the board's cell, touchable
    static constexpr const char* kRow = "Template/Editor/Image-List";
    static constexpr const char* kPopupLoad = "Template/Editor/PopupLoad";
    // Once per run; later calls do nothing.
    static void Register();
};

struct EditorSceneObjects {
    engine::Ref<TileManager> board;
    engine::Ref<GameManager> play;
    engine::Ref<MazeGenerator> generator;
    engine::Ref<CanvasMain> canvas;
    engine::Ref<QVAutoLoader> loadPopup;  // the map browser's holder, disabled until opened
    engine::Ref<engine::Toggle> giftToggle;
};

class EditorScene {
public:
    // Builds every object of the editor in the active scene.
    static EditorSceneObjects Build();
};

// Registers the scene "Editor" with the scene manager, once per run (the game reaches it through
// CanvasLevel.OnGoToEditor, the editor goes back with CanvasMain.OnGoToHome).
void RegisterEditorScene();

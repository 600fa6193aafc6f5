// The game's scenes.
#include "scenes/Scenes.h"

#include "engine/core/Scene.h"
#include "scenes/EditorScene.h"
#include "scenes/GameScene.h"
#include "scenes/SplashScene.h"

// Ties each scene name to the builder run for it; the splash name, registered first, marks the set
// as done for repeat calls.
void RegisterAllScenes() {
    if (engine::SceneManager::IsRegistered(scenes::kSplash)) return;
    engine::SceneManager::Register(scenes::kSplash, [](engine::Scene&) { SplashSceneBuilder::Build(); });
    engine::SceneManager::Register(scenes::kGame, [](engine::Scene&) { GameScene::Build(); });
    RegisterEditorScene();
}

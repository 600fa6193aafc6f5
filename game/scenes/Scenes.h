// Registers the game's scenes with the scene manager: "SplashScene", the first, and "GameScene".
#pragma once

namespace scenes {
constexpr const char* kSplash = "SplashScene";
constexpr const char* kGame = "GameScene";
}  // namespace scenes

// Once per run; later calls do nothing.
void RegisterAllScenes();

// Builds the splash scene: the start-up component with its splash sound, the studio logo and its
// "Splash" animation, the loading bar and caption, the event system and the device set-up.
#pragma once

#include "engine/core/GameObject.h"

class SplashScene;

struct SplashSceneObjects {
    engine::Ref<SplashScene> splash;
};

// Named apart from the start-up component of the same scene.
class SplashSceneBuilder {
public:
    static SplashSceneObjects Build();
};

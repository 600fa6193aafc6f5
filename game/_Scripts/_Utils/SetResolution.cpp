// Device set-up.
#include "_Scripts/_Utils/SetResolution.h"

#include "engine/core/Application.h"

using namespace engine;

// Asks for 60 frames per second and keeps the screen awake.
void SetResolution::Start() {
    Application::SetTargetFrameRate(60);
    Application::SetSleepTimeout(Application::kNeverSleep);
}

// Frame timing as the game reads it; the frame loop writes it.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled seconds of the current frame (the fixed step inside FixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    static double deltaTimeAsDouble();
    static double unscaledDeltaTimeAsDouble();
    static float time();  // scaled seconds since start-up (the fixed time inside FixedUpdate)
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static bool inFixedTimeStep();

    // Frame loop side.
    struct State {
        double deltaTime = 0, unscaledDeltaTime = 0;
        double time = 0, unscaledTime = 0;
        double fixedDeltaTime = 0.02, fixedTime = 0;
        double maximumDeltaTime = 1.0 / 3.0;
        double timeScale = 1;
        double realtime = 0;
        uint64_t frameCount = 0;
        bool inFixedStep = false;
    };
    static State& Mutable();
    static void Reset();
};

}  // namespace engine

// Frame timing state.
#include "engine/loop/Time.h"

namespace engine {
namespace {
// Holds the one timing State of the process, which the frame loop writes through Mutable() and the
// accessors read without locking. Values are kept as doubles and narrowed to float on reading,
// while inFixedStep switches deltaTime and time over to their fixed counterparts.
Time::State g_time;
}

Time::State& Time::Mutable() { return g_time; }
void Time::Reset() { g_time = State{}; }

float Time::deltaTime() { return static_cast<float>(g_time.inFixedStep ? g_time.fixedDeltaTime : g_time.deltaTime); }
double Time::deltaTimeAsDouble() { return g_time.inFixedStep ? g_time.fixedDeltaTime : g_time.deltaTime; }
double Time::unscaledDeltaTimeAsDouble() { return g_time.unscaledDeltaTime; }
float Time::unscaledDeltaTime() { return static_cast<float>(g_time.unscaledDeltaTime); }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return g_time.inFixedStep ? g_time.fixedTime : g_time.time; }
float Time::unscaledTime() { return static_cast<float>(g_time.unscaledTime); }
double Time::unscaledTimeAsDouble() { return g_time.unscaledTime; }
float Time::fixedDeltaTime() { return static_cast<float>(g_time.fixedDeltaTime); }
void Time::SetFixedDeltaTime(float s) {
    // Zero, negative and NaN steps are ignored and the previous one stays.
    if (s > 0) g_time.fixedDeltaTime = s;
}
float Time::fixedTime() { return static_cast<float>(g_time.fixedTime); }
float Time::maximumDeltaTime() { return static_cast<float>(g_time.maximumDeltaTime); }
void Time::SetMaximumDeltaTime(float s) {
    if (s > 0) g_time.maximumDeltaTime = s;
}
float Time::timeScale() { return static_cast<float>(g_time.timeScale); }
// Unlike the two setters above, a negative value is not ignored but becomes 0: after a scale of 1,
// passing -2 leaves 0, not 1.
void Time::SetTimeScale(float s) { g_time.timeScale = s < 0 ? 0 : s; }
uint64_t Time::frameCount() { return g_time.frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(g_time.realtime); }
double Time::realtimeSinceStartupAsDouble() { return g_time.realtime; }
bool Time::inFixedTimeStep() { return g_time.inFixedStep; }

}  // namespace engine

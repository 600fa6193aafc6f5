// The frame loop: clocks, the phases of one frame, focus and pause events, quitting.
#pragma once

#include <functional>
#include <memory>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock started; read once per frame.
    virtual double Now() = 0;
};

class RealClock : public Clock {
public:
    RealClock();
    double Now() override;

private:
    double m_start;
};

// Advances by a fixed step at each read, so a frame lasts exactly `step` seconds.
class SimulatedClock : public Clock {
public:
    explicit SimulatedClock(double step = 1.0 / 60.0) : m_step(step) {}
    double Now() override {
        m_now += m_step;
        return m_now;
    }
    void SetStep(double step) { m_step = step; }
    double step() const { return m_step; }

private:
    double m_step;
    double m_now = 0;
};

// Phases where the other engine modules hook in, in frame order.
enum class FramePhase {
    PlatformEvents,  // 2: input state, window events
    InputDispatch,   // 5: UI pointer events, gestures
    Tweens,          // 8
    Render,          // 10
    EndOfFrame,      // 11: after the end-of-frame routines
};

class Player {
public:
    static void SetClock(std::unique_ptr<Clock> clock);
    static Clock& clock();

    // Runs one frame.
    static void Step();
    static void RunFrames(int frames);
    // Runs frames until Application::Quit (or a caught stop signal), pacing to the target frame rate.
    static void Run();
    // One turn of Run's loop: a frame, or, while suspended, only the platform's events.
    // Returns whether a frame ran.
    static bool StepUnlessSuspended();
    // Hidden (the phone's background): from the frame that delivers the pause until a resume is
    // injected, no frame runs and the time away is not counted.
    static bool suspended();
    static bool inFrame();

    // Hooks run in their phase, in the order added. The id removes one.
    static int AddHook(FramePhase phase, std::function<void()> hook);
    static void RemoveHook(int id);

    // Focus and pause changes, delivered at the next frame's event phase to every active behaviour.
    static void InjectFocus(bool hasFocus);
    static void InjectPause(bool paused);
    // Runs OnApplicationQuit on every active behaviour, then closes the preferences store.
    static void NotifyQuit();

    // Modules with per-run state (tweens, input) clear it here on Reset.
    static void AddResetHandler(std::function<void()> handler);
    // Drops every scene, routine, delayed call and queued work, runs the reset handlers, and
    // restarts the clocks. Hooks stay: the modules that added them own them.
    static void Reset();

    // Fixed steps run at most this many times a frame.
    static void SetMaxFixedStepsPerFrame(int steps);
};

}  // namespace engine

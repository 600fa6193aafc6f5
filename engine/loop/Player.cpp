// One frame, in a fixed order of phases; the run loop paces frames to the target rate.
#include "engine/loop/Player.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/loop/DelayedCalls.h"
#include "engine/loop/MainThread.h"
#include "engine/loop/Routine.h"
#include "engine/loop/Time.h"
#include "engine/storage/Prefs.h"

namespace engine {
namespace {

struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
};

struct PlayerState {
    std::unique_ptr<Clock> clock = std::make_unique<RealClock>();
    bool clockStarted = false;
    double lastNow = 0;
    double accumulator = 0;
    bool inFrame = false;
    bool suspended = false;
    int maxFixedSteps = 8;
    std::vector<Hook> hooks;
    int nextHook = 1;
    std::vector<std::pair<int, bool>> events;  // 0 focus, 1 pause
    std::vector<std::function<void()>> resetHandlers;
};

PlayerState& P() {
    static PlayerState p;
    return p;
}

void RunHooks(FramePhase phase) {
    // Copy: a hook may add or remove hooks.
    std::vector<std::function<void()>> run;
    for (auto& h : P().hooks)
        if (h.phase == phase) run.push_back(h.fn);
    for (auto& fn : run) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("exception in a frame hook: ") + e.what());
        }
    }
}

}  // namespace

RealClock::RealClock()
    : m_start(std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count()) {}
double RealClock::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count() - m_start;
}

void Player::SetClock(std::unique_ptr<Clock> clock) {
    P().clock = std::move(clock);
    P().clockStarted = false;
}
Clock& Player::clock() { return *P().clock; }
bool Player::inFrame() { return P().inFrame; }

int Player::AddHook(FramePhase phase, std::function<void()> hook) {
    int id = P().nextHook++;
    P().hooks.push_back({id, phase, std::move(hook)});
    return id;
}
void Player::RemoveHook(int id) {
    auto& v = P().hooks;
    v.erase(std::remove_if(v.begin(), v.end(), [id](const Hook& h) { return h.id == id; }), v.end());
}

void Player::InjectFocus(bool f) { P().events.push_back({0, f}); }
void Player::InjectPause(bool p) {
    P().events.push_back({1, p});
    // A resume wakes the loop at once; the frame that follows delivers it.
    if (!p) P().suspended = false;
}
bool Player::suspended() { return P().suspended; }

bool Player::StepUnlessSuspended() {
    PlayerState& p = P();
    if (!p.suspended) {
        Step();
        return true;
    }
    RunHooks(FramePhase::PlatformEvents);
    p.lastNow = p.clock->Now();  // the time away counts for nothing
    return false;
}
void Player::SetMaxFixedStepsPerFrame(int steps) { P().maxFixedSteps = std::max(1, steps); }

void Player::Step() {
    PlayerState& p = P();
    using detail::Lifecycle;
    MainThread::MarkCurrent();
    p.inFrame = true;
    Time::State& t = Time::Mutable();

    // 1. Clock.
    double now = p.clock->Now();
    if (!p.clockStarted) {
        p.clockStarted = true;
        p.lastNow = now - (dynamic_cast<SimulatedClock*>(p.clock.get()) ? now : 0);
    }
    double real = std::max(0.0, now - p.lastNow);
    p.lastNow = now;
    t.unscaledDeltaTime = std::min(real, t.maximumDeltaTime);
    t.deltaTime = t.unscaledDeltaTime * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += t.unscaledDeltaTime;
    t.realtime = now;
    t.frameCount++;

    // 2. Platform events.
    RunHooks(FramePhase::PlatformEvents);
    std::vector<std::pair<int, bool>> events;
    events.swap(p.events);
    for (auto [kind, value] : events) {
        if (kind == 0) Lifecycle::BroadcastFocus(value);
        else Lifecycle::BroadcastPause(value);
        if (kind == 1) p.suspended = value;
        // Leaving the game may be the last chance to save: what the handlers saved goes to disk
        // with anything owed, and the log is folded back into the main file.
        if (kind == 0 && !value) PlayerPrefs::Flush();
    }

    // 3. First frames.
    Lifecycle::RunStarts();

    // 4. Fixed steps.
    p.accumulator += t.deltaTime;
    int steps = 0;
    while (p.accumulator + 1e-9 >= t.fixedDeltaTime && steps < p.maxFixedSteps) {
        t.inFixedStep = true;
        t.fixedTime += t.fixedDeltaTime;
        Lifecycle::RunList(Lifecycle::kFixedUpdate);
        Routines::RunFixedStep();
        t.inFixedStep = false;
        p.accumulator -= t.fixedDeltaTime;
        ++steps;
    }
    if (steps == p.maxFixedSteps) p.accumulator = std::min(p.accumulator, t.fixedDeltaTime);
    if (p.accumulator < 0) p.accumulator = 0;

    // 5. Input dispatch.
    RunHooks(FramePhase::InputDispatch);
    // 6. Update.
    Lifecycle::RunList(Lifecycle::kUpdate);
    // 7. Routines and delayed calls.
    Routines::RunFramePhase();
    DelayedCalls::Run();
    SceneManager::AdvanceAsync();
    // 8. Tweens.
    RunHooks(FramePhase::Tweens);
    // 9. LateUpdate.
    Lifecycle::RunList(Lifecycle::kLateUpdate);
    // 10. Render.
    RunHooks(FramePhase::Render);
    // 11. End of frame.
    Routines::RunEndOfFrame();
    RunHooks(FramePhase::EndOfFrame);
    // 12. Deferred destruction, then scene switches asked for during the frame.
    Lifecycle::RunDeferredDestruction();
    SceneManager::ProcessPending();
    // 13. Work posted from other threads.
    MainThread::Drain();
    p.inFrame = false;
}

void Player::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void Player::Run() {
    using clock = std::chrono::steady_clock;
    while (!Application::isQuitRequested()) {
        // A caught SIGINT or SIGTERM ends the run the way closing the window does.
        if (Application::stopSignal() != 0) {
            Application::Quit();
            break;
        }
        auto start = clock::now();
        if (!StepUnlessSuspended()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        int fps = Application::targetFrameRate();
        if (fps <= 0) fps = 60;
        auto frame = std::chrono::duration<double>(1.0 / fps);
        auto elapsed = clock::now() - start;
        if (elapsed < frame) std::this_thread::sleep_for(frame - elapsed);
    }
    NotifyQuit();
}

void Player::NotifyQuit() {
    detail::Lifecycle::BroadcastQuit();
    // After the quit handlers have saved: the store closes, folding its log back.
    PlayerPrefs::Release();
}

void Player::AddResetHandler(std::function<void()> handler) { P().resetHandlers.push_back(std::move(handler)); }

void Player::Reset() {
    PlayerState& p = P();
    SceneManager::UnloadAll();
    for (auto& h : p.resetHandlers) h();
    Routines::Clear();
    DelayedCalls::Clear();
    detail::Lifecycle::ClearQueues();
    MainThread::Clear();
    Time::Reset();
    p.events.clear();
    p.accumulator = 0;
    p.clockStarted = false;
    p.inFrame = false;
    p.suspended = false;
}

}  // namespace engine

// Resumable routines as C++20 coroutines, driven by the frame loop.
//
// g++ 12 mishandles temporaries with non-trivial destructors inside co_await expressions: keep
// every awaited operand trivially destructible (seconds as a double) or a named local.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Behaviour;

namespace detail {
enum class WaitKind : uint8_t { None, NextFrame, Seconds, RealSeconds, FixedStep, EndOfFrame, Until, Routine };
struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;           // Seconds, RealSeconds
    uint64_t frame = 0;         // the frame in which it suspended
    uint64_t routine = 0;       // Routine: the id waited for
    const std::function<bool()>* condition = nullptr;  // Until: owned by the awaiting frame
};
}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::WaitState wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }

private:
    Handle m_handle;
};

// The handle of a started routine; awaiting it waits until that routine has ended.
struct Coroutine {
    uint64_t id = 0;
    bool valid() const { return id != 0; }
    bool await_ready() const noexcept { return id == 0; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

namespace detail {
template <WaitKind K>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes in the routine phase of the next frame.
using NextFrame = detail::SimpleWait<detail::WaitKind::NextFrame>;
// Resumes after the next fixed step.
using WaitForFixedUpdate = detail::SimpleWait<detail::WaitKind::FixedStep>;
// Resumes at the end of the current frame.
using WaitForEndOfFrame = detail::SimpleWait<detail::WaitKind::EndOfFrame>;

// Resumes once the scaled game time has advanced by at least `seconds`.
struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Resumes once real time has advanced by at least `seconds`.
struct WaitForSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
// Resumes in the first routine phase where the condition holds. Keep it as a named local:
//   WaitUntil ready{[&] { return done; }};  co_await ready;
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition && condition(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// The scheduler behind Behaviour::StartCoroutine; the frame loop drives it.
class Routines {
public:
    static Coroutine Start(Behaviour* owner, std::string name, Routine routine);
    static void Stop(uint64_t id);
    static void StopByName(const Behaviour* owner, const std::string& name);
    static void StopAll(const Behaviour* owner);
    static bool IsRunning(uint64_t id);
    static size_t Count();

    static void RunFixedStep();   // after FixedUpdate
    static void RunFramePhase();  // next frame, seconds, conditions, awaited routines
    static void RunEndOfFrame();
    static void Clear();
};

}  // namespace engine

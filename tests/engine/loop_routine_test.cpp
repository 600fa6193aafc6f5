// Routines, delayed calls, fixed steps, the main-thread queue and tasks on the frame loop.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/loop/DelayedCalls.h"
#include "engine/loop/MainThread.h"
#include "engine/loop/Routine.h"
#include "engine/loop/Task.h"
#include "engine/loop/Time.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// The component that owns the routines and delayed calls under test; fixedCount also serves as the
// condition that Outer waits for.
struct Host : Behaviour {
    std::vector<std::string> log;
    int fixedCount = 0;
    void FixedUpdate() override { ++fixedCount; }
};

class RoutineTest : public ::testing::Test {
protected:
    std::unique_ptr<HeadlessWorld> world;
    Host* host = nullptr;
    void SetUp() override {
        // Each frame advances 0.01 s, and the frame counts expected in these tests are worked out
        // from that step.
        world = std::make_unique<HeadlessWorld>(0.01);
        host = GameObject::Create("host")->AddComponent<Host>();
    }
    void TearDown() override { world.reset(); }
};

// Passes through four kinds of wait in a row and logs the frame in which each one ends. The
// routine keeps the raw pointer across its waits, so the host has to outlive it.
Routine Steps(Host* h) {
    h->log.push_back("start@" + std::to_string(Time::frameCount()));
    co_await NextFrame{};
    h->log.push_back("next@" + std::to_string(Time::frameCount()));
    co_await WaitForSeconds{0.05};
    h->log.push_back("secs@" + std::to_string(Time::frameCount()));
    co_await WaitForEndOfFrame{};
    h->log.push_back("eof@" + std::to_string(Time::frameCount()));
    co_await WaitForFixedUpdate{};
    // A frame number would not tell a fixed step from an ordinary update, so this entry records
    // which of the two resumed the routine.
    h->log.push_back(std::string("fixed ") + (Time::inFixedTimeStep() ? "in" : "out"));
}

TEST_F(RoutineTest, ResumesInTheRightPhases) {
    world->Frames(1);  // frame 1
    host->StartCoroutine(Steps(host));
    ASSERT_EQ(host->log.size(), 1u);
    EXPECT_EQ(host->log[0], "start@1");  // runs at once up to its first wait
    world->Frames(1);
    EXPECT_EQ(host->log.back(), "next@2");
    // The wait starts in frame 2 and needs five frames of 0.01 s, so it ends in frame 7.
    world->Frames(5);  // 0.05 s of 0.01 s frames
    EXPECT_EQ(host->log[2], "secs@7");
    EXPECT_EQ(host->log[3], "eof@7");  // the end of the same frame
    // The last wait starts at the end of frame 7, after that frame's fixed steps, so it is met in
    // frame 8.
    world->Frames(1);
    EXPECT_EQ(host->log.back(), "fixed in");
}

// Counts once when started and once for each frame it is resumed in, so after n frames the counter
// reads n + 1.
Routine Forever(int* counter) {
    while (true) {
        ++*counter;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, StoppingByHandleNameAndAll) {
    int a = 0, b = 0, c = 0;
    Coroutine ha = host->StartCoroutine(Forever(&a));
    host->StartCoroutine("named", Forever(&b));
    host->StartCoroutine(Forever(&c));
    world->Frames(2);
    EXPECT_EQ(a, 3);
    host->StopCoroutine(ha);
    host->StopCoroutine("named");
    world->Frames(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
    // The third routine was not stopped, so it goes on: one count at the start plus four frames.
    EXPECT_EQ(c, 5);
    host->StopAllCoroutines();
    world->Frames(2);
    EXPECT_EQ(c, 5);
    // Stopped routines must leave the registry as well, not just stop being resumed.
    EXPECT_EQ(Routines::Count(), 0u);
}

// The count is 3 after the start and two frames with the component disabled, then stays there once
// the object is inactive.
TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingTheComponentDoesNot) {
    int n = 0;
    host->StartCoroutine(Forever(&n));
    host->SetEnabled(false);
    world->Frames(2);
    EXPECT_EQ(n, 3);
    host->gameObject()->SetActive(false);
    world->Frames(2);
    EXPECT_EQ(n, 3);
    host->gameObject()->SetActive(true);
    world->Frames(2);
    EXPECT_EQ(n, 3);  // not restarted
}

TEST_F(RoutineTest, DestructionStopsRoutinesAndRunsTheirCleanup) {
    // The routine's loop has no exit, so the guard's destructor can run only when the suspended
    // coroutine itself is destroyed. The flag therefore shows that its locals were cleaned up.
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    };
    bool cleaned = false;
    // The flag is a parameter, not a capture: a coroutine copies its parameters into its own
    // frame, while captures stay in the lambda object and would dangle if that went away first.
    auto body = [](bool* flag) -> Routine {
        Guard g{flag};
        while (true) co_await NextFrame{};
    };
    host->StartCoroutine(body(&cleaned));
    world->Frames(1);
    Destroy(host->gameObject());
    world->Frames(1);
    EXPECT_TRUE(cleaned);
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    host->gameObject()->SetActive(false);
    int n = 0;
    Coroutine h = host->StartCoroutine(Forever(&n));
    EXPECT_FALSE(h.valid());
    // Forever counts before its first wait, so a zero shows that the body was not entered at all.
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(world->log().Contains(LogLevel::Error, "inactive"));
}

Routine Inner(std::vector<std::string>* log) {
    log->push_back("inner");
    co_await WaitForSeconds{0.03};
    log->push_back("inner done");
}

Routine Outer(Host* h, std::vector<std::string>* log) {
    Coroutine inner = h->StartCoroutine(Inner(log));
    // Waiting on the handle resumes this routine after Inner has ended, so "inner done" must come
    // before "outer resumed" in the log.
    co_await inner;
    log->push_back("outer resumed");
    // The condition is a named local, so co_await must accept an lvalue as well as a temporary. It
    // lives in the coroutine's frame and stays valid while the routine is suspended.
    WaitUntil flag{[h] { return h->fixedCount >= 10; }};
    co_await flag;
    log->push_back("condition met");
}

TEST_F(RoutineTest, AwaitingAnotherRoutineAndAConditionNamedLocal) {
    std::vector<std::string> log;
    host->StartCoroutine(Outer(host, &log));
    // Two frames are 0.02 s, short of Inner's 0.03 s, so neither routine has moved on.
    world->Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
    world->RunUntil([&] { return log.size() >= 3; }, 1.0);
    EXPECT_EQ(log[1], "inner done");
    EXPECT_EQ(log[2], "outer resumed");
    world->RunUntil([&] { return log.size() >= 4; }, 1.0);
    EXPECT_EQ(log.back(), "condition met");
    EXPECT_GE(host->fixedCount, 10);
}

Routine Throws() {
    // Waiting first makes the exception surface when the loop resumes the routine, not inside
    // StartCoroutine.
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    int n = 0;
    host->StartCoroutine(Throws());
    host->StartCoroutine(Forever(&n));
    world->Frames(3);
    EXPECT_TRUE(world->log().Contains(LogLevel::Error, "boom"));
    // One count at the start plus three frames: the routine started after the throwing one did not
    // miss a turn.
    EXPECT_EQ(n, 4);
    EXPECT_EQ(Routines::Count(), 1u);
}

TEST_F(RoutineTest, WaitsUseScaledTimeAndRealtimeIgnoresTheScale) {
    bool scaled = false, real = false;
    auto a = [](bool* f) -> Routine {
        co_await WaitForSeconds{0.1};
        *f = true;
    };
    auto b = [](bool* f) -> Routine {
        co_await WaitForSecondsRealtime{0.1};
        *f = true;
    };
    host->StartCoroutine(a(&scaled));
    host->StartCoroutine(b(&real));
    // With the scale at 0, twenty frames are 0.2 s of real time but no game time, so only the
    // realtime wait can end.
    Time::SetTimeScale(0);
    world->Frames(20);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    Time::SetTimeScale(1);
    // The scaled wait still needs its full 0.1 s, which is ten frames; the eleventh leaves room
    // for rounding.
    world->Frames(11);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineTest, FixedStepsFollowTheAccumulatedTime) {
    // 0.01 s frames, 0.02 s fixed steps: one fixed step every other frame.
    world->Frames(10);
    EXPECT_EQ(host->fixedCount, 5);
}

TEST_F(RoutineTest, DelayedCallsByNameRepeatCancelAndDieWithTheirOwner) {
    int once = 0, rep = 0;
    host->Invoke("Once", 0.05, [&] { ++once; });
    host->InvokeRepeating("Rep", 0.02, 0.02, [&] { ++rep; });
    EXPECT_TRUE(host->IsInvoking("Once"));
    world->Frames(4);
    EXPECT_EQ(once, 0);
    world->Frames(1);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(host->IsInvoking("Once"));
    // The calls fell due at 0.02 s and 0.04 s; five frames reach 0.05 s, before the third at 0.06
    // s.
    EXPECT_EQ(rep, 2);
    host->CancelInvoke("Rep");
    world->Frames(10);
    EXPECT_EQ(rep, 2);
    host->InvokeRepeating("Rep", 0, 0.01, [&] { ++rep; });
    world->Frames(1);
    Destroy(host->gameObject());
    world->Frames(5);
    // An upper bound, not an exact count: it allows two calls at most between the restart and the
    // owner's destruction, whereas calls that outlived the owner would pass it within the five
    // frames.
    EXPECT_LE(rep, 4);
    EXPECT_EQ(DelayedCalls::Count(), 0u);
}

}  // namespace

namespace {

TEST(MainThreadTest, WorkFromOtherThreadsRunsAtTheFrameEndInPostOrder) {
    HeadlessWorld world;
    std::vector<int> order;
    std::thread t([&] {
        // The index is copied because it changes with each turn of the loop. The vector is shared
        // without a lock, since the posted work runs on the test's own thread and the poster has
        // been joined by then.
        for (int i = 0; i < 5; ++i) MainThread::Post([&order, i] { order.push_back(i); });
    });
    t.join();
    EXPECT_TRUE(order.empty());
    world.Frames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(TaskTest, ContinuationsRunOnTheMainThreadOnce) {
    HeadlessWorld world;
    TaskCompletionSource<std::string> source;
    Task<std::string> task = source.task();
    // The counter is atomic so that a continuation run wrongly on the worker would still be
    // counted properly.
    std::atomic<int> calls{0};
    std::string got;
    bool onMain = false;
    task.ContinueWith([&](const Task<std::string>& t) {
        ++calls;
        got = t.Result();
        onMain = MainThread::IsCurrent();
    });
    world.Frames(1);
    std::thread worker([&] {
        EXPECT_TRUE(source.SetResult("hello"));
        // The first result wins: the second call returns false, and the continuation below still
        // sees "hello".
        EXPECT_FALSE(source.SetResult("again"));
    });
    worker.join();
    // The result is already set here, but the continuation waits for the main thread's next frame.
    EXPECT_EQ(calls.load(), 0);
    world.Frames(1);
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(got, "hello");
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsFaulted());

    TaskCompletionSource<int> failing;
    failing.SetError("no network");
    EXPECT_TRUE(failing.task().IsFaulted());
    // Reading the result of a failed task throws instead of returning a default value.
    EXPECT_THROW(failing.task().Result(), std::runtime_error);
}

}  // namespace

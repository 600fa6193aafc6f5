// Single tweens on the real frame loop: timing, kill and complete, dying targets, loops, delay,
// time scale, relative ends, punches and callbacks that change the tween list mid-update.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/loop/Player.h"
#include "engine/loop/Time.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// Runs single tweens on the real Player loop, with a simulated clock that makes each frame 1/60 s.
// A test creates a tween, advances time with Frames and then checks positions and the events list
// that Note's callbacks fill. Frame counts follow from durations: 0.1 s is 6 frames and 0.2 s is
// 12. Player is static state shared between tests, so the fixture resets it before and after each
// one. The parameterized fixtures below add only their parameter.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Player::Reset();
        Player::SetClock(std::make_unique<SimulatedClock>(1.0 / 60));
    }
    void TearDown() override { Player::Reset(); }

    // The tests never delete the returned pointer. It dangles once the object is destroyed, so
    // after that a test may use only a Ref or nothing at all.
    static Transform* NewTransform(Vec3 at = {}) {
        Transform* t = GameObject::Create("cat")->transform();
        t->SetPosition(at);
        return t;
    }
    static void Frames(int n) { Player::RunFrames(n); }
    static int Frame() { return static_cast<int>(Time::frameCount()); }

    LogCapture log{true};
    std::vector<std::string> events;
    // The callback owns a copy of the text but points at the fixture, so it must not run after the
    // fixture is gone. TearDown resets the player while events still exists.
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

using Events = std::vector<std::string>;

// A tween never eats the time of the frame it was made in, wherever in the frame that was.
class Spawner : public Behaviour {
public:
    std::function<void()> onUpdate;
    // Empties onUpdate before calling it, so the callback runs in one frame only. If the callback
    // sets a new onUpdate, that one is kept for the next frame.
    void Update() override {
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

// Starts the same tween from three places: between frames, from an Update and from a tween
// callback. In each case it must first move in the following frame and finish 12 frames after it
// was made, since 0.2 s at 60 fps is 12 frames.
TEST_F(TweenTest, MadeInFrameNAtSixtyFpsA02sTweenCompletesInFrameNPlus12) {
    Transform* t = NewTransform();
    int made = -1, done = -1;
    auto start = [&] {
        made = Frame();
        tween::MoveX(t, 1, 0.2)->SetEase(Ease::Linear).OnComplete([&] { done = Frame(); });
    };

    // Between frames.
    start();
    Frames(1);
    EXPECT_FLOAT_EQ(t->position().x, 1.0f / 12);
    // More frames than the tween needs, so that a late finish shows up as a wrong done and not as
    // a missing one.
    Frames(20);
    EXPECT_EQ(done, made + 12);

    // In an Update, before the tween phase of the same frame.
    t->SetPosition({});
    t->gameObject()->AddComponent<Spawner>()->onUpdate = start;
    // The Update makes the tween and the tween phase follows in the same frame, so x must still be
    // 0 afterwards.
    Frames(1);
    EXPECT_EQ(t->position().x, 0) << "moved in the frame it was made in";
    Frames(20);
    EXPECT_EQ(done, made + 12);

    // In a tween callback, while the manager walks its list.
    t->SetPosition({});
    // A zero delay fires in the next frame's tween phase, which puts start inside the manager's
    // walk.
    tween::DelayedCall(0, start);
    Frames(1);
    EXPECT_EQ(t->position().x, 0);
    Frames(20);
    EXPECT_EQ(done, made + 12);
}

class TweenKillTest : public TweenTest, public ::testing::WithParamInterface<bool> {};

// Six of twelve frames leave a linear move at x = 0.5. A plain kill stops there and reports only
// the kill; a completing kill jumps to 1 first and reports step, complete and kill in that order.
TEST_P(TweenKillTest, KillStopsWhereItStandsOrCompletesFirst) {
    const bool complete = GetParam();
    Transform* t = NewTransform();
    auto tw = tween::MoveX(t, 1, 0.2);
    tw->SetEase(Ease::Linear).OnComplete(Note("complete")).OnKill(Note("kill")).OnStepComplete(Note("step"));
    Frames(6);
    tw->Kill(complete);
    const float at = t->position().x;
    if (complete) {
        EXPECT_EQ(at, 1.0f);
    } else {
        EXPECT_FLOAT_EQ(at, 0.5f);
    }
    EXPECT_EQ(events, complete ? (Events{"step", "complete", "kill"}) : (Events{"kill"}));
    // The handle outlives the kill, so a dead tween can still be asked about its state and killed
    // again.
    EXPECT_FALSE(tw->IsActive());
    tw->Kill(complete);  // a second kill does nothing
    Frames(10);
    EXPECT_EQ(t->position().x, at);
    EXPECT_EQ(events.size(), complete ? 3u : 1u);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutCompleting, TweenKillTest, ::testing::Bool());

// Kill with completion finishes both of a's tweens in the order they were made and returns how
// many it took. The tween on b stays, which leaves one active.
TEST_F(TweenTest, KillByTargetTakesOnlyThatTargetsTweensAndCountsThem) {
    Transform* a = NewTransform();
    Transform* b = NewTransform();
    tween::MoveX(a, 1, 1)->OnComplete(Note("a moved"));
    tween::Scale(a, 2, 1)->OnComplete(Note("a scaled"));
    tween::MoveX(b, 1, 1);
    Frames(1);
    EXPECT_TRUE(tween::IsTweening(a));
    EXPECT_EQ(tween::Kill(a, true), 2);
    EXPECT_EQ(events, (Events{"a moved", "a scaled"}));
    EXPECT_EQ(a->position().x, 1);
    EXPECT_FALSE(tween::IsTweening(a));
    EXPECT_EQ(tween::ActiveCount(), 1);
    // Nothing is left on a, so the count is 0; this also goes through the Ref form of the call.
    EXPECT_EQ(tween::Kill(Ref<Transform>(a)), 0);
}

// Destroy is deferred, so the tween may still update once in the frame that follows. After the
// object is gone, neither its updates nor its complete or kill callbacks may run.
TEST_F(TweenTest, TweenDiesSilentlyWithItsTarget) {
    Transform* t = NewTransform();
    Ref<Transform> ref(t);
    tween::MoveX(t, 1, 0.5)->OnUpdate(Note("update")).OnComplete(Note("complete")).OnKill(Note("kill"));
    Frames(3);
    events.clear();
    Destroy(t->gameObject());
    Frames(1);  // still alive through this frame's tween phase; gone at its end
    EXPECT_FALSE(ref);
    // Drops updates logged during the target's last live frame.
    events.clear();
    Frames(60);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(tween::ActiveCount(), 0);
}

// The tween on a was made first and updates first, so b's target is gone before b's tween has ever
// updated. That is why not even one "b" may be logged. A target that dies this way also suppresses
// OnKill.
TEST_F(TweenTest, CallbackThatDestroysAnotherTweensTargetMidUpdate) {
    // Under the sanitizers: the second tween must not touch its freed transform.
    Transform* a = NewTransform();
    Transform* b = NewTransform();
    GameObject* bObject = b->gameObject();
    tween::MoveX(a, 1, 0.1)->OnUpdate([&] {
        // Clearing bObject in the same step keeps a's later updates from destroying it a second
        // time.
        if (bObject) DestroyImmediate(std::exchange(bObject, nullptr));
    });
    tween::MoveX(b, 1, 0.1)->OnUpdate(Note("b")).OnKill(Note("b killed"));
    // Its own target, from inside its own last update: the completion must not follow.
    Transform* c = NewTransform();
    GameObject* cObject = c->gameObject();
    TweenPtr tc = tween::MoveX(c, 1, 0.1);
    // The raw pointer stays valid inside the callback because tc holds the tween until the test
    // ends.
    Tween* raw = tc.get();
    tc->OnUpdate([&, raw] {
          // Six steps of 1/60 may add up to slightly less than 0.1, hence the small margin. The
          // fifth update is at about 0.083, so only the last one gets through.
          if (raw->Elapsed() > 0.1 - 1e-9) DestroyImmediate(cObject);
      })
        .OnComplete(Note("c"))
        .OnKill(Note("c killed"));
    Frames(10);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(a->position().x, 1);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

// One row for TweenLoopTest; stepEnds needs one entry per loop.
struct LoopCase {
    LoopType type;
    int loops;
    std::vector<float> stepEnds;  // x at each OnStepComplete
};

class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

// The move goes from 2 to 3. Restart ends each loop at 3, Yoyo alternates between 3 and 2, and
// Incremental adds the distance of 1 each time for 3, 4, 5. Starting at 2 tells a return to the
// start apart from a return to zero.
TEST_P(TweenLoopTest, LoopEndsAndCounts) {
    const LoopCase& c = GetParam();
    Transform* t = NewTransform({2, 0, 0});
    std::vector<float> ends;
    int completes = 0;
    auto tw = tween::MoveX(t, 3, 0.1);  // 6 frames a loop
    tw->SetLoops(c.loops, c.type).OnStepComplete([&] { ends.push_back(t->position().x); }).OnComplete([&] {
        ++completes;
    });
    // Stops one frame short of the end: with 3 loops that is frame 17 of 18, with two loops
    // counted and no completion yet.
    Frames(6 * c.loops - 1);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(tw->CompletedLoops(), c.loops - 1);
    Frames(1);
    EXPECT_EQ(ends, c.stepEnds);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tw->CompletedLoops(), c.loops);
    EXPECT_FALSE(tw->IsActive());
    // Duration covers the loops together, 0.3 s for three loops of 0.1 s.
    EXPECT_DOUBLE_EQ(tw->Duration(), 0.1 * c.loops);
}

INSTANTIATE_TEST_SUITE_P(Types, TweenLoopTest,
                         ::testing::Values(LoopCase{LoopType::Restart, 3, {3, 3, 3}},
                                           LoopCase{LoopType::Yoyo, 2, {3, 2}},
                                           LoopCase{LoopType::Yoyo, 3, {3, 2, 3}},
                                           LoopCase{LoopType::Incremental, 3, {3, 4, 5}}));

// 45 frames are seven and a half loops. The eighth runs backward and ends at 0, so Complete must
// put x at 0 and not at the tween's end value 1.
TEST_F(TweenTest, EndlessLoopsRunUntilCompletedAtTheEndOfTheCurrentLoop) {
    Transform* t = NewTransform();
    auto tw = tween::MoveX(t, 1, 0.1);
    tw->SetLoops(-1, LoopType::Yoyo).OnComplete(Note("complete"));
    Frames(6 * 7 + 3);  // half-way through the 8th loop, a backward one
    EXPECT_TRUE(tw->IsActive());
    EXPECT_EQ(tw->CompletedLoops(), 7);
    tw->Complete();
    EXPECT_EQ(t->position().x, 0);
    EXPECT_EQ(events, (Events{"complete"}));
    EXPECT_FALSE(tw->IsActive());
}

// The delay uses up frames 1 to 6, so OnStart comes in frame 6 and the value is still 4 there.
// Half-way through the move, in frame 9, it is 4 + 6 * 0.5 = 7, and frame 12 reaches 10.
TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
    float value = 0;
    int started = -1, done = -1;
    auto tw = tween::To([&] { return value; }, [&](float v) { value = v; }, 10.0f, 0.1);
    tw->SetDelay(0.1).SetEase(Ease::Linear).OnStart([&] { started = Frame(); }).OnComplete([&] { done = Frame(); });
    Frames(3);
    EXPECT_EQ(value, 0);
    value = 4;  // changed during the delay: the tween starts from here
    Frames(3);
    EXPECT_EQ(started, 6);
    EXPECT_EQ(value, 4);
    Frames(3);
    EXPECT_FLOAT_EQ(value, 7);
    Frames(3);
    EXPECT_EQ(done, 12);
    EXPECT_EQ(value, 10);
}

// With the scale at 0 only unscaled tweens advance: the delayed call at 0.1 s, then the move at
// 0.2 s. The scaled move and the call switched to scaled time are the two still active.
TEST_F(TweenTest, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    Time::SetTimeScale(0);
    Transform* scaled = NewTransform();
    Transform* unscaled = NewTransform();
    tween::MoveX(scaled, 1, 0.2);
    tween::MoveX(unscaled, 1, 0.2)->SetUnscaled().OnComplete(Note("unscaled"));
    tween::DelayedCall(0.1, Note("delayed call"));  // unscaled unless told otherwise
    tween::DelayedCall(0.1, Note("scaled call"))->SetUnscaled(false);
    Frames(12);
    EXPECT_EQ(events, (Events{"delayed call", "unscaled"}));
    EXPECT_EQ(unscaled->position().x, 1);
    EXPECT_EQ(scaled->position().x, 0);
    EXPECT_EQ(tween::ActiveCount(), 2);
}

// The start is read when the tween first runs, not when it is made, so the end is (5, 5) + (1, -1)
// = (6, 4). The integer tween starts from 3 and its two incremental loops add 7 each: 3, 10, 17.
TEST_F(TweenTest, RelativeEndIsAddedToTheStartReadWhenTheTweenStarts) {
    Transform* t = NewTransform({2, 3, 0});
    tween::Move(t, {1, -1, 0}, 0.1)->SetRelative();
    t->SetPosition({5, 5, 0});  // before the tween's first frame
    Frames(6);
    EXPECT_EQ(t->position(), (Vec3{6, 4, 0}));

    int n = 0;
    tween::To([&] { return n; }, [&](int v) { n = v; }, 7, 0.1)->SetRelative().SetLoops(2, LoopType::Incremental);
    n = 3;
    Frames(12);
    EXPECT_EQ(n, 17);
}

// Linear steps of 10/6 give 1.67, 3.33, 5, 6.67, 8.33 and 10, which must round to the nearest
// integer; cutting off the fraction would give 1 in the first frame.
TEST_F(TweenTest, IntegerValuesRoundAndFloatValuesInterpolate) {
    std::vector<int32_t> seen;
    tween::To([] { return int32_t{0}; }, [&](int32_t v) { seen.push_back(v); }, 10, 0.1)->SetEase(Ease::Linear);
    float f = 0;
    tween::Value(2, 4, 0.1, [&](float v) { f = v; })->SetEase(Ease::Linear);
    Frames(3);
    EXPECT_EQ(seen.back(), 5);
    EXPECT_FLOAT_EQ(f, 3);
    Frames(3);
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 3, 5, 7, 8, 10}));
    EXPECT_EQ(f, 4);
}

// 1.1 and 0.9 have no exact float form, so adding and removing offsets could end slightly off. The
// exact comparison requires the start value itself to come back. The limits prove a swing to both
// sides: above 1.2 and below 1.05.
TEST_F(TweenTest, PunchSwingsAroundTheStartAndEndsOnItExactly) {
    Transform* t = NewTransform();
    t->SetLocalScale({1.1f, 0.9f, 1});
    const Vec3 start = t->localScale();
    tween::PunchScale(t, {0.3f, 0.3f, 0}, 0.5, 6, 1)->OnComplete(Note("done"));
    // Both begin outside the reach of the punch, so the first frame replaces them.
    float lowest = 10, highest = -10;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        lowest = std::min(lowest, t->localScale().x);
        highest = std::max(highest, t->localScale().x);
    }
    EXPECT_EQ(events, (Events{"done"}));
    EXPECT_EQ(t->localScale(), start);
    EXPECT_GT(highest, start.x + 0.1f);
    EXPECT_LT(lowest, start.x - 0.05f);
}

// Three of twelve frames give 0.25, and the five paused frames add nothing. Goto to 0.15 of 0.2 s
// gives 0.75, and three more frames finish the move. Auto-kill has to be off, or the finished
// tween would not be there to restart.
TEST_F(TweenTest, PauseGotoAndRestart) {
    Transform* t = NewTransform();
    auto tw = tween::MoveX(t, 1, 0.2);
    tw->SetEase(Ease::Linear).SetAutoKill(false).OnComplete(Note("complete"));
    Frames(3);
    tw->Pause();
    Frames(5);
    EXPECT_FLOAT_EQ(t->position().x, 0.25f);
    EXPECT_FALSE(tw->IsPlaying());
    // Goto writes the value at once, without a frame and while the tween is paused.
    tw->Goto(0.15);
    EXPECT_FLOAT_EQ(t->position().x, 0.75f);
    tw->Play();
    Frames(3);
    EXPECT_EQ(events, (Events{"complete"}));
    EXPECT_TRUE(tw->IsActive()) << "auto-kill is off";
    tw->Restart();
    EXPECT_EQ(t->position().x, 0);
    Frames(12);
    EXPECT_EQ(events, (Events{"complete", "complete"}));
    EXPECT_EQ(t->position().x, 1);
}

// The tween on a lasts one frame, and its callback acts on two tweens that come later in the list.
// Their callbacks run inside Kill and Complete, which fixes the order of the events. The new tween
// joins the list during the walk but gets no time until the next frame.
TEST_F(TweenTest, CallbacksMayKillCompleteAndMakeTweensWhileTheManagerWalks) {
    Transform* a = NewTransform();
    Transform* b = NewTransform();
    Transform* c = NewTransform();
    TweenPtr tb = tween::MoveX(b, 1, 1);
    TweenPtr tc = tween::MoveX(c, 1, 1);
    tb->OnKill(Note("b killed"));
    tc->OnComplete(Note("c completed"));
    TweenPtr made;
    tween::MoveX(a, 1, 1 / 60.0)->OnComplete([&] {
        events.push_back("a completed");
        tb->Kill();
        tc->Complete();
        made = tween::MoveY(a, 1, 0.1);
        made->OnComplete(Note("made completed"));
    });
    Frames(1);
    EXPECT_EQ(events, (Events{"a completed", "b killed", "c completed"}));
    EXPECT_EQ(a->position().y, 0) << "a tween made during the update waits for the next frame";
    Frames(6);
    EXPECT_EQ(events.back(), "made completed");

    // Everything killed, from a callback.
    tween::MoveX(a, 5, 1);
    // The call that kills everything is itself a tween being walked, so the list must survive
    // losing the current entry too.
    tween::DelayedCall(0, [] { tween::KillAll(); });
    Frames(2);
    EXPECT_EQ(tween::ActiveCount(), 0);
}

// Unlike Kill, a reset runs no OnKill. Callbacks may point at objects that are going away as well,
// so silence matters here.
TEST_F(TweenTest, ResetClearsEveryTweenWithoutCallbacks) {
    Transform* t = NewTransform();
    tween::MoveX(t, 1, 1)->OnKill(Note("kill")).OnComplete(Note("complete"));
    Frames(2);
    Player::Reset();
    EXPECT_EQ(tween::ActiveCount(), 0);
    EXPECT_TRUE(events.empty());
    // The clock is installed again after the reset, in the same order as in SetUp.
    Player::SetClock(std::make_unique<SimulatedClock>(1.0 / 60));
    float v = 0;
    tween::Value(0, 1, 0.1, [&](float x) { v = x; });  // the manager runs again after a reset
    Frames(6);
    EXPECT_EQ(v, 1);
}

// The call returns a real handle so that chained setters work on it, but the tween never plays or
// reports anything. The warning in the log is the only sign of the missing transform.
TEST_F(TweenTest, NullTransformGivesADeadTween) {
    auto tw = tween::Move(nullptr, {1, 1, 0}, 0.2);
    ASSERT_NE(tw, nullptr);
    tw->SetEase(Ease::Linear).OnComplete(Note("complete"));
    Frames(20);
    EXPECT_FALSE(tw->IsActive());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "missing transform"));
}

}  // namespace

// Sequences on the real frame loop: the cat stepping tile to tile at any frame rate, layout of
// joins, inserts and prepends, loops, kills from inside, dying targets and nesting.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/loop/Player.h"
#include "engine/loop/Time.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

using Events = std::vector<std::string>;

// Plays sequences on the real Player loop and compares the events list, the positions and the
// frame numbers with the layout of the timeline. Start sets the frame length, Step builds linear
// moves as children, and Frames advances the loop. A sequence drives its children by their slots,
// so a child's time comes from the sequence and not from the frame in which it was added. Some
// tests swap in a clock with one long frame to make a single update cross several boundaries.
class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override { Start(1.0 / 60); }
    void TearDown() override { Player::Reset(); }

    // A test may call this again for another frame length, but before it makes any tweens, because
    // the reset clears them.
    static void Start(double frameSeconds) {
        Player::Reset();
        Player::SetClock(std::make_unique<SimulatedClock>(frameSeconds));
    }
    static Transform* NewTransform(Vec3 at = {}) {
        Transform* t = GameObject::Create("cat")->transform();
        t->SetPosition(at);
        return t;
    }
    static void Frames(int n) { Player::RunFrames(n); }
    static int Frame() { return static_cast<int>(Time::frameCount()); }
    // Linear, so positions between tiles are easy to state.
    static TweenPtr Step(Transform* t, Vec3 to, double seconds) {
        TweenPtr m = tween::Move(t, to, seconds);
        m->SetEase(Ease::Linear);
        return m;
    }

    LogCapture log{true};
    Events events;
    // The callback points at the fixture, so it may run only while the fixture lives; TearDown
    // resets the player before that ends.
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};

// The parameter is the length of a frame in seconds.
class CatStepsTest : public SequenceTest, public ::testing::WithParamInterface<double> {};

// The headline case: five 0.2 s steps last 1.0 s at every frame length, each step lands on its
// tile exactly and reports once, in order, even when one frame spans several steps.
TEST_P(CatStepsTest, FiveStepsLastOneSecondAndLandOnEveryTile) {
    const double dt = GetParam();
    Start(dt);
    Time::SetMaximumDeltaTime(1);  // let the longest frame through whole
    // Chosen so that start + (end - start) * 1 misses the end in float: landing must be exact.
    const Vec3 tiles[] = {{0.3f, 0}, {1.4f, 0}, {1.4f, 2.3f}, {0.1f, 2.3f}, {0.1f, 0.2f}};
    Transform* cat = NewTransform({0, 0, 0});

    // Records which step ended, in which frame and where the cat stood at that moment.
    struct Landing {
        int step, frame;
        Vec3 at;
    };
    std::vector<Landing> landings;
    // Collects the steps whose OnStart finds the cat anywhere but exactly on the previous tile.
    std::vector<int> startsOffTile;
    auto seq = tween::Sequence();
    for (int k = 0; k < 5; ++k) {
        TweenPtr m = Step(cat, tiles[k], 0.2);
        const Vec3 from = k == 0 ? Vec3{0, 0, 0} : tiles[k - 1];
        // k and from are copied because they end with each pass of the loop, long before the
        // callback runs.
        m->OnStart([&, k, from] {
            if (!(cat->position() == from)) startsOffTile.push_back(k);
        });
        m->OnComplete([&, k] { landings.push_back({k, Frame(), cat->position()}); });
        // The callback goes to the current end of the timeline, so tile k is noted at 0.2 * (k +
        // 1) seconds.
        seq->Append(m).AppendCallback(Note("tile " + std::to_string(k)));
    }
    EXPECT_NEAR(seq->Duration(), 1.0, 1e-12);
    int doneFrame = -1;
    double doneElapsed = -1;
    seq->OnComplete([&] {
        doneFrame = Frame();
        doneElapsed = seq->Elapsed();
        events.push_back("done");
    });

    // The limit makes a sequence that never ends fail the checks below and not hang the run. The
    // shortest frame length needs 120 frames.
    for (int i = 0; i < 1000 && seq->IsActive(); ++i) Frames(1);
    // Extra frames would bring out a second report of a step or of the end.
    Frames(3);

    // Gives the first frame whose end reaches time t. With dt = 0.45 the five steps end in frames
    // 1, 1, 2, 2 and 3. The small subtraction absorbs division error, so that 0.2 s at 60 fps
    // gives 12 and not 13.
    const auto frameOf = [dt](double t) { return static_cast<int>(std::ceil(t / dt - 1e-6)); };
    ASSERT_EQ(landings.size(), 5u);
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(landings[k].step, k);
        EXPECT_EQ(landings[k].frame, frameOf(0.2 * (k + 1)));
        EXPECT_EQ(landings[k].at, tiles[k]);
    }
    EXPECT_TRUE(startsOffTile.empty());
    EXPECT_EQ(events, (Events{"tile 0", "tile 1", "tile 2", "tile 3", "tile 4", "done"}));
    EXPECT_EQ(doneFrame, frameOf(1.0));
    // The elapsed time stops at the duration: with 0.45 s frames the third one reaches 1.35 s, yet
    // the sequence reports 1.0.
    EXPECT_NEAR(doneElapsed, 1.0, 1e-9);
    EXPECT_EQ(cat->position(), tiles[4]);
}

// 0.45 s is longer than two steps, so one frame has to finish several of them in order.
INSTANTIATE_TEST_SUITE_P(FrameLengths, CatStepsTest,
                         ::testing::Values(1.0 / 120, 1.0 / 60, 1.0 / 45, 1.0 / 30, 1.0 / 20, 0.45));

// Prepend moves what is already placed by 0.1 s, so the scale inserted at 0.5 ends up at 0.6.
// InsertCallback comes after that, and its 0.45 stays as given. Join starts y together with x, the
// last appended child. The inserted scale lies past the previous end and stretches the sequence to
// 0.7 s.
TEST_F(SequenceTest, LayoutOfIntervalsJoinsInsertsPrependsAndCallbacksInTimelineOrder) {
    Transform* t = NewTransform();
    auto seq = tween::Sequence();
    seq->PrependInterval(0.1);
    seq->Append(tween::LocalMoveX(t, 1, 0.2)->SetEase(Ease::Linear).OnComplete(Note("x")));
    seq->Join(tween::LocalMoveY(t, 1, 0.1)->SetEase(Ease::Linear).OnComplete(Note("y")));
    seq->AppendInterval(0.1);
    seq->Insert(0.5, tween::Scale(t, 2, 0.1)->OnComplete(Note("scale")));
    seq->Prepend(tween::LocalRotate(t, 90, 0.1)->OnComplete(Note("rotate")));
    // Rotate 0-0.1, x 0.2-0.4, y 0.2-0.3, interval to 0.5, scale 0.6-0.7.
    seq->InsertCallback(0.45, Note("at 0.45")).AppendCallback(Note("at the end")).OnComplete(Note("done"));
    EXPECT_NEAR(seq->Duration(), 0.7, 1e-12);

    // At 0.25 s x has run 0.05 of its 0.2 s and y 0.05 of its 0.1 s, hence 0.25 and 0.5. The scale
    // has not begun and must be untouched.
    seq->Goto(0.25);
    EXPECT_EQ(events, (Events{"rotate"}));
    EXPECT_EQ(t->localRotation(), 90);
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(t->localPosition().y, 0.5f);
    EXPECT_EQ(t->localScale(), Vec3::One());

    // One jump to the end still meets every entry in timeline order: the joined y ends first.
    seq->Complete();
    // Rotate appears once: a child that ended before the jump does not report again.
    EXPECT_EQ(events, (Events{"rotate", "y", "x", "at 0.45", "scale", "at the end", "done"}));
    EXPECT_EQ(t->localScale(), (Vec3{2, 2, 2}));
    EXPECT_FALSE(seq->IsActive());
}

// One row for TwoLoops: the full event log of both passes and the x where the cat ends.
struct SequenceLoopCase {
    LoopType type;
    Events events;
    float endX;
};

class SequenceLoopTest : public SequenceTest, public ::testing::WithParamInterface<SequenceLoopCase> {};

// The two passes take 0.4 s. Eleven short frames reach 0.1833 s and the long one 0.3333 s, which
// is 0.1333 s into the second pass.
TEST_P(SequenceLoopTest, TwoLoops) {
    const SequenceLoopCase& c = GetParam();
    Transform* cat = NewTransform();
    auto seq = tween::Sequence();
    seq->Append(Step(cat, {1, 0, 0}, 0.1)->OnComplete(Note("a")))
        .Append(Step(cat, {2, 0, 0}, 0.1)->OnComplete(Note("b")))
        .SetLoops(2, c.type)
        .OnStepComplete(Note("loop"))
        .OnComplete(Note("done"));
    Frames(11);
    // One long frame across the loop's end and the first step of the next pass, to 0.3333 s.
    Player::SetClock(std::make_unique<SimulatedClock>(0.15));
    Frames(1);
    Player::SetClock(std::make_unique<SimulatedClock>(1.0 / 60));
    // Restart plays forward again, so a has ended once more and the cat is a third of the way from
    // 1 to 2. Yoyo runs back from 2, where 0.1333 s leaves 0.0667 s on the timeline and x =
    // 0.6667.
    if (c.type == LoopType::Restart) {
        EXPECT_EQ(events, (Events{"a", "b", "loop", "a"}));
        EXPECT_NEAR(cat->position().x, 1.3333f, 1e-4f);
    } else {
        EXPECT_EQ(events, (Events{"a", "b", "loop"}));
        EXPECT_NEAR(cat->position().x, 0.6667f, 1e-4f);
    }
    // Four frames would finish the second pass; the rest show that nothing is reported after the
    // end.
    Frames(20);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(cat->position().x, c.endX);
}

INSTANTIATE_TEST_SUITE_P(
    Types, SequenceLoopTest,
    ::testing::Values(SequenceLoopCase{LoopType::Restart, {"a", "b", "loop", "a", "b", "loop", "done"}, 2},
                      // The backward half plays the values back without the children's callbacks.
                      SequenceLoopCase{LoopType::Yoyo, {"a", "b", "loop", "loop", "done"}, 0}));

// The sequence is killed from a callback of its own child while it still has time to hand out. The
// long frame goes from 0.15 to 0.25 s, and the 0.05 s left after the second step must not start
// the third. The kill also ends the unstarted child and leaves no completion to report.
TEST_F(SequenceTest, ChildCallbackThatKillsItsRunningSequence) {
    Transform* cat = NewTransform();
    auto seq = tween::Sequence();
    TweenPtr third = Step(cat, {3, 0, 0}, 0.1);
    third->OnStart(Note("third started"));
    seq->Append(Step(cat, {1, 0, 0}, 0.1)->OnComplete(Note("first")))
        .Append(Step(cat, {2, 0, 0}, 0.1)->OnComplete([&] {
            events.push_back("second");
            seq->Kill();
        }))
        .Append(third)
        .OnComplete(Note("sequence completed"))
        .OnKill(Note("sequence killed"));
    Frames(9);  // the long frame below crosses the second step's end by half a step
    Player::SetClock(std::make_unique<SimulatedClock>(0.1));
    Frames(1);
    Player::SetClock(std::make_unique<SimulatedClock>(1.0 / 60));
    Frames(30);
    EXPECT_EQ(events, (Events{"first", "second", "sequence killed"}));
    // The second step put its end value in place before its callback ran, so the cat stands
    // exactly on 2.
    EXPECT_EQ(cat->position().x, 2);
    EXPECT_FALSE(third->IsActive());
    EXPECT_EQ(tween::ActiveCount(), 0);
}

// After 0.05 s the first step is still under way. Kill(true) finishes it, plays the others in
// timeline order and completes the sequence before reporting the kill.
TEST_F(SequenceTest, KillWithCompletionRunsTheRestInOrder) {
    Transform* cat = NewTransform();
    auto seq = tween::Sequence();
    for (int k = 1; k <= 3; ++k)
        seq->Append(Step(cat, {float(k), 0, 0}, 0.1)->OnComplete(Note("step " + std::to_string(k))));
    seq->OnComplete(Note("done")).OnKill(Note("killed"));
    Frames(3);
    EXPECT_EQ(tween::Kill(cat), 0) << "the steps are the sequence's; it has no target of its own";
    seq->Kill(true);
    EXPECT_EQ(events, (Events{"step 1", "step 2", "step 3", "done", "killed"}));
    EXPECT_EQ(cat->position().x, 3);
}

// The killed child's 0.1 s still passes, so after 12 frames the cat is where the first step left
// it. The third step reads its start only when it begins, so it moves from 1 to 3 and passes 2
// half-way.
TEST_F(SequenceTest, KilledChildKeepsItsSlotButIsSkipped) {
    Transform* cat = NewTransform();
    TweenPtr second = Step(cat, {2, 0, 0}, 0.1);
    second->OnComplete(Note("second"));
    auto seq = tween::Sequence();
    seq->Append(Step(cat, {1, 0, 0}, 0.1)).Append(second).Append(Step(cat, {3, 0, 0}, 0.1)).OnComplete(Note("done"));
    second->Kill();
    Frames(12);
    EXPECT_EQ(cat->position().x, 1) << "the cat waits out the killed step";
    Frames(3);
    EXPECT_FLOAT_EQ(cat->position().x, 2);  // half-way from 1 to 3
    Frames(3);
    EXPECT_EQ(events, (Events{"done"}));
    EXPECT_EQ(cat->position().x, 3);
}

// The callback runs at 0.1 s, in frame 6. The new tween gets its first time in frame 7 and ends
// six frames after it was made, in frame 12; y must still be 0 at the end of frame 6.
TEST_F(SequenceTest, CallbackThatStartsANewTweenGivesItTheNextFrame) {
    Transform* cat = NewTransform();
    Transform* bowl = NewTransform();
    TweenPtr bounce;
    int madeIn = -1, bounced = -1;
    auto seq = tween::Sequence();
    seq->Append(Step(cat, {1, 0, 0}, 0.1)).AppendCallback([&] {
        madeIn = Frame();
        bounce = tween::MoveY(bowl, 1, 0.1);
        bounce->OnComplete([&] { bounced = Frame(); });
    });
    Frames(6);
    EXPECT_EQ(madeIn, 6);
    EXPECT_EQ(bowl->position().y, 0);
    Frames(10);
    EXPECT_EQ(bounced, 12);
}

// The first child destroys its own target from its completion callback. The third child has the
// same target, so it neither starts nor reports a kill, but the sequence passes over it and still
// completes.
TEST_F(SequenceTest, ChildDiesSilentlyWithItsTargetAndTheSequenceGoesOn) {
    Transform* a = NewTransform();
    Transform* b = NewTransform();
    auto seq = tween::Sequence();
    seq->Append(Step(a, {1, 0, 0}, 0.1)->OnComplete([&] {
           events.push_back("a stepped");
           DestroyImmediate(a->gameObject());
       }))
        .Append(Step(b, {1, 0, 0}, 0.1)->OnComplete(Note("b stepped")))
        .Append(Step(a, {2, 0, 0}, 0.1)->OnStart(Note("a again")).OnKill(Note("a killed")))
        .OnComplete(Note("done"));
    Frames(30);
    EXPECT_EQ(events, (Events{"a stepped", "b stepped", "done"}));
    EXPECT_EQ(b->position().x, 1);

    // A sequence bound to an object dies with it, children and all, without a word.
    Transform* c = NewTransform();
    events.clear();
    // SetTarget ties the whole sequence to c. The ten frames after Destroy go past the 0.1 s end
    // of the step, so a sequence that had lived on would have logged something.
    auto bound = tween::Sequence();
    bound->Append(Step(c, {1, 0, 0}, 0.1)->OnComplete(Note("c stepped")).OnKill(Note("c killed")))
        .SetTarget(c->gameObject())
        .OnKill(Note("killed"));
    Frames(2);
    Destroy(c->gameObject());
    Frames(10);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(bound->IsActive());
}

// The inner sequence fills 0.2 s of the outer one, which lasts 0.1 + 0.2 + 0.1 = 0.4 s, or 24
// frames. Its completion must be reported before the step that follows it.
TEST_F(SequenceTest, NestedSequencePlaysInItsSlot) {
    Transform* cat = NewTransform();
    auto inner = tween::Sequence();
    inner->Append(Step(cat, {1, 1, 0}, 0.1)->OnComplete(Note("inner 1")))
        .Append(Step(cat, {2, 1, 0}, 0.1)->OnComplete(Note("inner 2")))
        .OnComplete(Note("inner done"));
    auto outer = tween::Sequence();
    outer->Append(Step(cat, {1, 0, 0}, 0.1)->OnComplete(Note("outer 1")))
        .Append(inner)
        .Append(Step(cat, {3, 1, 0}, 0.1)->OnComplete(Note("outer 3")))
        .OnComplete(Note("done"));
    TweenPtr stray = tween::Value(0, 1, 1, nullptr);
    // If this were accepted, the inner sequence would grow by one second after the outer one had
    // fixed its slot. The unchanged duration below shows that it was not.
    inner->Append(stray);  // refused: the inner sequence belongs to the outer one now
    // The refused tween is still on its own, so the test ends it here.
    stray->Kill();
    EXPECT_NEAR(outer->Duration(), 0.4, 1e-12);
    Frames(24);
    EXPECT_EQ(events, (Events{"outer 1", "inner 1", "inner 2", "inner done", "outer 3", "done"}));
    EXPECT_EQ(cat->position(), (Vec3{3, 1, 0}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused"));
}

}  // namespace

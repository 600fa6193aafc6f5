// Keys and the pointer over frames: pressed, held, released, the back key, quick taps.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/loop/Player.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

using InputTest = WorldTest;

// The rows run in order on one world, so each row starts from the key state the row before left
// behind. The third row's press is a repeat only because the first row's press has not been
// released yet.
TEST_F(InputTest, KeysGoDownStayHeldAndComeUpFrameByFrame) {
    struct Frame {
        std::vector<std::pair<KeyCode, bool>> inject;
        bool down, held, up;
    };
    const Frame frames[] = {
        {{{KeyCode::UpArrow, true}}, true, true, false},
        {{}, false, true, false},
        {{{KeyCode::UpArrow, true}}, false, true, false},  // the system's key repeat is not a new press
        {{{KeyCode::UpArrow, false}}, false, false, true},
        {{}, false, false, false},
        {{{KeyCode::UpArrow, true}, {KeyCode::UpArrow, false}}, true, false, true},  // both inside one frame
        {{{KeyCode::UpArrow, false}}, false, false, false},  // released while up: nothing
    };
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(testing::Message() << "frame " << n++);
        // The row's events are all injected before the single frame is stepped, so they land in
        // the same frame. That is how the press and release of the sixth row give down and up
        // together with held false.
        for (auto [key, down] : f.inject) Input::InjectKey(key, down);
        world->Frames(1);
        EXPECT_EQ(Input::GetKeyDown(KeyCode::UpArrow), f.down);
        EXPECT_EQ(Input::GetKey(KeyCode::UpArrow), f.held);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::UpArrow), f.up);
        // W is not injected here, so this catches a key's state leaking into another key.
        EXPECT_FALSE(Input::GetKey(KeyCode::W));
    }
}

TEST_F(InputTest, InjectedInputWaitsForTheNextFrameAndResetClearsIt) {
    Input::InjectKey(KeyCode::W, true);
    // Injecting only queues the event; the queries read the state that the last stepped frame
    // applied.
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    world->Frames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_EQ(static_cast<int>(KeyCode::W), 'w');  // the platform layer passes SDL's codes through
    EXPECT_EQ(static_cast<int>(KeyCode::Alpha7), '7');

    Input::InjectReleaseAll();  // focus lost with the key held
    world->Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::anyKey());

    // S has been applied and D is still in the queue when Reset runs, so both the held state and
    // the pending events must be cleared. Dropping just one of them fails one of the two checks
    // below.
    Input::InjectKey(KeyCode::S, true);
    world->Frames(1);
    Input::InjectKey(KeyCode::D, true);  // queued, never applied
    Player::Reset();
    world->Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::S));
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
}

TEST_F(InputTest, BackKeyIsReportedInTheFrameEscapeIsReleased) {
    Input::InjectKey(KeyCode::Escape, true);
    world->Frames(1);
    EXPECT_FALSE(Input::BackKeyPressed());
    world->Frames(1);
    EXPECT_FALSE(Input::BackKeyPressed());
    Input::InjectKey(KeyCode::Escape, false);
    world->Frames(1);
    EXPECT_TRUE(Input::BackKeyPressed());
    world->Frames(1);
    EXPECT_FALSE(Input::BackKeyPressed());
}

TEST_F(InputTest, PointerTapInsideOneFrameIsStillSeen) {
    Input::InjectPointer(PointerPhase::Move, {10, 10});
    Input::InjectPointer(PointerPhase::Down, {100, 200});
    Input::InjectPointer(PointerPhase::Up, {104, 201});
    world->Frames(1);
    // The two edges are kept separately from the held state, so a tap that starts and ends in one
    // frame reports both edges while the button reads as up.
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), (Vec2{104, 201}));
    // Three events were injected and two remain. This has to be an ASSERT because the next line
    // indexes the list.
    ASSERT_EQ(Input::pointerEvents().size(), 2u);  // a hover move while up is not a pointer event
    EXPECT_EQ(Input::pointerEvents()[0].phase, PointerPhase::Down);

    Input::InjectPointer(PointerPhase::Down, {50, 50});
    world->Frames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    Input::InjectPointer(PointerPhase::Move, {60, 70});
    world->Frames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The delta is measured from the previous frame's position: (60, 70) - (50, 50) = (10, 20).
    EXPECT_EQ(Input::mouseDelta(), (Vec2{10, 20}));
    // A frame without input empties the event list and zeroes the delta, even though the button is
    // still held down.
    world->Frames(1);
    EXPECT_TRUE(Input::pointerEvents().empty());
    EXPECT_EQ(Input::mouseDelta(), (Vec2{0, 0}));
}

}  // namespace

// The gesture stream: swipe classification, the event sequence of a touch, and picking.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::WorldTest;
using S = SwipeDirection;

namespace {

// Each direction owns 45 degrees centred on its axis, so the borders lie at 22.5, 67.5, 112.5 and
// so on: 20 degrees is still Right, 25 is already UpRight. The length limit is inclusive, as 10
// counts against a threshold of 10 while 9.99 gives None.
TEST(SwipeClassification, EightSectorsAroundTheCircleAndNothingBelowTheThreshold) {
    struct Case {
        float degrees, length;
        SwipeDirection expected;
    };
    const Case cases[] = {
        {0, 30, S::Right},     {20, 30, S::Right},     {-20, 30, S::Right},   {25, 30, S::UpRight},
        {45, 30, S::UpRight},  {65, 30, S::UpRight},   {70, 30, S::Up},       {90, 30, S::Up},
        {110, 30, S::Up},      {115, 30, S::UpLeft},   {135, 30, S::UpLeft},  {160, 30, S::Left},
        {180, 30, S::Left},    {-160, 30, S::Left},    {-135, 30, S::DownLeft}, {-110, 30, S::Down},
        {-90, 30, S::Down},    {-70, 30, S::Down},     {-65, 30, S::DownRight}, {-45, 30, S::DownRight},
        {22.5f, 30, S::UpRight},  // a boundary belongs to the sector counter-clockwise from it
        {90, 9.99f, S::None},  {90, 10, S::Up},        {0, 0, S::None},
    };
    for (const Case& c : cases) {
        // Angles run counter-clockwise from the positive x axis with y pointing up, so 90 degrees
        // is Up.
        Vec2 v{c.length * std::cos(c.degrees * kDeg2Rad), c.length * std::sin(c.degrees * kDeg2Rad)};
        EXPECT_EQ(Gestures::ClassifySwipe(v, 10), c.expected)
            << c.degrees << " degrees, length " << c.length << ": " << Gestures::ToString(Gestures::ClassifySwipe(v, 10));
    }
}

class GestureTest : public WorldTest {
protected:
    std::vector<GestureEvent> events;
    // The handle of the fixture's own subscription, kept so that a test can drop it.
    int sub = 0;

    // Fixes the screen size and density after the base setup, because the expected fractions and
    // the drag threshold are computed from these numbers. From then on every gesture event is
    // copied into the events list.
    void SetUp() override {
        WorldTest::SetUp();
        Application::SetScreenSize(750, 1334);
        Application::SetDpi(326);
        sub = Gestures::Subscribe([this](const GestureEvent& e) { events.push_back(e); });
    }

    std::vector<GestureType> Types() const {
        std::vector<GestureType> t;
        for (auto& e : events) t.push_back(e.type);
        return t;
    }
    // Passing false for frame only injects the input, so that several phases can fall into one
    // frame; the next call with a frame then processes them together.
    void Pointer(PointerPhase phase, Vec2 p, bool frame = true) {
        Input::InjectPointer(phase, p);
        if (frame) world->Frames(1);
    }
};

using T = GestureType;

TEST_F(GestureTest, DragStartsPastTheThresholdReportsEachMovedFrameAndFollowsTurns) {
    // 2 mm at 326 dots per inch is 2 * 326 / 25.4, about 25.7 pixels.
    EXPECT_NEAR(Gestures::dragThresholdPixels(), 2 * 326 / 25.4f, 1e-3f);
    Pointer(PointerPhase::Down, {100, 600});
    Pointer(PointerPhase::Move, {110, 600});
    // The offset from the start is (20, 2), about 20.1 pixels, so no drag begins yet.
    Pointer(PointerPhase::Move, {120, 602});  // still under 2 mm
    EXPECT_EQ(Types(), (std::vector<T>{T::TouchStart}));
    // Event positions are fractions of the screen's width and height, not pixels.
    EXPECT_NEAR(events[0].position.x, 100 / 750.0f, 1e-6f);
    EXPECT_NEAR(events[0].position.y, 600 / 1334.0f, 1e-6f);

    Pointer(PointerPhase::Move, {150, 600});
    // At 50 pixels the threshold is passed, and the same frame yields both DragStart and the first
    // Drag.
    EXPECT_EQ(Types(), (std::vector<T>{T::TouchStart, T::DragStart, T::Drag}));
    EXPECT_EQ(events[1].swipe, S::Right);
    EXPECT_EQ(events[2].swipe, S::Right);
    world->Frames(2);  // held still: no drag events
    EXPECT_EQ(events.size(), 3u);

    // Turning upwards without lifting the finger: the drag soon reports Up.
    for (int i = 1; i <= 4; ++i) Pointer(PointerPhase::Move, {150, 600 + 40.0f * i});
    // The three earlier events plus one Drag for each of the four moves.
    EXPECT_EQ(events.size(), 7u);
    EXPECT_EQ(events.back().type, T::Drag);
    EXPECT_EQ(events.back().swipe, S::Up);
    // The delta covers only the latest move of 40 pixels, not the whole path since the touch
    // began.
    EXPECT_NEAR(events.back().delta.y, 40 / 1334.0f, 1e-6f);

    // Lifting at the last position adds no further Drag, only DragEnd and then TouchUp. The start
    // position still refers to the point first touched.
    Pointer(PointerPhase::Up, {150, 760});
    EXPECT_EQ(Types(), (std::vector<T>{T::TouchStart, T::DragStart, T::Drag, T::Drag, T::Drag, T::Drag, T::Drag,
                                       T::DragEnd, T::TouchUp}));
    EXPECT_NEAR(events.back().startPosition.x, 100 / 750.0f, 1e-6f);
    EXPECT_FALSE(Gestures::isTouching());
}

TEST_F(GestureTest, TapsAndFlicksInsideOneFrameKeepTheirEvents) {
    Pointer(PointerPhase::Down, {300, 300}, false);
    // The finger shifts by (2, 1), about 2.2 pixels and far under the threshold, so the touch
    // stays a tap with no direction.
    Pointer(PointerPhase::Up, {302, 301});
    EXPECT_EQ(Types(), (std::vector<T>{T::TouchStart, T::TouchUp}));
    EXPECT_EQ(events.back().swipe, S::None);

    events.clear();
    Pointer(PointerPhase::Down, {300, 300}, false);
    Pointer(PointerPhase::Move, {300, 250}, false);
    Pointer(PointerPhase::Move, {300, 200}, false);
    Pointer(PointerPhase::Up, {300, 200});
    // Both moves keep their own Drag although they share a frame: the first, 50 pixels long, also
    // gives DragStart. The direction is Down because y decreases.
    EXPECT_EQ(Types(), (std::vector<T>{T::TouchStart, T::DragStart, T::Drag, T::Drag, T::DragEnd, T::TouchUp}));
    EXPECT_EQ(events[1].swipe, S::Down);
    EXPECT_EQ(events[4].swipe, S::Down);
}

TEST_F(GestureTest, PicksTheUIFirstThenTheColliderUnderTheMainCamera) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;
    GameObject* play = GameObject::Create("Play");
    play->SetTag("Board");
    play->AddComponent<BoxCollider2D>()->size = {4, 4};

    // The middle of the 750 x 1334 screen, which the camera at x = y = 0 maps to the world origin,
    // inside the 4 x 4 collider.
    Vec2 centre{375, 667};
    Pointer(PointerPhase::Down, centre, false);
    Pointer(PointerPhase::Up, centre);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].pickedObject.get(), play);
    EXPECT_EQ(events[0].pickedTag, "Board");
    EXPECT_FALSE(events[0].pickedUI);

    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* pad = GameObject::CreateUI("JoyPad", canvas->transform());
    pad->SetTag("JoyPad");
    pad->rectTransform()->SetSizeDelta({300, 300});
    pad->AddComponent<Image>();
    events.clear();
    Pointer(PointerPhase::Down, centre);
    // The target is picked at touch start and carried by the later events. With orthographicSize
    // 5, 667 pixels are 5 units, so 200 pixels are about 1.5 units: still within the collider's
    // half height of 2, where a fresh pick could find Play.
    Pointer(PointerPhase::Move, centre + Vec2{0, 200});  // the pad moves away under the finger...
    Pointer(PointerPhase::Up, centre + Vec2{0, 200});
    for (const GestureEvent& e : events) {  // ...but the touch keeps what it picked
        EXPECT_EQ(e.pickedObject.get(), pad);
        EXPECT_EQ(e.pickedTag, "JoyPad");
        EXPECT_TRUE(e.pickedUI);
    }

    events.clear();
    // This maps to about (-2.7, -4.9) in the world, outside the collider's range of -2 to 2, and
    // is far from the pad in the centre.
    Pointer(PointerPhase::Down, {10, 10}, false);  // nothing there
    Pointer(PointerPhase::Up, {10, 10});
    EXPECT_FALSE(events[0].pickedObject);
    EXPECT_EQ(events[0].pickedTag, "");
}

TEST_F(GestureTest, CollidersFollowTheirTransformAndTheNearestOneWins) {
    GameObject* diamond = GameObject::Create("Diamond");
    diamond->transform()->SetLocalScale({2, 2, 1});
    diamond->transform()->SetLocalRotation(45);
    auto* box = diamond->AddComponent<BoxCollider2D>();  // a 2 x 2 square turned into a diamond
    struct Case {
        Vec2 p;
        bool inside;
    };
    // The corners of the turned square lie on the axes at about 1.41, so 1.3 is inside and 1.5
    // outside. The point (0.9, 0.9) is 1.27 from the centre along a diagonal, where the edge is at
    // 1, so it misses although the unturned square would contain it.
    const Case cases[] = {{{0, 0}, true}, {{1.3f, 0}, true}, {{0, -1.3f}, true}, {{0.9f, 0.9f}, false}, {{1.5f, 0}, false}};
    for (const Case& c : cases) EXPECT_EQ(box->OverlapPoint(c.p), c.inside) << c.p.x << "," << c.p.y;

    GameObject* later = GameObject::Create("Later");
    later->AddComponent<BoxCollider2D>();
    // Both colliders cover the origin at the same depth, and the one created later wins the tie.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->gameObject(), later);
    diamond->transform()->SetPosition({0, 0, -1});  // nearer the camera
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);
    box->SetEnabled(false);
    // A disabled collider is passed over even though it is nearer, and so is one on an inactive
    // object below; with both out, the result is null.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->gameObject(), later);
    later->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

class SwipeCounter : public GestureListener {
public:
    std::vector<SwipeDirection> drags;
    int touches = 0;
    void OnTouchStart(const GestureEvent&) override { ++touches; }
    void OnDrag(const GestureEvent& e) override { drags.push_back(e.swipe); }
};

TEST_F(GestureTest, ListenersHearWhileEnabledAndSubscriptionsCanBeDropped) {
    auto* listener = GameObject::Create("Controller")->AddComponent<SwipeCounter>();
    int dragStarts = 0;
    // This overload delivers one event type only, so the counter needs no check of its own.
    int filtered = Gestures::Subscribe(GestureType::DragStart, [&](const GestureEvent&) { ++dragStarts; });
    // A whole swipe within one frame: its single move of 100 pixels gives exactly one DragStart
    // and one Drag.
    auto swipeLeft = [&] {
        Pointer(PointerPhase::Down, {400, 400}, false);
        Pointer(PointerPhase::Move, {300, 400}, false);
        Pointer(PointerPhase::Up, {300, 400});
    };
    swipeLeft();
    EXPECT_EQ(listener->touches, 1);
    EXPECT_EQ(listener->drags, (std::vector<S>{S::Left}));
    EXPECT_EQ(dragStarts, 1);

    // Silences all three receivers in their own ways: the listener by disabling it, the filtered
    // counter and the fixture's recorder through their handles.
    listener->SetEnabled(false);
    Gestures::Unsubscribe(filtered);
    Gestures::Unsubscribe(sub);
    events.clear();
    swipeLeft();
    EXPECT_EQ(listener->touches, 1);
    EXPECT_EQ(dragStarts, 1);
    EXPECT_TRUE(events.empty());

    listener->SetEnabled(true);
    swipeLeft();
    // Enabling is enough to hear again, without subscribing anew. The total is 2 and not 3 because
    // the swipe made while disabled is not delivered later.
    EXPECT_EQ(listener->touches, 2);
}

}  // namespace

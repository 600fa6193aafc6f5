// Picking and clicking through the event system: stacking, canvases, groups, masks, drags.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using testing_support::WorldTest;

namespace {

class UIEventsTest : public WorldTest {
protected:
    GameObject* canvas = nullptr;

    void SetUp() override {
        WorldTest::SetUp();
        Application::SetScreenSize(750, 1334);
        Application::SetDpi(326);
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        canvas = MakeCanvas("Canvas", 0);
    }
    void TearDown() override {
        Application::SetScreenSize(750, 1334);
        WorldTest::TearDown();
    }

    static GameObject* MakeCanvas(const char* name, int order, RenderMode mode = RenderMode::ScreenSpaceOverlay) {
        GameObject* go = GameObject::CreateUI(name);
        auto* c = go->AddComponent<Canvas>();
        c->renderMode = mode;
        c->sortingOrder = order;
        return go;
    }

    // An image placed by its lower-left corner and size in the parent's units.
    static GameObject* MakeImage(const char* name, GameObject* parent, Rect r) {
        GameObject* go = GameObject::CreateUI(name, parent->transform());
        RectTransform* rt = go->rectTransform();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition(r.min());
        rt->SetSizeDelta(r.size());
        go->AddComponent<Image>();
        return go;
    }

    Button* MakeButton(const char* name, GameObject* parent, Rect r, int& clicks) {
        GameObject* go = MakeImage(name, parent, r);
        auto* b = go->AddComponent<Button>();
        b->onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }

    void Tap(Vec2 p) {
        Input::InjectPointer(PointerPhase::Down, p);
        Input::InjectPointer(PointerPhase::Up, p);
        world->Frames(1);
    }
};

TEST_F(UIEventsTest, TapClicksTheButtonOrItsLabelButNotBesideIt) {
    int clicks = 0;
    Button* button = MakeButton("Play", canvas, {100, 100, 200, 80}, clicks);
    GameObject* label = GameObject::CreateUI("Label", button->transform());
    label->rectTransform()->SetAnchors({0, 0}, {1, 1});
    label->rectTransform()->SetSizeDelta({0, 0});
    label->AddComponent<Text>()->text = "PLAY";

    Tap({150, 140});  // on the label: bubbles up to the button
    EXPECT_EQ(clicks, 1);
    Tap({299, 179});
    EXPECT_EQ(clicks, 2);
    Tap({310, 140});
    Tap({150, 190});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UIEventsTest, LaterSiblingsAndHigherCanvasesAreOnTop) {
    int a = 0, b = 0, top = 0;
    MakeButton("A", canvas, {100, 100, 200, 200}, a);
    MakeButton("B", canvas, {200, 200, 200, 200}, b);
    Tap({250, 250});  // where they overlap
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    Tap({150, 150});
    EXPECT_EQ(a, 1);

    // A canvas of a higher sort order wins even though it was made first... made now, but sorted.
    GameObject* over = MakeCanvas("Over", 5);
    MakeButton("Top", over, {240, 240, 20, 20}, top);
    GameObject* under = MakeCanvas("Under", -5);
    int below = 0;
    MakeButton("Below", under, {0, 0, 750, 1334}, below);
    Tap({250, 250});
    Tap({600, 1000});
    EXPECT_EQ(top, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(below, 1);
}

// The board is a world-space canvas seen by the main camera; a popup overlay hides it.
TEST_F(UIEventsTest, PopupOverlayBlocksTheBoardUntilItLetsThePointerThrough) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 5;
    GameObject* board = MakeCanvas("Board", 0, RenderMode::WorldSpace);
    board->rectTransform()->SetSizeDelta({10, 10});
    int cellClicks = 0, popupClicks = 0;
    MakeButton("Cell", board, {4, 4, 2, 2}, cellClicks);  // world (-1,-1)..(1,1): the screen centre
    Vec2 centre{375, 667};
    Tap(centre);
    ASSERT_EQ(cellClicks, 1);

    // Even at a lower sort order, an overlay draws over world-space canvases.
    GameObject* popup = MakeCanvas("Popup", -1);
    GameObject* dim = MakeImage("Dim", popup, {0, 0, 750, 1334});
    Button* ok = MakeButton("OK", dim, {300, 600, 150, 150}, popupClicks);
    Tap(centre);
    EXPECT_EQ(cellClicks, 1);
    EXPECT_EQ(popupClicks, 1);
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());

    // Not interactable: the popup's button stops reacting but still takes the hit.
    auto* group = popup->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(centre);
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(cellClicks, 1);
    EXPECT_FALSE(ok->IsInteractable());

    // Not blocking raycasts: the tap reaches the board beneath.
    group->blocksRaycasts = false;
    Tap(centre);
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(cellClicks, 2);

    // Closing the popup restores the board too.
    group->blocksRaycasts = true;
    popup->SetActive(false);
    Tap(centre);
    EXPECT_EQ(cellClicks, 3);
}

TEST_F(UIEventsTest, ClickNeedsDownAndUpOnTheSameButtonWithoutDragging) {
    int a = 0, b = 0;
    MakeButton("A", canvas, {100, 100, 200, 200}, a);
    MakeButton("B", canvas, {400, 100, 200, 200}, b);
    int threshold = EventSystem::current()->dragThresholdPixels();
    EXPECT_EQ(threshold, 21);  // 1.6 mm at 326 dpi

    struct Step {
        PointerPhase phase;
        Vec2 at;
        bool frameAfter;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        int clicksA, clicksB;
    };
    const Case cases[] = {
        {"press spanning frames", {{PointerPhase::Down, {150, 150}, true}, {PointerPhase::Up, {150, 150}, true}}, 1, 0},
        {"small wobble", {{PointerPhase::Down, {150, 150}, true}, {PointerPhase::Move, {160, 150}, true},
                          {PointerPhase::Up, {160, 152}, true}}, 1, 0},
        {"dragged away and back", {{PointerPhase::Down, {150, 150}, true}, {PointerPhase::Move, {230, 150}, true},
                                   {PointerPhase::Up, {150, 150}, true}}, 0, 0},
        {"down on A, up on B", {{PointerPhase::Down, {150, 150}, false}, {PointerPhase::Up, {450, 150}, true}}, 0, 0},
        {"up outside", {{PointerPhase::Down, {450, 150}, true}, {PointerPhase::Up, {450, 320}, true}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        a = b = 0;
        for (const Step& s : c.steps) {
            Input::InjectPointer(s.phase, s.at);
            if (s.frameAfter) world->Frames(1);
        }
        EXPECT_EQ(a, c.clicksA);
        EXPECT_EQ(b, c.clicksB);
    }
}

TEST_F(UIEventsTest, InactiveDisabledAndClippedTargetsAreHandledApart) {
    int under = 0, over = 0;
    MakeButton("Under", canvas, {0, 0, 750, 1334}, under);
    Button* top = MakeButton("Over", canvas, {100, 100, 200, 200}, over);

    top->gameObject()->SetActive(false);  // gone: the tap reaches what lies beneath
    Tap({150, 150});
    EXPECT_EQ(under, 1);
    top->gameObject()->SetActive(true);

    top->SetEnabled(false);  // the button is off, its image still takes the hit
    Tap({150, 150});
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 0);
    top->SetEnabled(true);

    top->GetComponent<Image>()->raycastTarget = false;  // the image lets the pointer through
    Tap({150, 150});
    EXPECT_EQ(under, 2);
    top->GetComponent<Image>()->raycastTarget = true;

    // Inside a clipped viewport only the visible part of a button takes taps.
    GameObject* viewport = MakeImage("Viewport", canvas, {400, 400, 200, 200});
    viewport->GetComponent<Image>()->raycastTarget = false;
    viewport->AddComponent<RectMask2D>();
    int clipped = 0;
    MakeButton("Half", viewport, {100, 50, 200, 100}, clipped);  // sticks out of the right edge
    Tap({550, 500});
    EXPECT_EQ(clipped, 1);
    Tap({650, 500});
    EXPECT_EQ(clipped, 1);
    EXPECT_EQ(under, 3);
}

TEST_F(UIEventsTest, DraggingAScrollViewMovesItsContentInsteadOfClicking) {
    GameObject* view = MakeImage("Scroll View", canvas, {100, 200, 400, 600});
    auto* scroll = view->AddComponent<ScrollRect>();
    view->AddComponent<RectMask2D>();
    scroll->horizontal = false;
    GameObject* content = GameObject::CreateUI("Content", view->transform());
    RectTransform* crt = content->rectTransform();
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 2000});
    scroll->content = Ref<RectTransform>(crt);
    int clicks = 0;
    GameObject* row = MakeImage("Row", content, {0, 0, 400, 2000});
    row->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    world->Frames(1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);

    // Drag up by 250 px over several frames.
    Input::InjectPointer(PointerPhase::Down, {300, 300});
    world->Frames(1);
    for (int i = 1; i <= 5; ++i) {
        Input::InjectPointer(PointerPhase::Move, {300, 300 + 50.0f * i});
        world->Frames(1);
    }
    EXPECT_NEAR(crt->anchoredPosition().y, 250, 0.5f);
    Input::InjectPointer(PointerPhase::Up, {300, 550});
    world->Frames(1);
    EXPECT_EQ(clicks, 0);
    // Let go while moving: inertia carries it further, then it stops.
    float released = crt->anchoredPosition().y;
    world->Seconds(6);
    EXPECT_GT(crt->anchoredPosition().y, released + 10);
    EXPECT_EQ(scroll->velocity(), (Vec2{0, 0}));

    // Pulled past the top, it springs back.
    scroll->SetVerticalNormalizedPosition(1);
    Input::InjectPointer(PointerPhase::Down, {300, 700});
    world->Frames(1);
    Input::InjectPointer(PointerPhase::Move, {300, 500});
    world->Frames(1);
    EXPECT_LT(crt->anchoredPosition().y, 0);
    EXPECT_GT(crt->anchoredPosition().y, -200);  // rubber band: less than the finger moved
    Input::InjectPointer(PointerPhase::Up, {300, 500});
    world->Seconds(1);
    EXPECT_NEAR(crt->anchoredPosition().y, 0, 0.5f);
}

}  // namespace

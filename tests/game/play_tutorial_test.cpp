// The first-run tutorial (a swipe up, then a swipe down) and the Christmas tutorial popup.
#include "board_fixture.h"

#include "engine/anim/Animator.h"

using namespace board_test;
using engine::SwipeDirection;
using engine::Vec2;

namespace {

// A tutorial popup whose animator knows the tutorial's states.
void RegisterAnimatedTutorial() {
    // SetUp calls this before each test, so a prefab that is already registered is left as it is.
    if (engine::Resources::Load<engine::Prefab>("Test/PopupTutorialAnimated")) return;
    engine::Resources::RegisterPrefab(
        "Test/PopupTutorialAnimated",
        [](engine::GameObject& root) {
            auto controller = std::make_shared<engine::AnimatorController>("Tutorial");
            // Playing() compares against these exact names, so a renamed state has to change here
            // and in the tests together.
            for (const char* state : {"Tutorial - 1", "Tutorial - Empty", "Tutorial - 2"})
                controller->AddState(state, std::make_shared<engine::AnimationClip>(state, 1.0f, true));
            root.AddComponent<engine::Animator>()->SetRuntimeAnimatorController(controller);
        },
        true);
}

// The start has a dead end above and one below.
const std::vector<std::string> kColumn = {"+-+-+", "|.|G|", "+ +-+", "|S| |", "+ +-+", "|.| |", "+-+-+"};

// Every test here starts with the first-run flag set and with the animated popup in place. The
// flag and the template are read when a level starts, so a test that needs other values changes
// them before its Load.
class Tutorial : public BoardWorld {
protected:
    void SetUp() override {
        BoardWorld::SetUp();
        GameData::Instance()->SetIsFirstTime(true);
        RegisterAnimatedTutorial();
        Build();
        // Set before any Load, so that the popup a level start opens carries the animator that
        // Playing() reads.
        popups->m_popupTutorial->templateForLoad = engine::Resources::Load<engine::Prefab>("Test/PopupTutorialAnimated");
    }
    bool TutorialShown() const { return popups->m_popupTutorial->gameObject()->activeSelf(); }
    bool Playing(const char* state) const {
        // A holder with no popup in it counts as not playing. The Animator itself is not checked
        // for null, so Playing() is only for tests that keep the animated template.
        engine::GameObject* popup = popups->m_popupTutorial->child.get();
        return popup && popup->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
};

TEST_F(Tutorial, UpThenDown) {
    GameData::Instance()->SetIsDoneTutorial1(true);  // a start resets the steps
    Load(Maze(kColumn));
    EXPECT_TRUE(TutorialShown());
    EXPECT_FALSE(GameData::Instance()->IsDoneTutorial1());
    // Step 1: only a swipe up.
    Swipe(SwipeDirection::Down);
    world->Seconds(0.3);
    // Rows count from the bottom, so the start is (0,1), the dead end above it (0,2) and the one
    // below it (0,0). A step takes 0.2 s, so after 0.3 s an accepted swipe would show.
    EXPECT_EQ(CatPos(), Vec2(0, 1));
    Swipe(SwipeDirection::Up);
    // The prompt goes blank as soon as the swipe is accepted; the second prompt is expected once
    // the move has settled.
    EXPECT_TRUE(Playing("Tutorial - Empty"));
    ASSERT_TRUE(world->RunUntil([&] { return CatPos() == Vec2(0, 2); }, 2));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(GameData::Instance()->IsDoneTutorial1());
    EXPECT_TRUE(Playing("Tutorial - 2"));
    // Step 2: only a swipe down.
    Swipe(SwipeDirection::Down);
    ASSERT_TRUE(world->RunUntil([&] { return CatPos() == Vec2(0, 0); }, 2));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(GameData::Instance()->IsDoneTutorial2());
    EXPECT_FALSE(TutorialShown());
    // The first-run flag falls after both steps, not after the first one.
    EXPECT_FALSE(GameData::Instance()->IsFirstTime());
    // Done: the next start opens no tutorial, and every direction passes.
    play->Replay();
    EXPECT_FALSE(TutorialShown());
    // The replay put the cat back on (0,1). Down is the direction step 1 refused, so this move
    // shows that the restriction is gone.
    Swipe(SwipeDirection::Down);
    ASSERT_TRUE(world->RunUntil([&] { return CatPos() == Vec2(0, 0); }, 2));
}

TEST_F(Tutorial, JoypadAndKeysAreNotRestrictedButCount) {
    Load(Maze(kColumn));
    // Down would be refused as a swipe in step 1. The joypad gets through, and the finished move
    // still marks step 1 as done.
    play->OnJoyPadDown();
    ASSERT_TRUE(world->RunUntil([&] { return CatPos() == Vec2(0, 0); }, 2));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(GameData::Instance()->IsDoneTutorial1());
    // A restart during the tutorial goes back to step 1.
    play->Replay();
    EXPECT_FALSE(GameData::Instance()->IsDoneTutorial1());
}

TEST_F(Tutorial, AHintDoesNotCountAsAStep) {
    Load(Maze({"+-+-+-+", "|S . G|", "+-+-+-+"}));
    Static::s_hintCount = 1;
    board->m_pathCount = 3;
    board->ShowHint();
    ASSERT_TRUE(world->RunUntil([&] { return CatPos() == Vec2(1, 0); }, 2));
    // The steps are looked at after the move has settled, as in the other tests; an earlier look
    // could miss a step marked at the end of the move.
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(GameData::Instance()->IsDoneTutorial1());
}

TEST_F(Tutorial, APopupWithoutItsAnimatorIsSkippedAndTheMoveStillStarts) {
    // Swapped before Load, because Load opens the popup.
    popups->m_popupTutorial->templateForLoad = engine::Resources::Load<engine::Prefab>("Test/PopupTutorial");
    Load(Maze(kColumn));
    ASSERT_TRUE(TutorialShown());
    Swipe(SwipeDirection::Up);
    ASSERT_TRUE(world->RunUntil([&] { return CatPos() == Vec2(0, 2); }, 2));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(GameData::Instance()->IsDoneTutorial1());
}

TEST_F(Tutorial, ChristmasLevelOneOpensTheSecondTutorialOnEveryStart) {
    GameData::Instance()->SetIsFirstTime(false);
    popups->m_popupTutorial2 = Holder("Tutorial2Holder", "Test/PopupTutorial");
    Static::s_gameMode = GameMode::Christmas;
    Static::s_selectdLevel = 1;
    Load(Maze(kColumn));
    EXPECT_TRUE(popups->m_popupTutorial2->gameObject()->activeSelf());
    EXPECT_FALSE(TutorialShown());
    EXPECT_TRUE(cat->m_pipkin->gameObject()->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName(
        "Pipkin_Run2"));
    // Closed by hand, since otherwise the check after the replay would pass on the popup left open
    // by the first start.
    popups->m_popupTutorial2->gameObject()->SetActive(false);
    play->Replay();
    EXPECT_TRUE(popups->m_popupTutorial2->gameObject()->activeSelf());
    const auto events = AnalyticsEvents();
    EXPECT_EQ(events.back()["params"]["XMas Level"], "Start 0001");
}

}  // namespace

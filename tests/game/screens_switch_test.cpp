// The screen switcher and the hub: transitions that refuse a second request, the cover over the
// swap, the music and the banner by arrival, the first-run shortcut, the themes and the banner
// layout, the interstitial on coming back to the app, and the animation callback.
#include <gtest/gtest.h>

#include <string>

#include "_Scripts/_Global/AdsManager.h"
#include "Quillvane/QVAutoLoader.h"
#include "_Scripts/RunAnimation.h"
#include "_Scripts/_Popup/PopupBonus.h"
#include "_Scripts/_Popup/PopupController.h"
#include "_Scripts/_Utils/AnimatorCallback.h"
#include "_Scripts/_Utils/PolylineOverlay.h"
#include "engine/render/Camera.h"
#include "engine/anim/Animator.h"
#include "engine/render/Sprites.h"
#include "screens_fixture.h"

namespace {

using screens_test::GameWorld;

// Starts from a returning player's store, set before the game loads. Without it the title's start
// button would skip the chapters and go straight to the first level, as FirstRun checks.
class Switching : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        Returning();
        LoadGame();
    }
    // The transition's cover is the object that carries the switcher's animator; it is active
    // while a transition runs and inactive once it has ended.
    engine::GameObject* Overlay() const { return switcher()->m_animator->gameObject(); }
};

TEST_F(Switching, ASecondRequestDuringATransitionIsIgnored) {
    Press(scene.start.get());
    ASSERT_TRUE(Settled());
    TapChapter(GameMode::Normal, 0);
    ASSERT_TRUE(switcher()->m_isSwitching);
    world->Seconds(0.3);
    // A different chapter is tapped on purpose: the selection still being 0 at the end shows that
    // a refused tap leaves no trace in the shared state, besides not switching.
    TapChapter(GameMode::Normal, 3);
    EXPECT_FALSE(switcher()->OnReSwitch(2, nullptr));
    world->Seconds(0.6);
    EXPECT_EQ(Screen(), 1) << "not swapped before the swap time";
    world->Seconds(0.2);
    EXPECT_EQ(Screen(), 2);
    EXPECT_EQ(Static::s_selectedChapter, 0);
    EXPECT_TRUE(Overlay()->activeSelf()) << "the cover outlasts the swap";
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(Overlay()->activeSelf());
}

// The transition cover fills the screen at the swap.
TEST_F(Switching, TheCoverFillsTheScreenAtTheSwap) {
    Press(scene.start.get());
    // Stops 0.05 s short of the swap, when the cover must already hide everything, or the player
    // would see the screens change.
    world->Seconds(switcher()->m_switchTime - 0.05);
    engine::GameObject* cover = Overlay()->Find("Cover");
    ASSERT_NE(cover, nullptr);
    engine::Vec3 c[4];
    cover->rectTransform()->GetWorldCorners(c);
    // Corner 0 is the lower left and corner 2 the upper right. Half a pixel of slack absorbs
    // rounding in the layout.
    EXPECT_LE(c[0].x, 0.5f);
    EXPECT_LE(c[0].y, 0.5f);
    EXPECT_GE(c[2].x, engine::Application::screenWidth() - 0.5f);
    EXPECT_GE(c[2].y, engine::Application::screenHeight() - 0.5f);
}

TEST_F(Switching, MusicFollowsTheScreenReached) {
    world->Frames(2);
    EXPECT_EQ(Music(), "MainBg");
    Press(scene.start.get());
    ASSERT_TRUE(Settled());
    Press(scene.tabs[1].get());
    // Gives the chapter page time to move to the dark tab before one of its chapters is tapped.
    world->Seconds(0.4);
    TapChapter(GameMode::DarkMode, 0);
    ASSERT_TRUE(Settled());
    world->Frames(2);
    // Cells are picked by their level number, because the order in which the search returns them
    // is not something to rely on.
    for (LevelCell* cell : engine::FindObjectsOfType<LevelCell>())
        if (cell->m_btnIndex == 1) Press(cell->m_btnLevel.get());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Screen(), 3);
    EXPECT_EQ(Music(), "DarkBg");
    world->Seconds(1.5);
    Press(scene.backToLevel.get());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Screen(), 2);
    // The level's own music must give way to the menu's on the way back, and the hub's header must
    // change with it: the button to the chapters returns and the level caption goes.
    EXPECT_EQ(Music(), "MainBg");
    EXPECT_TRUE(hub()->m_btnBackToChapter->activeSelf());
    EXPECT_FALSE(hub()->m_mainTextLevelBg->activeSelf());
}

TEST_F(Switching, TheBackButtonsSwapOnlyWhenTheirTransitionStarts) {
    Press(scene.start.get());
    ASSERT_TRUE(Settled());
    TapChapter(GameMode::Normal, 0);
    ASSERT_TRUE(Settled());
    world->Frames(2);
    for (LevelCell* cell : engine::FindObjectsOfType<LevelCell>())
        if (cell->m_btnIndex == 1) Press(cell->m_btnLevel.get());
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(hub()->m_btnBackToLevel->activeSelf());
    // A back press inside another transition is refused and leaves the buttons as they are.
    switcher()->OnSwitch(2, nullptr);
    // The transition started just before is still running, so this press must be refused. Had the
    // buttons swapped anyway, they would no longer match the screen.
    Press(scene.backToLevel.get());
    EXPECT_TRUE(hub()->m_btnBackToLevel->activeSelf());
    EXPECT_FALSE(hub()->m_btnBackToChapter->activeSelf());
    ASSERT_TRUE(Settled());
    // Still the level: neither the refused press nor the transition run with a null callback
    // changes the screen reported.
    EXPECT_EQ(Screen(), 3);
}

TEST_F(Switching, ThemesDressTheSceneryAndSkipMissingPieces) {
    ObjectController* h = hub();
    GameScene::FinishLoading();
    ASSERT_EQ(h->m_themes.size(), 6u);
    // Without this check the comparison below could pass with null on both sides.
    ASSERT_TRUE(h->m_themes[3].m_fenceT);
    h->SetTheme(3);
    EXPECT_EQ(h->m_fenceT->sprite, h->m_themes[3].m_fenceT);
    EXPECT_EQ(h->m_fenceT->type, engine::Image::Type::Tiled);
    EXPECT_EQ(h->m_mainCamera->backgroundColor, h->m_themes[3].m_cameraColor);
    EXPECT_EQ(h->m_underBg->color, h->m_themes[3].m_underColor);
    EXPECT_EQ(h->m_house, h->m_themes[3].m_house);
    // A theme without its corner leaves the corner as it was; bad indices change nothing.
    const engine::Ref<engine::Sprite> corner = h->m_guardT->sprite;
    // The corner remembered above is the one theme 3 put on. Theme 2 loses its own here, so the
    // corner must stay while the hill still changes, which shows that a gap skips one piece and
    // not the rest of the theme.
    h->m_themes[2].m_guardLT = nullptr;
    h->SetTheme(2);
    EXPECT_EQ(h->m_guardT->sprite, corner);
    EXPECT_EQ(h->m_hillT_L->sprite, h->m_themes[2].m_hillT);
    // With six themes, 6 is the first index past the end; -1 and 1000 cover both sides further
    // out.
    for (int bad : {-1, 6, 1000}) {
        h->SetTheme(bad);
        EXPECT_EQ(h->m_hillT_L->sprite, h->m_themes[2].m_hillT) << bad;
    }
}

TEST_F(Switching, BannerLayoutLiftsTheBottomByTheBannerHeight) {
    ObjectController* h = hub();
    ASSERT_EQ(h->m_moveBottom.size(), 2u);  // the game screen's bottom piece, the chapter screen's pages and tabs
    // The pieces start at 55 so that a position that is set can be told from one that is added to:
    // the result must be the lift itself, not 55 plus the lift.
    auto setAll = [&](engine::Vec2 at) {
        for (const auto& item : h->m_moveBottom) item->SetAnchoredPosition(at);
    };
    // The bottom rises by the banner's height in screen pixels, measured in canvas units.
    setAll({0, 55});
    h->SetAds();
    // The canvas is taken as 750 units wide, so the divisor is screen pixels per unit. On a screen
    // 1500 pixels wide, a banner of 100 pixels would lift by 50 units.
    const float lift = static_cast<float>(AdsManager::Instance()->GetBannerHeight()) /
                       (static_cast<float>(engine::Application::screenWidth()) / 750.0f);
    for (const auto& item : h->m_moveBottom) EXPECT_NEAR(item->anchoredPosition().y, lift, 0.01f);
    // Without the rectangle to measure in, nothing moves.
    h->m_adsPivot = nullptr;
    // Back to 55, so that a lift left over from the first call cannot pass for the pieces not
    // having moved.
    setAll({0, 55});
    h->SetAds();
    for (const auto& item : h->m_moveBottom) EXPECT_EQ(item->anchoredPosition(), (engine::Vec2{0, 55}));
}

TEST_F(Switching, ComingBackAfterTenSecondsAsksForAnInterstitial) {
    using Clock = std::chrono::system_clock;
    Clock::time_point now = Clock::now();
    // The clock reads `now` by reference, so moving the variable moves the game's time without any
    // real waiting.
    Static::SetUtcClock([&] { return now; });
    GameData* data = GameData::Instance();
    // The two cases sit on either side of the limit: 9 s asks for nothing, and exactly 10 s
    // already counts.
    for (auto [away, asked] : {std::pair{9, false}, std::pair{10, true}}) {
        data->protectedFocusAds = false;
        world->FocusLost();
        world->Frames(1);
        // Time moves between losing and gaining the focus, as the time away is the difference of
        // the two.
        now += std::chrono::seconds(away);
        world->FocusGained();
        world->Frames(1);
        // The back-placement request marks the outside screen; otherwise the flag is cleared.
        EXPECT_EQ(data->protectedFocusAds.load(), asked) << away;
    }
    // Lost while an ad was in front: nothing is asked on the way back.
    data->protectedFocusAds = true;
    world->FocusLost();
    world->Frames(1);
    // A minute is far past the limit, so the flag set before leaving is what holds the request
    // back here.
    now += std::chrono::seconds(60);
    world->FocusGained();
    world->Frames(1);
    EXPECT_FALSE(data->protectedFocusAds.load());
    EXPECT_EQ(hub()->m_pauseTime, 0);
    // Drops the lambda before the test returns, because it refers to the local `now`, which ends
    // with this function.
    Static::SetUtcClock({});
}

// Leaves out the returning player's store that Switching sets up, which is what makes the start
// button take its shortcut.
class FirstRun : public GameWorld {};

TEST_F(FirstRun, TheTitleStartGoesStraightToTheFirstLevel) {
    LoadGame();
    Press(scene.start.get());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Screen(), 3);
    EXPECT_EQ(Static::s_gameMode, GameMode::Normal);
    EXPECT_EQ(Static::s_selectdLevel, 1);
    EXPECT_EQ(hub()->m_textLevel->text, "Lv.1");
    EXPECT_EQ(Music(), "NormalBg");
    EXPECT_EQ(scene.board->m_boardSize, 5);
}

// Two plays of a 0.5 s clip, 0.2 s apart, give two waits, and both end within the following
// second. Each calls whichever callback is set by then, so "second" arrives twice and "first" is
// never called.
TEST(AnimatorCallbackTest, EachWaitEndsWithTheLatestCallback) {
    testing_support::HeadlessWorld world;
    engine::GameObject* go = engine::GameObject::Create("Anim");
    auto* animator = go->AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>("c");
    controller->AddState("Pop", std::make_shared<engine::AnimationClip>("Pop", 0.5f));
    animator->SetRuntimeAnimatorController(controller);
    auto* player = go->AddComponent<AnimatorCallback>();
    std::vector<std::string> calls;
    player->Play("Pop", [&] { calls.push_back("first"); });
    world.Seconds(0.2);
    player->Play("Pop", [&] { calls.push_back("second"); });
    world.Seconds(1.0);
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "second"}));
    // A state without a clip of its name calls back on a following frame; no animator, never.
    calls.clear();
    player->Play("Missing", [&] { calls.push_back("missing"); });
    // The callback must not run inside Play itself, even with no clip to wait for.
    EXPECT_TRUE(calls.empty());
    world.Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"missing"}));
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    bare->AddComponent<AnimatorCallback>()->Play("Pop", [&] { calls.push_back("bare"); });
    world.Seconds(1.0);
    // The one call counted is still "missing"; the object without an animator added nothing.
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace

namespace {

// Loading is left to each test, since one needs a returning player's store and the other a fresh
// one.
class Intro : public screens_test::GameWorld {};

// The start-up animation offers the 1-hint bonus only while the bonus is still due, then hides.
TEST_F(Intro, TheCurtainOffersTheBonusOnlyWhileItIsDue) {
    Returning();
    LoadGame();
    engine::GameObject* curtain = scene.intro->gameObject();
    QVAutoLoader* bonus = PopupController::Instance()->m_popupBonus.get();
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(curtain->activeSelf());
    // Long enough for the start-up animation to finish and hide the curtain.
    world->Seconds(2.5);
    EXPECT_FALSE(curtain->activeSelf());
    EXPECT_FALSE(bonus->gameObject()->activeSelf());
}

TEST_F(Intro, ADueBonusShowsAtTheStartAndTheCurtainRetargetsIt) {
    LoadGame();
    QVAutoLoader* bonus = PopupController::Instance()->m_popupBonus.get();
    ASSERT_TRUE(bonus->gameObject()->activeSelf()) << "due on a fresh store";
    // The holder's child is the built popup, and may be null when none has been built.
    auto* popup = bonus->child ? bonus->child->GetComponent<PopupBonus>() : nullptr;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_rewardCount, 5);
    world->Seconds(2.5);
    EXPECT_FALSE(scene.intro->gameObject()->activeSelf());
    // Read through the pointer taken before the wait: the popup already open is changed in place,
    // its reward going from 5 to 1.
    EXPECT_EQ(popup->m_rewardCount, 1) << "the curtain's end turns the open claim into its own";
}

TEST(PolylineOverlayTest, DrawsOnlyWholePolylinesWhileSwitchedOn) {
    testing_support::HeadlessWorld world;
    engine::GameObject* go = engine::GameObject::Create("Cam");
    go->AddComponent<engine::Camera>();
    auto* overlay = go->AddComponent<PolylineOverlay>();
    EXPECT_TRUE(overlay->BuildFrame().empty()) << "nothing is handed points";
    // The first polyline gives two segments and the second has a lone point. If that were merely
    // skipped, the third would add a segment and make three; two shows that drawing stops there.
    overlay->linePoints = {{{0, 0}, {1, 0}, {1, 1}}, {{2, 2}}, {{3, 3}, {4, 4}}};
    EXPECT_EQ(overlay->BuildFrame().lines.size(), 2u) << "a one-point polyline ends the drawing";
    overlay->lineWidth = 4;
    // A width of 4 yields quads, one for each of the same two segments.
    EXPECT_EQ(overlay->BuildFrame().quads.size(), 2u);
    overlay->drawLines = false;
    EXPECT_TRUE(overlay->BuildFrame().empty());
    // Switched on again first, so that the empty frame below comes from the lone point and not
    // from the switch.
    overlay->drawLines = true;
    overlay->linePoints = {{{5, 5}}};
    EXPECT_TRUE(overlay->BuildFrame().empty());
}

}  // namespace

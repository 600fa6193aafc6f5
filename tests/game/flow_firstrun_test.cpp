// The first run: the title's start goes straight into Normal chapter 1 level 1, whose two-swipe
// tutorial (up, then down) ends the first run; until then forward transitions off the title swap
// nothing.
#include <gtest/gtest.h>

#include "screens_fixture.h"

namespace {

using engine::SwipeDirection;
using screens_test::GameWorld;

class FirstRunFlow : public GameWorld {
protected:
    // A quick swipe over the board, spread over three frames.
    void Swipe(SwipeDirection d) {
        const float w = static_cast<float>(engine::Application::screenWidth());
        const float h = static_cast<float>(engine::Application::screenHeight());
        engine::Vec2 from{w / 2, h / 2}, by{};
        switch (d) {
            case SwipeDirection::Left: by = {-180, 0}; break;
            case SwipeDirection::Right: by = {180, 0}; break;
            case SwipeDirection::Up: by = {0, 180}; break;
            default: by = {0, -180}; break;
        }
        engine::Input::InjectPointer(engine::PointerPhase::Down, from);
        world->Frames(1);
        engine::Input::InjectPointer(engine::PointerPhase::Move, from + by * 0.5f);
        world->Frames(1);
        engine::Input::InjectPointer(engine::PointerPhase::Move, from + by);
        engine::Input::InjectPointer(engine::PointerPhase::Up, from + by);
        world->Frames(1);
        ASSERT_TRUE(Idle());
    }
    engine::Vec2 Cat() const {
        Tile* t = scene.board->CatTile();
        return t ? t->m_pos : engine::Vec2{-1, -1};
    }
};

TEST_F(FirstRunFlow, TheTitleStartLeadsIntoTheTwoSwipeTutorial) {
    GameData* data = GameData::Instance();
    ASSERT_TRUE(data->IsFirstTime());
    LoadGame();
    Press(scene.start.get());
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Screen(), 3);
    EXPECT_EQ(Music(), "NormalBg");
    EXPECT_EQ(hub()->m_textLevel->text, "Lv.1");
    EXPECT_TRUE(hub()->m_btnBackToLevel->activeSelf());
    ASSERT_TRUE(Idle());
    const engine::Vec2 start = Cat();

    // Step one takes only the swipe up; the corridor up stops at a junction, not at the goal.
    Swipe(SwipeDirection::Right);
    Swipe(SwipeDirection::Down);
    EXPECT_EQ(Cat(), start);
    Swipe(SwipeDirection::Up);
    const engine::Vec2 up = Cat();
    EXPECT_EQ(up.x, start.x);
    EXPECT_GT(up.y, start.y);
    EXPECT_NE(scene.board->CatTile()->m_tileType, TileType::End);
    EXPECT_TRUE(data->IsDoneTutorial1());
    EXPECT_TRUE(data->IsFirstTime());

    // Step two takes only the swipe down, which ends the first run.
    Swipe(SwipeDirection::Right);
    EXPECT_EQ(Cat(), up);
    Swipe(SwipeDirection::Down);
    EXPECT_EQ(Cat().x, start.x);
    EXPECT_LT(Cat().y, up.y);
    EXPECT_TRUE(data->IsDoneTutorial2());
    EXPECT_FALSE(data->IsFirstTime());
    EXPECT_EQ(Static::s_mode1LastLevel[0], 0) << "the tutorial clears nothing";

    // Back on the list, a level tap opens the level as on any later run.
    Press(scene.backToLevel.get());
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Screen(), 2);
    EXPECT_EQ(Music(), "MainBg");
    world->Frames(2);
    LevelCell* first = nullptr;
    for (LevelCell* cell : engine::FindObjectsOfType<LevelCell>())
        if (cell->m_btnIndex == 1) first = cell;
    ASSERT_NE(first, nullptr);
    Press(first->m_btnLevel.get());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Screen(), 3);
}

TEST_F(FirstRunFlow, UntilTheTutorialEndsForwardTransitionsStayPut) {
    LoadGame();
    Press(scene.start.get());
    ASSERT_TRUE(Settled());
    Press(scene.backToLevel.get());
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Screen(), 2);
    world->Frames(2);
    for (LevelCell* cell : engine::FindObjectsOfType<LevelCell>())
        if (cell->m_btnIndex == 1) Press(cell->m_btnLevel.get());
    EXPECT_TRUE(switcher()->m_isSwitching) << "the transition plays";
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Screen(), 2) << "and swaps nothing";
    EXPECT_EQ(Music(), "NormalBg");
    EXPECT_FALSE(hub()->m_btnBackToLevel->activeSelf()) << "the list keeps its own back button";
}

// The tutorial belongs to the game screen: leaving the level by its back button or by the back key
// takes the bubble away, the back key goes on working on every screen, and the next entry into
// level 1 shows the tutorial again.
TEST_F(FirstRunFlow, LeavingTheTutorialLevelTakesTheTutorialAlongAndKeepsTheBackKey) {
    Static::s_dailyBonusTime = std::to_string(Static::NowTime() + 3600);  // no bonus popup over the title
    Static::SaveUserData();
    LoadGame();
    world->Seconds(3);  // the title's opening
    engine::GameObject* tutorial = scene.popups->m_popupTutorial->gameObject();
    auto bubbleShown = [&] { return tutorial->activeInHierarchy(); };
    struct Way {
        const char* name;
        bool byKey;
    };
    for (const Way way : {Way{"the on-screen back button", false}, Way{"the back key", true}}) {
        SCOPED_TRACE(way.name);
        TapObject(scene.start->gameObject());
        ASSERT_TRUE(Settled());
        ASSERT_EQ(Screen(), 3);
        ASSERT_TRUE(Idle());
        ASSERT_TRUE(bubbleShown());
        if (way.byKey) Key(engine::KeyCode::Escape);
        else TapObject(scene.backToLevel->gameObject());
        ASSERT_TRUE(Settled());
        ASSERT_EQ(Screen(), 2);
        EXPECT_FALSE(bubbleShown());
        Key(engine::KeyCode::Escape);
        ASSERT_TRUE(Settled());
        EXPECT_EQ(Screen(), 1) << "the back key leaves the level list";
        Key(engine::KeyCode::Escape);
        ASSERT_TRUE(Settled());
        EXPECT_EQ(Screen(), 0);
        EXPECT_FALSE(bubbleShown());
    }
    EXPECT_TRUE(GameData::Instance()->IsFirstTime()) << "the tutorial was never finished";
}

}  // namespace

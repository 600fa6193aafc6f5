// A session of play over the real scene: title, chapter select, level list, a level played to its
// clear, the next level from the result popup, back to the list; the music at each step and the
// progress saved in the record.
#include <gtest/gtest.h>

#include "Quillvane/QVAutoLoader.h"
#include "_Scripts/_Popup/PopupController.h"
#include "_Scripts/_Popup/PopupResult.h"
#include "screens_fixture.h"

namespace {

using screens_test::GameWorld;

class Session : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        Returning();
        LoadGame();
    }
    bool MusicPlaying() const {
        SoundManager* s = SoundManager::Instance();
        return s && s->m_bgSound && s->m_bgSound->isPlaying();
    }
    // The record as a later run reads it.
    static int SavedLastLevel() {
        Static::s_mode1LastLevel[0] = -1;
        Static::LoadUserData();
        return Static::s_mode1LastLevel[0];
    }
    LevelCell* Cell(int level) {
        for (LevelCell* cell : engine::FindObjectsOfType<LevelCell>())
            if (cell->m_btnIndex == level) return cell;
        return nullptr;
    }
};

TEST_F(Session, TitleChaptersListLevelClearNextAndBackToTheList) {
    EXPECT_EQ(Music(), "MainBg");
    Press(scene.start.get());
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Screen(), 1);
    EXPECT_EQ(Music(), "MainBg");

    TapChapter(GameMode::Normal, 0);
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Screen(), 2);
    EXPECT_EQ(Music(), "MainBg");
    world->Frames(2);
    ASSERT_NE(Cell(1), nullptr);
    ASSERT_TRUE(Cell(1)->m_btnLevel->enabled());
    ASSERT_FALSE(Cell(2)->m_btnLevel->enabled()) << "level 2 waits for level 1";

    Press(Cell(1)->m_btnLevel.get());
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Screen(), 3);
    EXPECT_EQ(Music(), "NormalBg");
    EXPECT_EQ(hub()->m_textLevel->text, "Lv.1");

    PlayToGoal();
    ASSERT_TRUE(world->RunUntil([&] { return Result() != nullptr; }, 3));
    EXPECT_FALSE(MusicPlaying()) << "the clear stops the music for its fanfare";
    EXPECT_EQ(SavedLastLevel(), 1);

    // Next: the following level under a transition over the game screen, with its music.
    world->Seconds(0.5);
    Press(Result()->m_btnNext.get());
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Screen(), 3);
    EXPECT_EQ(Result(), nullptr);
    EXPECT_EQ(Static::s_selectdLevel, 2);
    EXPECT_EQ(hub()->m_textLevel->text, "Lv.2");
    EXPECT_EQ(Music(), "NormalBg");
    EXPECT_TRUE(MusicPlaying());

    PlayToGoal();
    ASSERT_TRUE(world->RunUntil([&] { return Result() != nullptr; }, 3));
    EXPECT_EQ(SavedLastLevel(), 2);

    // Back: the list shows the progress of this moment, and the menu music returns.
    world->Seconds(0.5);
    Press(Result()->m_btnBack.get());
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Screen(), 2);
    EXPECT_EQ(Music(), "MainBg");
    EXPECT_TRUE(hub()->m_btnBackToChapter->activeSelf());
    EXPECT_FALSE(hub()->m_mainTextLevelBg->activeSelf());
    world->Frames(2);
    ASSERT_NE(Cell(3), nullptr);
    EXPECT_TRUE(Cell(3)->m_btnLevel->enabled());
    EXPECT_TRUE(Cell(2)->m_imageComplete->gameObject()->activeSelf());
    EXPECT_FALSE(Cell(4)->m_btnLevel->enabled());
    EXPECT_EQ(Events("GameEvent").back(), "Normal Level=Clear 1_0002");
}

// The app losing focus and coming back inside a level keeps the level as it was.
TEST_F(Session, AFocusLossInALevelKeepsThePlay) {
    Press(scene.start.get());
    ASSERT_TRUE(Settled());
    TapChapter(GameMode::Normal, 0);
    ASSERT_TRUE(Settled());
    world->Frames(2);
    Press(Cell(1)->m_btnLevel.get());
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(Idle());
    Tile* before = scene.board->CatTile();
    world->FocusLost();
    world->Seconds(2);
    world->FocusGained();
    world->Frames(2);
    EXPECT_EQ(Screen(), 3);
    EXPECT_EQ(scene.board->CatTile(), before);
    EXPECT_FALSE(GameData::Instance()->protectedFocusAds.load()) << "a short absence asks for no ad";
    PlayToGoal();
    EXPECT_TRUE(world->RunUntil([&] { return Result() != nullptr; }, 3));
}

}  // namespace

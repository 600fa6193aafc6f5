// The result popup's next button over the real game scene: the next map by its file index, the
// last level of a chapter back to the list, and the back button's swap of the shared buttons.
#include <gtest/gtest.h>

#include "Quillvane/QVAutoLoader.h"
#include "_Scripts/_Popup/PopupController.h"
#include "_Scripts/_Popup/PopupResult.h"
#include "screens_fixture.h"

namespace {

using screens_test::GameWorld;

class Next : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        Returning();
        LoadGame();
    }
    // Into level `level` of chapter `chapter` as a level cell goes there: over the list, with the
    // map handed to the board at the swap.
    void EnterLevel(GameMode mode, int chapter, int level) {
        Press(scene.start.get());
        ASSERT_TRUE(Settled());
        TapChapter(mode, chapter);
        ASSERT_TRUE(Settled());
        ASSERT_EQ(Screen(), 2);
        Static::s_selectdLevel = level;
        const int index = mode == GameMode::Christmas ? level - 1 : chapter * 100 + level - 1;
        const auto text = engine::Resources::LoadText(PopupResult::MapName(mode, index));
        ASSERT_TRUE(text.has_value());
        const nlohmann::json map = nlohmann::json::parse(*text);
        switcher()->OnSwitch(2, [this, map] { scene.board->LoadGameMap(map); });
        ASSERT_TRUE(Settled());
        ASSERT_EQ(Screen(), 3);
    }
    void ClearAndWait() {
        PlayToGoal();
        ASSERT_TRUE(world->RunUntil([&] { return Result() != nullptr; }, 3));
        world->Seconds(0.5);
    }
};

TEST_F(Next, TheLastLevelsOfAChapterLeadOnToTheHundredthAndThenBackToTheList) {
    EnterLevel(GameMode::Normal, 1, 99);
    ClearAndWait();
    Press(Result()->m_btnNext.get());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Screen(), 3);
    EXPECT_EQ(Static::s_selectdLevel, 100);
    EXPECT_EQ(hub()->m_textLevel->text, "Lv.100");
    // The board holds the map of file index 199.
    const auto expected = nlohmann::json::parse(*engine::Resources::LoadText("Maps/N_00199"));
    EXPECT_EQ(scene.board->m_boardSize, expected["bSize"].get<int>());

    ClearAndWait();
    Press(Result()->m_btnNext.get());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Screen(), 2);
    EXPECT_EQ(Result(), nullptr);
    EXPECT_EQ(Static::s_selectdLevel, 100);
    EXPECT_TRUE(hub()->m_btnBackToChapter->activeSelf());
    EXPECT_FALSE(hub()->m_btnBackToLevel->activeSelf());
}

TEST_F(Next, AChristmasLevelLeadsOnByItsOwnNumberBelowTheHundredth) {
    EnterLevel(GameMode::Christmas, 0, 7);
    ClearAndWait();
    Press(Result()->m_btnNext.get());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Static::s_selectdLevel, 8);
    const auto expected = nlohmann::json::parse(*engine::Resources::LoadText("Maps/X_00007"));
    EXPECT_EQ(scene.board->m_boardSize, expected["bSize"].get<int>());
    EXPECT_EQ(Music(), "XMasBg");
}

}  // namespace

// The hint walk: marker, wait, sound, a walk that ignores junctions, and levels cleared by hints.
#include "board_fixture.h"

using namespace board_test;
using engine::SwipeDirection;
using engine::Vec2;

namespace {

class HintWalk : public BoardWorld {
protected:
    void SetUp() override {
        BoardWorld::SetUp();
        Build();
    }
    int Fx2Plays(const std::string& clip) const {
        int n = 0;
        const uint64_t channel2 = SoundManager::Instance()->m_fxSound2->GetInstanceID();
        for (const auto& line : engine::Audio::NullLog().LinesOf(channel2))
            if (line.rfind("play " + clip, 0) == 0) ++n;
        return n;
    }
};

// Six cells from the start to the goal, with dead-end branches on the way: two cells a hint.
const std::vector<std::string> kBranches = {"+-+-+-+-+-+", "|S . . . .|", "+-+-+ +-+-+", "|G . . . .|",
                                            "+-+-+-+-+-+"};

TEST_F(HintWalk, ALevelClearedByHintsAlone) {
    Load(Maze(kBranches));
    EXPECT_EQ(board->m_pathCount, 7);
    Static::s_hintCount = 5;
    const Vec2 stops[] = {{2, 1}, {1, 0}, {0, 0}};
    for (const Vec2& stop : stops) {
        SCOPED_TRACE(testing::Message() << stop.x << "," << stop.y);
        const int before = Fx2Plays("Hint");
        board->ShowHint();
        ASSERT_NE(play->m_distCan.get(), nullptr);
        // The marker waits half a second, then "Hint" sounds on the second channel.
        world->Seconds(0.45);
        EXPECT_EQ(Fx2Plays("Hint"), before);
        world->Seconds(0.1);
        EXPECT_EQ(Fx2Plays("Hint"), before + 1);
        ASSERT_TRUE(world->RunUntil([&] { return CatPos() == stop; }, 5));
        EXPECT_FALSE(play->m_distCan);
        if (stop != Vec2(0, 0)) {
            ASSERT_TRUE(Settle());
        }
    }
    ASSERT_TRUE(world->RunUntil([&] { return ResultShown(); }, 1));
    EXPECT_EQ(Caption(popups->m_popupReult.get()), "Level 7");
    EXPECT_EQ(Static::s_hintCount, 2);
    EXPECT_EQ(Static::s_mode1LastLevel[0], 7);
    // On the goal there is nothing left to walk to: no hint is spent.
    ASSERT_TRUE(Settle());
    board->ShowHint();
    EXPECT_EQ(Static::s_hintCount, 2);
    EXPECT_FALSE(play->m_isMoving);
}

TEST_F(HintWalk, TheWalkGoesThroughJunctionsAndOffersEverySideAtTheEnd) {
    // Nine cells from the start round to the goal, with side branches at columns 1 and 3.
    Load(Maze({"+-+-+-+-+-+-+-+", "|S . . . . . .|", "+-+ +-+ +-+-+ +", "|.|.|.|.|.|G .|", "+-+-+-+-+-+-+-+"}));
    EXPECT_EQ(board->m_pathCount, 10);
    Static::s_hintCount = 1;
    board->ShowHint();
    ASSERT_TRUE(world->RunUntil([&] { return !play->m_distCan; }, 3));
    // Three cells along the top corridor, past the junctions at columns 1 and 3.
    EXPECT_EQ(CatPos(), Vec2(3, 1));
    ASSERT_TRUE(Settle());
    for (SwipeDirection d : {SwipeDirection::Left, SwipeDirection::Right, SwipeDirection::Down})
        EXPECT_TRUE(cat->IsMovableDirection(d));
}

TEST_F(HintWalk, AHintEndingOnTheGiftTakesItAndTheNextLeadsToTheGoal) {
    Load(Maze({"+-+-+-+-+", "|G . S F|", "+-+-+-+-+"}));
    Static::s_hintCount = 4;
    board->ShowHint();
    ASSERT_TRUE(world->RunUntil([&] { return CatPos() == Vec2(3, 0); }, 3));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(board->m_hasGiftOnBoard);
    EXPECT_EQ(At(3, 0)->m_tileType, TileType::None);
    EXPECT_FALSE(ResultShown());
    // On to the goal, one cell a hint as the start route to the gift gave.
    for (float column : {2.0f, 1.0f, 0.0f}) {
        board->ShowHint();
        ASSERT_TRUE(world->RunUntil([&] { return CatPos() == Vec2(column, 0); }, 3));
        ASSERT_TRUE(Settle());
    }
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(Static::s_hintCount, 0);
}

TEST_F(HintWalk, GoingBackDuringTheMarkerWaitRemovesTheMarkerAndKeepsTheHintSpent) {
    Load(Maze(kBranches));
    Static::s_hintCount = 1;
    board->ShowHint();
    world->Seconds(0.2);
    ASSERT_TRUE(play->m_distCan);
    board->BackToLevelSwitchDone();
    world->Frames(1);
    EXPECT_FALSE(play->m_distCan);
    EXPECT_EQ(Static::s_hintCount, 0);
    world->Seconds(1);
    EXPECT_FALSE(board->m_start->gameObject()->activeSelf());
    EXPECT_EQ(Fx2Plays("Hint"), 0);
}

}  // namespace

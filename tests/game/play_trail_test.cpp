// The walk trail: corners where the cat turned, winding back over itself, the Dark-mode line and
// the step sound.
#include "board_fixture.h"

using namespace board_test;
using engine::SwipeDirection;
using engine::Vec2;

namespace {

// A corridor with a junction at (3,1) whose branch goes down to a dead end.
const std::vector<std::string> kCorridor = {"+-+-+-+-+-+-+-+", "|S . . . . . .|", "+-+-+-+ +-+-+-+",
                                            "|G| | |.| | | |", "+-+-+-+-+-+-+-+"};

class Trail : public BoardWorld {
protected:
    void SetUp() override {
        BoardWorld::SetUp();
        Build();
    }
    void Move(SwipeDirection d, Vec2 to) {
        Swipe(d);
        ASSERT_TRUE(world->RunUntil([&] { return CatPos() == to; }, 5)) << "to " << to.x << "," << to.y;
        ASSERT_TRUE(Settle());
    }
    // Line points as cells of the board.
    std::vector<Vec2> Points(engine::LineRenderer* line) const {
        std::vector<Vec2> out;
        const Vec2 origin = At(0, 0)->transform()->position().xy();
        for (int i = 0; i < line->positionCount(); ++i) out.push_back((line->GetPosition(i).xy() - origin) * 0.5f);
        return out;
    }
};

TEST_F(Trail, CornersStayWhereTheCatTurnedAndTheTrailWindsBack) {
    Load(Maze(kCorridor));
    auto* l1 = play->m_lineRenderer.get();
    EXPECT_EQ(l1->positionCount(), 0);
    Move(SwipeDirection::Right, {3, 1});
    EXPECT_EQ(Points(l1), (std::vector<Vec2>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(StepSounds(), 3);
    Move(SwipeDirection::Down, {3, 0});  // a turn at the stop: (3,1) stays as a corner
    EXPECT_EQ(Points(l1), (std::vector<Vec2>{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {3, 0}}));
    EXPECT_EQ(l1->GetPosition(4).z, 5);  // a vertical step
    Move(SwipeDirection::Up, {3, 1});  // back over the last segment
    EXPECT_EQ(Points(l1), (std::vector<Vec2>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
    Move(SwipeDirection::Right, {6, 1});  // straight on: the old head runs on past (3,1)
    EXPECT_EQ(Points(l1), (std::vector<Vec2>{{0, 1}, {1, 1}, {2, 1}, {4, 1}, {5, 1}, {6, 1}}));
    EXPECT_EQ(l1->GetPosition(5).z, 0);  // a horizontal step
    Move(SwipeDirection::Left, {3, 1});
    EXPECT_EQ(Points(l1), (std::vector<Vec2>{{0, 1}, {1, 1}, {2, 1}, {3, 1}}));
    Move(SwipeDirection::Left, {0, 1});  // all the way back: two points on the start
    EXPECT_EQ(Points(l1), (std::vector<Vec2>{{0, 1}, {0, 1}}));
}

TEST_F(Trail, WithoutTheFirstLineNoStepIsHeard) {
    play->m_lineRenderer = nullptr;
    Load(Maze(kCorridor));
    Move(SwipeDirection::Right, {3, 1});
    EXPECT_EQ(StepSounds(), 0);
}

TEST_F(Trail, TheDarkLineReachesIntoDeadEndsOnly) {
    Static::s_gameMode = GameMode::DarkMode;
    Load(Maze(kCorridor));
    ASSERT_TRUE(Settle(2));
    auto* l2 = play->m_lineRenderer2.get();
    EXPECT_TRUE(l2->gameObject()->activeSelf());
    EXPECT_EQ(l2->sortingOrder, 1);
    Move(SwipeDirection::Right, {3, 1});  // a junction
    EXPECT_EQ(Points(l2).back(), Vec2(3, 1));
    Move(SwipeDirection::Down, {3, 0});  // a dead end: half a tile further down
    EXPECT_EQ(Points(l2).back(), Vec2(3, -0.5f));
    EXPECT_EQ(Points(play->m_lineRenderer.get()).back(), Vec2(3, 0));
    // Replaying empties both lines; other modes hide the second.
    play->Replay();
    EXPECT_EQ(l2->positionCount(), 0);
    Static::s_gameMode = GameMode::Normal;
    play->Replay();
    EXPECT_FALSE(l2->gameObject()->activeSelf());
}

TEST_F(Trail, TheFirstLineWearsTheChosenLook) {
    GameData::Instance()->SetIsFootPrint(true);
    play->SetFootPrint();
    EXPECT_EQ(play->m_lineRenderer->startWidth, play->m_materialFoot.width);
    EXPECT_EQ(play->m_lineRenderer->texture, play->m_materialFoot.texture);
    GameData::Instance()->SetIsFootPrint(false);
    play->SetFootPrint();
    EXPECT_EQ(play->m_lineRenderer->startWidth, play->m_materialLine.width);
    EXPECT_EQ(play->m_lineRenderer->startColor, play->m_materialLine.color);
}

}  // namespace

// Route search and hints: the route's shape, unreachable targets, the hint's step length and
// when a hint is spent.
#include "board_fixture.h"

#include "engine/storage/Prefs.h"

using namespace board_test;
using engine::Vec2;
using nlohmann::json;

namespace {

class Route : public BoardWorld {
protected:
    void SetUp() override {
        BoardWorld::SetUp();
        Build();
    }
    // Where a hint's marker stands: the hint walk's last tile.
    Tile* MarkerCell() const {
        engine::GameObject* can = play->m_distCan.get();
        return can ? can->transform()->parent()->gameObject()->GetComponent<Tile>() : nullptr;
    }
    std::vector<Vec2> Cells(const std::vector<Tile*>& route) const {
        std::vector<Vec2> out;
        for (Tile* t : route) out.push_back(t->m_pos);
        return out;
    }
};

// A 5 x 6 maze whose only route from the start to the goal passes 9 cells.
const std::vector<std::string> kNineCells = {
    "+-+-+-+-+-+",  //
    "|S . .|. .|",  //
    "+-+-+ + + +",  //
    "|. .|. .|.|",  //
    "+ + +-+-+ +",  //
    "|. . . .|G|",  //
    "+-+-+-+ + +",  //
    "|. . . . .|",  //
    "+-+-+-+-+-+",  //
    "|. . . . .|",  //
    "+-+-+-+-+-+",  //
    "|. . . . .|",  //
    "+-+-+-+-+-+"};

TEST_F(Route, TheRouteRunsFromTheTargetBackToTheStartCountedTwice) {
    Load(Maze(kNineCells));
    EXPECT_EQ(board->m_pathCount, 10);
    const std::vector<Tile*> route = board->FindPath();
    ASSERT_EQ(route.size(), 10u);
    EXPECT_EQ(route.front()->m_tileType, TileType::End);
    EXPECT_EQ(route[9], At(0, 5));
    EXPECT_EQ(route[8], At(0, 5));
    EXPECT_EQ(Cells(route), (std::vector<Vec2>{{4, 3}, {4, 4}, {4, 5}, {3, 5}, {3, 4}, {2, 4}, {2, 5}, {1, 5}, {0, 5}, {0, 5}}));
    // Every visited mark is cleared again.
    for (auto& row : *board->m_tiles)
        for (auto& t : row) EXPECT_FALSE(t->m_isPathChecked);
}

TEST_F(Route, OnlyTheCurrentCellsOwnWallsCount) {
    // The goal is beside the cat behind the cat's own right wall: the route goes round.
    Load(Maze({"+-+-+", "|S|G|", "+ + +", "|. .|", "+-+-+"}));
    EXPECT_EQ(Cells(board->FindPath()), (std::vector<Vec2>{{1, 1}, {1, 0}, {0, 0}, {0, 1}, {0, 1}}));
    // A wall standing only on the neighbour's side does not stop the search.
    json map = Maze({"+-+-+", "|S G|", "+-+-+"});
    map["mapData"][0][1][1] = 1;  // the goal's own left wall
    Load(map);
    EXPECT_EQ(board->FindPath().size(), 3u);
}

TEST_F(Route, AnUnreachableTargetGivesAnEmptyRouteAndCostsNoHint) {
    Load(Maze({"+-+-+-+", "|S . .|", "+-+-+-+", "|. . G|", "+-+-+-+"}));
    EXPECT_TRUE(board->FindPath().empty());
    EXPECT_TRUE(board->m_findPath.empty());
    EXPECT_EQ(board->m_pathCount, 0);
    for (auto& row : *board->m_tiles)
        for (auto& t : row) EXPECT_FALSE(t->m_isPathChecked);
    Static::s_hintCount = 3;
    board->ShowHint();
    EXPECT_EQ(Static::s_hintCount, 3);
    EXPECT_FALSE(play->m_isMoving);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("UserData"));
    // The cat off the board: no route either.
    board->ResetTiles();
    EXPECT_TRUE(board->FindPath().empty());
}

TEST_F(Route, WithAGiftWaitingTheRouteLeadsToTheGift) {
    Load(Maze({"+-+-+-+-+", "|G . S F|", "+-+-+-+-+"}));
    EXPECT_EQ(Cells(board->FindPath()), (std::vector<Vec2>{{3, 0}, {2, 0}, {2, 0}}));
    EXPECT_EQ(board->m_pathCount, 3);
    board->m_hasGiftOnBoard = false;
    EXPECT_EQ(board->FindPath().front()->m_tileType, TileType::End);
}

// Hint step: the walk is the cat's cell and the next floor(P / 3) cells of the route, or the
// rest of the route when fewer are left.
TEST_F(Route, AHintWalksAThirdOfTheStartRoute) {
    const std::vector<std::string> corridor = {"+-+-+-+-+-+-+-+-+-+-+-+", "|S . . . . . . . . . G|",
                                               "+-+-+-+-+-+-+-+-+-+-+-+"};
    struct Case {
        int pathCount;
        int catColumn;
        int markerColumn;
    };
    const Case cases[] = {
        {10, 0, 3},   // 9 cells from the start: 3 a hint
        {5, 0, 1},    // 4 cells: 1 a hint
        {5, 8, 9},    // two cells from the goal: the next cell
        {30, 9, 10},  // one cell from the goal: the goal
        {30, 0, 10},  // fewer cells left than a step: the whole rest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "P " << c.pathCount << " from column " << c.catColumn);
        Load(Maze(corridor));
        board->m_start->SetParent(At(c.catColumn, 0)->transform(), false);
        board->m_pathCount = c.pathCount;
        Static::s_hintCount = 2;
        board->ShowHint();
        EXPECT_EQ(Static::s_hintCount, 1);
        EXPECT_TRUE(play->m_isMoving);
        ASSERT_NE(MarkerCell(), nullptr);
        EXPECT_EQ(MarkerCell(), At(c.markerColumn, 0));
        play->StopGame();
    }
}

TEST_F(Route, AHintIsSpentOnlyOnTheGameScreenWithHintsLeftAndTheCatIdle) {
    Load(Maze({"+-+-+-+-+", "|S . . G|", "+-+-+-+-+"}));
    hub->m_textMainHintCount = engine::GameObject::CreateUI("HintCount")->AddComponent<engine::Text>();
    Static::s_hintCount = 1;
    // A menu screen on top: nothing.
    hub->m_canvas[2]->SetActive(true);
    hub->m_canvas[3]->SetActive(false);
    board->ShowHint();
    EXPECT_EQ(Static::s_hintCount, 1);
    hub->m_canvas[3]->SetActive(true);
    // The cat walking: nothing.
    play->m_isMoving = true;
    board->ShowHint();
    EXPECT_EQ(Static::s_hintCount, 1);
    play->m_isMoving = false;
    // The last hint: spent, saved at once and shown.
    board->ShowHint();
    EXPECT_EQ(Static::s_hintCount, 0);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("UserData"));
    EXPECT_EQ(hub->m_textMainHintCount->text, "0");
    EXPECT_TRUE(play->m_isMoving);
    ASSERT_TRUE(Settle());
    const Vec2 at = CatPos();
    board->ShowHint();
    EXPECT_FALSE(play->m_isMoving);
    EXPECT_EQ(CatPos(), at);
}

TEST_F(Route, TheRouteFollowsTheBoardAsItChanges) {
    Load(Maze({"+-+-+-+", "|S . .|", "+-+-+-+", "|G . .|", "+-+-+-+"}));
    EXPECT_TRUE(board->FindPath().empty());
    // A wall opened afterwards (touch editing, the maze carver) is taken.
    At(0, 1)->SetWall(3, false, false);
    EXPECT_EQ(Cells(board->FindPath()), (std::vector<Vec2>{{0, 0}, {0, 1}, {0, 1}}));
    At(0, 1)->SetWall(3, true, false);
    At(2, 1)->SetWall(3, false, false);
    At(2, 0)->SetWall(0, false, false);
    At(1, 0)->SetWall(0, false, false);
    EXPECT_EQ(board->FindPath().size(), 7u);
    // A goal moved by writing the cells' types directly (the editor's brush) is found.
    At(0, 0)->m_tileType = TileType::None;
    At(1, 0)->m_tileType = TileType::End;
    EXPECT_EQ(board->FindPath().front(), At(1, 0));
    // Rows put together by hand are searched as they stand.
    (*board->m_tiles)[0].pop_back();
    At(1, 0)->m_tileType = TileType::None;
    At(2, 1)->m_tileType = TileType::End;
    EXPECT_EQ(board->FindPath().front(), At(2, 1));
    // Cells the search backs out of lose a colour given them.
    board->LoadGameMap(Maze({"+-+-+-+", "|. S G|", "+ +-+-+", "|. . .|", "+-+-+-+"}));
    for (auto& row : *board->m_tiles)
        for (auto& t : row) t->SetColor(engine::Color(1, 0, 0, 1));
    for (int i = 0; i < 20; ++i) board->FindPath();  // some searches try the dead-end branch first
    EXPECT_EQ(At(0, 0)->m_image->color, At(0, 0)->m_originTileColor);
}

TEST_F(Route, TheSolutionLineIsDrawnRedWithClosedCorners) {
    Load(Maze({"+-+-+", "|S .|", "+-+ +", "|G .|", "+-+-+"}));
    board->DrawHint();
    engine::DiscreteLines* line = board->m_drawHint.get();
    // Route G (0,0) <- (1,0) <- (1,1) <- S (0,1) twice: four segments, the last on the start.
    ASSERT_EQ(line->drawnSegmentCount(), 4);
    EXPECT_EQ(line->segmentColor(0), engine::Color32(255, 0, 0, 255));
    const Vec2 g = At(0, 0)->transform()->position().xy(), s = At(0, 1)->transform()->position().xy();
    EXPECT_EQ(line->point(0), Vec2(g.x - 0.15f, g.y));  // G to (1,0): horizontal, lengthened
    EXPECT_EQ(line->point(1), Vec2(g.x + 2 + 0.15f, g.y));
    EXPECT_EQ(line->point(6), Vec2(s.x, s.y - 0.15f));  // the start to itself: a short upright stroke
    EXPECT_EQ(line->point(7), Vec2(s.x, s.y + 0.15f));
    board->EraseHint();
    EXPECT_EQ(line->drawnSegmentCount(), 0);
}

}  // namespace

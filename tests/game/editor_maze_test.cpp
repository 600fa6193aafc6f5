// The maze carver: a spanning tree of the board, its markers, its wall lines, and the boards it
// leaves alone.
#include "board_fixture.h"

#include <algorithm>
#include <queue>
#include <tuple>

#include "_Scripts/_ForEditor/MazeGenerator.h"

namespace {

using namespace board_test;
using nlohmann::json;

// Adds an editor-mode board and a MazeGenerator to the shared board fixture. Each test picks its
// width through Fresh before it touches the generator. Wall indices mean the same throughout: 0
// faces the previous column, 1 the next column, 2 the next row and 3 the previous row.
class Carver : public BoardWorld {
protected:
    MazeGenerator* generator = nullptr;

    void SetUp() override {
        BoardWorld::SetUp();
        // Set before Build; 20 matches the widest board any test here asks for, so raise it along
        // with the widths below.
        poolColumns = 20;
        Build(true);
        board->m_isEditor = true;
        generator = engine::GameObject::Create("MazeGenerator")->AddComponent<MazeGenerator>();
    }
    // The width has to be in place before ResetTiles, which then gives cells that the carver has
    // not visited.
    void Fresh(int width) {
        board->m_boardSize = width;
        board->ResetTiles();
    }
    // Flattens the queued lines into (x0, y0, x1, y1) tuples. Sorting makes two results comparable
    // whatever order they were queued in, while duplicates stay in and still count.
    std::vector<std::tuple<float, float, float, float>> Segments() const {
        std::vector<std::tuple<float, float, float, float>> out;
        for (const auto& line : board->m_drawLines)
            for (const auto& s : line) out.emplace_back(s[0].x, s[0].y, s[1].x, s[1].y);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(Carver, AFreshBoardBecomesASpanningTree) {
    for (int width : {5, 8, 13, 20}) {
        SCOPED_TRACE(width);
        Fresh(width);
        generator->MakeMaze();
        const TileRows& rows = *board->m_tiles;
        const int R = static_cast<int>(rows.size()), C = width;
        int openings = 0;
        for (int r = 0; r < R; ++r)
            for (int c = 0; c < C; ++c) {
                const Tile* t = At(c, r);
                EXPECT_TRUE(t->m_isChecked);
                // The outer border stands; every inner opening is open from both sides.
                EXPECT_TRUE(c > 0 || t->m_isWall[0]);
                EXPECT_TRUE(c < C - 1 || t->m_isWall[1]);
                EXPECT_TRUE(r < R - 1 || t->m_isWall[2]);
                EXPECT_TRUE(r > 0 || t->m_isWall[3]);
                // Looking only at the next column and the next row meets each shared wall once, so
                // an opening is not counted from both of its cells.
                if (c + 1 < C) {
                    EXPECT_EQ(t->m_isWall[1], At(c + 1, r)->m_isWall[0]);
                    openings += t->m_isWall[1] ? 0 : 1;
                }
                if (r + 1 < R) {
                    EXPECT_EQ(t->m_isWall[2], At(c, r + 1)->m_isWall[3]);
                    openings += t->m_isWall[2] ? 0 : 1;
                }
            }
        // At width 5 there are 6 rows, so 30 cells need 29 openings: 28 would cut some cell off
        // and 30 would close a loop.
        EXPECT_EQ(openings, R * C - 1);
        // Cells - 1 openings that reach every cell from the first: a tree, one route between any two.
        std::vector<bool> seen(static_cast<size_t>(R * C), false);
        std::queue<std::pair<int, int>> open;
        open.push({0, 0});
        seen[0] = true;
        int reached = 0;
        // Steps are listed in wall index order, so side s of a cell leads to (c + dc[s], r +
        // dr[s]).
        const int dc[4] = {-1, 1, 0, 0}, dr[4] = {0, 0, 1, -1};
        while (!open.empty()) {
            auto [c, r] = open.front();
            open.pop();
            ++reached;
            for (int s = 0; s < 4; ++s) {
                // There is no range check on nc and nr: the standing outer border is what keeps
                // the walk on the board.
                if (At(c, r)->m_isWall[static_cast<size_t>(s)]) continue;
                const int nc = c + dc[s], nr = r + dr[s];
                if (!seen[static_cast<size_t>(nr * C + nc)]) {
                    // Marked when queued, not when popped, so a cell with several open sides
                    // enters the queue once and reached counts cells.
                    seen[static_cast<size_t>(nr * C + nc)] = true;
                    open.push({nc, nr});
                }
            }
        }
        EXPECT_EQ(reached, R * C);
        EXPECT_TRUE(generator->m_pathTiles.empty());
    }
}

TEST_F(Carver, TheMazeGetsItsMarkersItsSolutionLineAndOneSegmentPerStandingWall) {
    Fresh(13);
    generator->MakeMaze();
    EXPECT_TRUE(board->m_start->gameObject()->activeSelf());
    EXPECT_TRUE(board->m_end->gameObject()->activeSelf());
    EXPECT_TRUE(board->m_gift->gameObject()->activeSelf());
    EXPECT_GT(board->m_drawHint->pointCount(), 0);
    // The queued segments are those the cells' own setter queues for their standing walls.
    const auto carved = Segments();
    int standing = 0;
    // A wall between two cells is counted from both, as each cell queues its own segment. A carved
    // 5 by 6 board has 120 sides less 2 x 29 opened ones, so 62.
    for (const TileRow& row : *board->m_tiles)
        for (const auto& t : row) standing += static_cast<int>(std::count(t->m_isWall.begin(), t->m_isWall.end(), true));
    EXPECT_EQ(static_cast<int>(carved.size()), standing);
    // Without this the setter's segments would pile up on the carved ones and the comparison would
    // fail.
    board->ClearLineData();
    for (const TileRow& row : *board->m_tiles)
        for (const auto& t : row)
            for (int s = 0; s < 4; ++s) t->SetWall(s, t->m_isWall[static_cast<size_t>(s)], false);
    EXPECT_EQ(Segments(), carved);
}

TEST_F(Carver, ACarvedBoardIsNotCarvedAgainAndABoardWithoutCellsIsLeftAlone) {
    Fresh(8);
    generator->MakeMaze();
    const std::string once = board->SaveMap().dump();
    json walls = json::parse(once);
    generator->MakeMaze();  // every cell visited: only the markers move
    json again = json::parse(board->SaveMap().dump());
    // The first number of a cell is its type, which moves with the markers; zeroing it in both
    // copies leaves only the walls to compare.
    for (auto& row : walls["mapData"])
        for (auto& cell : row) cell[0] = 0;
    for (auto& row : again["mapData"])
        for (auto& cell : row) cell[0] = 0;
    EXPECT_EQ(again, walls);

    board->LoadGameMap(json{{"bSize", 8}});  // no rows at all
    ASSERT_TRUE(board->m_tiles->empty());
    generator->MakeMaze();
    EXPECT_TRUE(board->m_tiles->empty());
    EXPECT_FALSE(board->m_start->gameObject()->activeSelf());
    EXPECT_TRUE(generator->m_pathTiles.empty());
}

TEST_F(Carver, CandidatesAreUnvisitedNeighboursInsideTheBoardInSideOrder) {
    Fresh(5);
    // MakeMaze is not run here, so the generator is handed the board's cells directly.
    generator->m_tiles = board->m_tiles;
    auto at = [&](const std::vector<Tile*>& v) {
        std::vector<engine::Vec2> out;
        for (const Tile* t : v) out.push_back(t->m_pos);
        return out;
    };
    using V = std::vector<engine::Vec2>;
    // In a corner two sides fall off the board: (0, 0) keeps sides 1 and 2, and (4, 5) keeps sides
    // 0 and 3.
    EXPECT_EQ(at(generator->GetValidTiles(At(0, 0))), (V{{1, 0}, {0, 1}}));
    EXPECT_EQ(at(generator->GetValidTiles(At(4, 5))), (V{{3, 5}, {4, 4}}));
    At(2, 3)->m_isChecked = true;  // visited
    At(1, 2)->SetWall(1, false, true);  // two walls down: no longer a candidate
    At(1, 2)->SetWall(2, false, true);
    // Of the four neighbours of (2, 2), side 0 is lost to its opened walls and side 2 to its
    // visit, which leaves sides 1 and 3.
    EXPECT_EQ(at(generator->GetValidTiles(At(2, 2))), (V{{3, 2}, {2, 1}}));
    EXPECT_FALSE(generator->IsInside(-1, 0));
    EXPECT_FALSE(generator->IsInside(5, 0));
    EXPECT_FALSE(generator->IsInside(0, 6));
    EXPECT_FALSE(generator->IsInside(0, -1));
    EXPECT_TRUE(generator->IsInside(4, 5));
}

}  // namespace

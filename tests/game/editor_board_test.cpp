// The board's editing operations in the map editor: walls by touch, the marker brush, the width
// buttons, random markers, and maps written and loaded back.
#include "board_fixture.h"

#include "_Scripts/_ForEditor/MazeGenerator.h"

namespace {

using namespace board_test;
using engine::GestureEvent;
using engine::LogLevel;
using nlohmann::json;

// Drives the board directly through its handlers, with touch events built by hand, and checks the
// walls, markers and saved text that result. Walls and cells are addressed as column, row and
// side, with row 0 at the bottom and sides 0 to 3 meaning left, right, up and down. A wall between
// two cells is stored in both, so the tests look at it from each side. The starting board is 5
// columns by 6 rows with every wall closed, and the text from SaveMap serves as a snapshot to show
// that a refused edit changed nothing.
class EditorBoard : public BoardWorld {
protected:
    // Not owned here: the component belongs to the GameObject created in SetUp.
    MazeGenerator* generator = nullptr;

    void SetUp() override {
        BoardWorld::SetUp();
        Build(true);
        board->m_isEditor = true;
        generator = engine::GameObject::Create("MazeGenerator")->AddComponent<MazeGenerator>();
    }

    // A null object is accepted and gives an empty tag, so the tag always agrees with the picked
    // object.
    static GestureEvent Picking(engine::GameObject* go) {
        GestureEvent e;
        e.pickedObject = go;
        e.pickedTag = go ? go->tag() : "";
        return e;
    }
    GestureEvent OnWall(int c, int r, int side) const { return Picking(At(c, r)->m_imageWall[side]->gameObject()); }
    // Picks the tile's own object rather than one of its wall images, which is how a touch on the
    // floor differs from one on a wall.
    GestureEvent OnCell(int c, int r) const { return Picking(At(c, r)->gameObject()); }
    bool Wall(int c, int r, int side) const { return At(c, r)->m_isWall[static_cast<size_t>(side)]; }
    bool WallImage(int c, int r, int side) const { return At(c, r)->m_imageWall[side]->enabled(); }
    std::string Text() const { return board->SaveMap().dump(); }
};

TEST_F(EditorBoard, TappingAWallTogglesItWithItsNeighbourButNeverOnTheOuterEdge) {
    // Cell (3, 2) of the 5 x 6 board and its four neighbours across each side.
    struct Case {
        int c, r, side, nc, nr, nside;
    };
    // Each case pairs a side with the neighbour's opposite side: the left wall (0) of (3, 2) is
    // the right wall (1) of (2, 2), and its upper wall (2) is the lower wall (3) of (3, 3).
    for (const Case& k : {Case{3, 2, 0, 2, 2, 1}, Case{3, 2, 1, 4, 2, 0}, Case{3, 2, 2, 3, 3, 3}, Case{3, 2, 3, 3, 1, 2}}) {
        SCOPED_TRACE(k.side);
        board->OnTouchStart(OnWall(k.c, k.r, k.side));
        EXPECT_FALSE(Wall(k.c, k.r, k.side));
        EXPECT_FALSE(Wall(k.nc, k.nr, k.nside));
        EXPECT_FALSE(WallImage(k.c, k.r, k.side));
        EXPECT_FALSE(WallImage(k.nc, k.nr, k.nside));
        board->OnTouchStart(OnWall(k.c, k.r, k.side));
        EXPECT_TRUE(Wall(k.c, k.r, k.side));
        EXPECT_TRUE(Wall(k.nc, k.nr, k.nside));
        EXPECT_TRUE(WallImage(k.c, k.r, k.side));
    }
    // The outer edge: left of column 0, right of column 4, above row 5, below row 0.
    const std::string before = Text();
    for (auto [c, r, side] : {std::tuple{0, 2, 0}, std::tuple{4, 2, 1}, std::tuple{2, 5, 2}, std::tuple{2, 0, 3}})
        board->OnTouchStart(OnWall(c, r, side));
    EXPECT_EQ(Text(), before);
    // Something that is not a wall image, or no object at all.
    board->OnTouchStart(OnCell(1, 1));
    board->OnTouchStart(GestureEvent{});
    EXPECT_EQ(Text(), before);
}

TEST_F(EditorBoard, ADragOnlyRemovesWallsAndNotTheSameImageTwiceInARow) {
    board->OnDrag(OnWall(1, 1, 1));
    board->OnDrag(OnWall(2, 1, 1));
    board->OnDrag(OnWall(3, 1, 2));
    // Three drags clear six flags, because (1, 1)'s right wall is also (2, 1)'s left one; a single
    // flag left set makes the whole condition true and fails the check.
    EXPECT_FALSE(Wall(1, 1, 1) || Wall(2, 1, 0) || Wall(2, 1, 1) || Wall(3, 1, 0) || Wall(3, 1, 2) || Wall(3, 2, 3));
    // Over an open wall: it stays open.
    board->OnDrag(OnWall(2, 1, 1));
    // The image dragged last was (3, 1)'s upper wall, so the repeat rule does not apply here; a
    // drag that toggled would have closed this wall.
    EXPECT_FALSE(Wall(2, 1, 1));

    // A tap closes (0, 4)'s right wall again; a drag back onto that same image leaves it, until
    // the finger has been over another one.
    board->OnTouchStart(OnWall(0, 4, 1));
    // The first tap opened the wall and this one closes it. Taps also count as the last image
    // handled, which is why the drag that follows is ignored.
    board->OnTouchStart(OnWall(0, 4, 1));
    ASSERT_TRUE(Wall(0, 4, 1));
    board->OnDrag(OnWall(0, 4, 1));
    EXPECT_TRUE(Wall(0, 4, 1));
    // Passing over the upper wall replaces the remembered image, so the next drag onto the right
    // wall takes effect.
    board->OnDrag(OnWall(0, 4, 2));
    board->OnDrag(OnWall(0, 4, 1));
    EXPECT_FALSE(Wall(0, 4, 1));
    EXPECT_FALSE(Wall(1, 4, 0));
}

TEST_F(EditorBoard, TheBrushMovesTheCatAndTheGoalButNeverOntoEachOther) {
    board->OnTouchUp(OnCell(1, 1));  // brush None
    EXPECT_FALSE(board->m_start->gameObject()->activeSelf());

    Static::s_selectedTile = TileType::Start;
    board->OnTouchUp(OnCell(1, 1));
    board->OnTouchUp(OnCell(2, 3));
    // Placing the cat a second time must clear its old cell, or the map would hold two starts.
    EXPECT_EQ(At(1, 1)->m_tileType, TileType::None);
    EXPECT_EQ(At(2, 3)->m_tileType, TileType::Start);
    EXPECT_TRUE(board->m_start->gameObject()->activeSelf());
    EXPECT_EQ(CatCell(), At(2, 3));

    Static::s_selectedTile = TileType::End;
    board->OnTouchUp(OnCell(4, 5));
    board->OnTouchUp(OnCell(2, 3));  // the cat's cell: refused
    EXPECT_EQ(At(4, 5)->m_tileType, TileType::End);
    EXPECT_EQ(At(2, 3)->m_tileType, TileType::Start);
    EXPECT_EQ(board->m_end->parent(), At(4, 5)->transform());

    Static::s_selectedTile = TileType::Start;
    board->OnTouchUp(OnCell(4, 5));  // the goal's cell: refused
    EXPECT_EQ(At(4, 5)->m_tileType, TileType::End);
    EXPECT_EQ(CatCell(), At(2, 3));

    // The gift brush and a wall image place nothing.
    Static::s_selectedTile = TileType::Gift;
    board->OnTouchUp(OnCell(0, 0));
    Static::s_selectedTile = TileType::Start;
    // The brush is Start and the cell is empty, so only the picked object, a wall image, can be
    // the reason that nothing is placed.
    board->OnTouchUp(OnWall(0, 0, 2));
    EXPECT_EQ(At(0, 0)->m_tileType, TileType::None);
    EXPECT_FALSE(board->m_gift->gameObject()->activeSelf());
}

TEST_F(EditorBoard, TheWidthButtonsWrapAtFiveAndAtTheWidestBoard) {
    ASSERT_EQ(board->m_maxBoardSize, 12);
    // Stepping down from 5, the narrowest width, wraps round to 12.
    EXPECT_EQ(board->PrevBoardSize(), 12);
    EXPECT_EQ(board->m_tiles->size(), 14u);  // 1.2 x 12 = 14.4
    EXPECT_EQ((*board->m_tiles)[0].size(), 12u);
    // The camera is refitted together with the width; for 12 columns the size comes to 22.6.
    EXPECT_FLOAT_EQ(board->m_camera->orthographicSize, 7 * 1.8f + 10);
    EXPECT_EQ(board->NextBoardSize(), 5);
    EXPECT_EQ(board->NextBoardSize(), 6);
    EXPECT_EQ(board->PrevBoardSize(), 5);
    EXPECT_EQ(board->m_tiles->size(), 6u);
    EXPECT_FALSE(play->m_touchEnable);
}

TEST_F(EditorBoard, RandomMarkersFollowTheColumnRulesAndNeverShareACell) {
    struct Case {
        int width, startMin, startMax, goalMin, goalMax;
    };
    for (const Case& k : {Case{6, 0, 0, 5, 5}, Case{10, 0, 2, 7, 9}, Case{12, 0, 11, 0, 11}}) {
        board->m_boardSize = k.width;
        board->ResetTiles();
        bool goalAnywhere = false;
        // Fixed seeds make a failure repeatable from the number in the trace. The board is not
        // reset between seeds, so the counts below also show that the previous round's markers
        // were cleared.
        for (uint32_t seed = 0; seed < 400; ++seed) {
            SCOPED_TRACE(testing::Message() << k.width << " columns, seed " << seed);
            engine::Random::InitState(seed);
            board->OnMakeGift(seed % 2 == 0);
            board->SetStartEndPoint();
            int starts = 0, goals = 0, gifts = 0;
            Tile *start = nullptr, *goal = nullptr;
            for (const TileRow& row : *board->m_tiles)
                for (const auto& t : row) {
                    if (t->m_tileType == TileType::Start) ++starts, start = t.get();
                    if (t->m_tileType == TileType::End) ++goals, goal = t.get();
                    if (t->m_tileType == TileType::Gift) ++gifts;
                }
            // These stop the test before the pointers are used, since either would still be null
            // if its marker were absent.
            ASSERT_EQ(starts, 1);
            ASSERT_EQ(goals, 1);
            ASSERT_NE(start, goal);
            EXPECT_EQ(gifts, seed % 2 == 0 ? 1 : 0);
            EXPECT_GE(start->Column(), k.startMin);
            EXPECT_LE(start->Column(), k.startMax);
            EXPECT_GE(goal->Column(), k.goalMin);
            EXPECT_LE(goal->Column(), k.goalMax);
            EXPECT_EQ(CatCell(), start);
            EXPECT_EQ(board->m_end->parent(), goal->transform());
            // True once a goal falls left of the last three columns: below column 9 on 12 columns,
            // below 7 on 10.
            goalAnywhere = goalAnywhere || goal->Column() < k.width - 3;
        }
        // Wide boards put the goal anywhere, narrow ones at the right.
        EXPECT_EQ(goalAnywhere, k.width > 10);
    }
}

TEST_F(EditorBoard, AFreshBoardIsWrittenAsPlainWalledCells) {
    json expect = {{"bSize", 5}, {"mapData", json::array()}};
    // A cell is its type followed by its left, right, upper and lower walls, so an empty closed
    // cell reads 0, 1, 1, 1, 1.
    for (int r = 0; r < 6; ++r) expect["mapData"].push_back(json::array({{0, 1, 1, 1, 1}, {0, 1, 1, 1, 1}, {0, 1, 1, 1, 1}, {0, 1, 1, 1, 1}, {0, 1, 1, 1, 1}}));
    // Comparing text rather than values also pins the key order; this json type sorts its keys.
    EXPECT_EQ(Text(), expect.dump());  // "bSize" first
}

TEST_F(EditorBoard, AMapWrittenAndLoadedBackIsTheSameMapWithItsSolutionLine) {
    board->m_boardSize = 9;
    board->ResetTiles();
    generator->MakeMaze();
    const std::string saved = Text();
    const Tile* catWas = CatCell();
    ASSERT_NE(catWas, nullptr);

    // Changing the width first means that the checks below can pass only if loading restores both
    // the size and the cells.
    board->NextBoardSize();  // 10 columns, empty
    board->LoadMap(json::parse(saved));
    EXPECT_EQ(board->m_boardSize, 9);
    EXPECT_EQ(Text(), saved);
    EXPECT_EQ(CatCell()->m_pos, catWas->m_pos);
    EXPECT_EQ(board->m_end->parent()->gameObject()->GetComponent<Tile>()->m_tileType, TileType::End);
    EXPECT_TRUE(board->m_gift->gameObject()->activeSelf());
    EXPECT_GT(board->m_drawHint->pointCount(), 0);
    EXPECT_EQ(Static::s_selectedTile, TileType::None);
}

TEST_F(EditorBoard, AMapLargerThanThePoolIsRefusedAndTheBoardKept) {
    // A carved maze differs from a plain walled board, so even a partly applied map would show up
    // in the text.
    generator->MakeMaze();
    const std::string before = Text();
    auto rows = [](int count, int cells) {
        json data = json::array();
        for (int r = 0; r < count; ++r) {
            json row = json::array();
            for (int c = 0; c < cells; ++c) row.push_back({0, 1, 1, 1, 1});
            data.push_back(row);
        }
        return data;
    };
    // Wider than the editor's 12 columns, more rows than 14, a row longer than 12.
    for (const json& map : {json{{"bSize", 13}, {"mapData", rows(6, 5)}}, json{{"bSize", 5}, {"mapData", rows(15, 5)}},
                            json{{"bSize", 12}, {"mapData", rows(6, 13)}}}) {
        // Without clearing, the error logged for the first map would satisfy the check for the
        // later ones.
        world->log().Clear();
        board->LoadMap(map);
        EXPECT_TRUE(world->log().Contains(LogLevel::Error, "does not fit")) << map.dump().substr(0, 40);
        // The refusal has to come before any cell is written, as the old maze must survive whole.
        EXPECT_EQ(Text(), before);
        EXPECT_EQ(board->m_boardSize, 5);
    }
}

}  // namespace

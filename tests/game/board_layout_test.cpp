// The board: its shape, cell places, wall segments, camera fit and the reading of odd maps.
#include "board_fixture.h"

#include <cmath>
#include <limits>
#include <set>

#include "engine/render/Renderer.h"

using namespace board_test;
using engine::Vec2;
using nlohmann::json;

namespace {

class BoardLayout : public BoardWorld {
protected:
    void SetUp() override {
        BoardWorld::SetUp();
        Build();
    }
    int ActivePoolCells() const {
        int n = 0;
        for (auto& go : board->m_objectPool)
            if (go->activeSelf()) ++n;
        return n;
    }
    Vec2 Place(const Tile* t) const { return t->gameObject()->rectTransform()->anchoredPosition(); }
    size_t Segments() const {
        size_t n = 0;
        for (auto& line : board->m_drawLine) n += static_cast<size_t>(line->drawnSegmentCount());
        return n;
    }
};

TEST_F(BoardLayout, RowsFollowTheSizeRate) {
    const std::pair<int, int> cases[] = {{5, 6}, {6, 7}, {7, 8}, {8, 10}, {10, 12}, {20, 24}, {50, 60}};
    for (auto [columns, rows] : cases) EXPECT_EQ(board->Rows(columns), rows) << columns;
}

TEST_F(BoardLayout, FirstFrameBuildsThePoolOnceAndAnEmptyFiveColumnBoard) {
    EXPECT_EQ(board->m_objectPool.size(), static_cast<size_t>(poolColumns * board->Rows(poolColumns)));
    ASSERT_EQ(board->m_tiles->size(), 6u);
    EXPECT_EQ((*board->m_tiles)[0].size(), 5u);
    EXPECT_EQ(ActivePoolCells(), 30);
    EXPECT_EQ(board->m_drawLine.size(), 3u);
    EXPECT_EQ(Segments(), 0u);  // an empty board shows its walls through the cell images only
    // A second layout reuses the pool.
    const size_t before = engine::Object::LiveCount();
    board->SetTiles(8);
    board->SetTiles(5);
    EXPECT_EQ(engine::Object::LiveCount(), before);
    const auto events = AnalyticsEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0]["event"], "Scene");
    EXPECT_EQ(events[0]["params"]["Scene"], "TileManager");
}

TEST_F(BoardLayout, CellsAreTwoUnitsApartAroundTheCentreAndNamedByNumber) {
    json map = Maze({"+-+-+-+-+-+", "|S . . . G|", "+ + + + + +", "|. . . . .|", "+ + + + + +",
                     "|. . . . .|", "+ + + + + +", "|. . . . .|", "+ + + + + +", "|. . . . .|",
                     "+ + + + + +", "|. . . . .|", "+-+-+-+-+-+"});
    Load(map);
    ASSERT_EQ(board->m_tiles->size(), 6u);
    EXPECT_EQ(Place(At(0, 0)), Vec2(-4, -5));
    EXPECT_EQ(Place(At(4, 5)), Vec2(4, 5));
    EXPECT_EQ(At(4, 5)->transform()->position().xy(), Vec2(4, 5));
    EXPECT_EQ(At(3, 2)->m_pos, Vec2(3, 2));
    EXPECT_EQ(At(3, 2)->m_tileNum, 13);
    EXPECT_EQ(At(3, 2)->gameObject()->name(), "Tile 13");
    EXPECT_EQ(ActivePoolCells(), 30);
    // Markers stand on their cells.
    EXPECT_EQ(board->m_start->parent(), At(0, 5)->transform());
    EXPECT_EQ(board->m_end->parent(), At(4, 5)->transform());
    EXPECT_TRUE(board->m_start->gameObject()->activeSelf());
    EXPECT_FALSE(board->m_gift->gameObject()->activeSelf());
}

TEST_F(BoardLayout, StandingWallsBecomeSegmentsOfOneOfThreeLines) {
    // One cell walled left, top and bottom: three segments on line (cell number mod 3).
    json map = {{"bSize", 3}, {"mapData", json::array({json::array({{0, 1, 1, 1, 1}, {1, 1, 0, 1, 1}, {2, 0, 1, 1, 1}})})}};
    map["mapData"][0][1] = {0, 1, 0, 1, 1};
    map["mapData"][0][0] = {1, 1, 1, 1, 1};
    Load(map);
    Tile* cell = At(1, 0);  // number 1: line 1
    EXPECT_TRUE(cell->IsWall(0));
    EXPECT_FALSE(cell->IsWall(1));
    ASSERT_EQ(board->m_drawLines[1].size(), 3u);
    const Vec2 c = cell->transform()->position().xy();
    EXPECT_EQ(board->m_drawLines[1][0][0], Vec2(c.x - 1, c.y - 1.2f));  // left
    EXPECT_EQ(board->m_drawLines[1][0][1], Vec2(c.x - 1, c.y + 1.2f));
    EXPECT_EQ(board->m_drawLines[1][1][0], Vec2(c.x - 1.2f, c.y + 1));  // top
    EXPECT_EQ(board->m_drawLines[1][2][1], Vec2(c.x + 1.2f, c.y - 1));  // bottom
    EXPECT_EQ(board->m_drawLineColors[1].size(), 3u);
    EXPECT_EQ(board->m_drawLine[1]->drawnSegmentCount(), 3);
    EXPECT_EQ(board->m_drawLine[1]->segmentColor(0), engine::Color32::From(board->m_lineColor));
    EXPECT_EQ(board->m_drawLines[0].size(), 4u);
    EXPECT_EQ(board->m_drawLines[2].size(), 3u);
}

TEST_F(BoardLayout, CameraFitsTheWidthOnTallScreens) {
    engine::Application::SetScreenSize(1080, 1900);  // no taller than 1.775 x its width
    board->FitCamera(50, false);
    EXPECT_FLOAT_EQ(board->m_camera->orthographicSize, 91);
    engine::Application::SetScreenSize(1080, 2400);
    board->FitCamera(5, true);
    EXPECT_NEAR(board->m_camera->orthographicSize, 12.52f, 0.01f);
    const float s = 2400.0f / 1080.0f / 1.775f * 11;
    EXPECT_NEAR(play->GetComponent<engine::BoxCollider2D>()->size.x, 1.5f * s, 1e-4f);
    EXPECT_NEAR(play->GetComponent<engine::BoxCollider2D>()->size.y, 2 * s, 1e-4f);
    // A loaded map moves the camera so the board sits a little above the centre.
    Load(Maze({"+-+-+", "|S G|", "+-+-+"}, 5));
    EXPECT_NEAR(board->m_camera->transform()->position().y, -12.52f / 10 * 0.72f, 0.01f);
}

// Odd maps are read without a report; each case states what the board becomes.
TEST_F(BoardLayout, OddMapsAreReadByTheTable) {
    // bSize missing: the width stays; mapData not an array: no cells, GameStart finds no markers.
    board->m_boardSize = 6;
    Load(json{{"mapData", "none"}});
    EXPECT_EQ(board->m_boardSize, 6);
    EXPECT_TRUE(board->m_tiles->empty());
    EXPECT_EQ(ActivePoolCells(), 0);
    EXPECT_FALSE(board->m_start->gameObject()->activeSelf());

    // A row that is not an array stays as an empty row; later rows keep their number.
    Load(json{{"bSize", 2}, {"mapData", json::array({json::array({{1, 1, 0, 1, 1}, {2, 0, 1, 1, 1}}), "oops",
                                                      json::array({{0, 1, 1, 1, 1}, {0, 1, 1, 1, 1}})})}});
    ASSERT_EQ(board->m_tiles->size(), 3u);
    EXPECT_TRUE((*board->m_tiles)[1].empty());
    EXPECT_EQ(At(1, 2)->m_pos, Vec2(1, 2));
    EXPECT_EQ(Place(At(1, 2)), Vec2(1, 2));
    EXPECT_EQ(At(1, 2)->m_tileNum, 5);

    // Cells: not an array, non-numbers, odd types, odd flags, short cells, extra entries.
    Load(json{{"bSize", 4},
              {"mapData", json::array({json::array({json{{"x", 1}}, {"1", true, nullptr, json::array(), 0},
                                                    {7, 0, 2, -1, 0, 0, 0}, {2.9, 0, 1}})})}});
    Tile* notArray = At(0, 0);
    EXPECT_EQ(notArray->m_tileType, TileType::None);
    EXPECT_TRUE(notArray->IsWall(0) && notArray->IsWall(1) && notArray->IsWall(2) && notArray->IsWall(3));
    Tile* words = At(1, 0);
    EXPECT_EQ(words->m_tileType, TileType::None);
    EXPECT_FALSE(words->IsWall(0) || words->IsWall(1) || words->IsWall(2) || words->IsWall(3));
    Tile* odd = At(2, 0);
    EXPECT_EQ(odd->m_tileType, TileType::None);
    EXPECT_FALSE(odd->IsWall(0));
    EXPECT_TRUE(odd->IsWall(1));  // 2: left standing
    EXPECT_TRUE(odd->IsWall(2));  // -1: left standing
    EXPECT_FALSE(odd->IsWall(3));
    Tile* shortCell = At(3, 0);
    EXPECT_EQ(shortCell->m_tileType, TileType::End);  // 2.9 truncates to 2
    EXPECT_FALSE(shortCell->IsWall(0));
    EXPECT_TRUE(shortCell->IsWall(1));
    EXPECT_TRUE(shortCell->IsWall(2) && shortCell->IsWall(3));

    // Several starts: each gets the type, the cat ends on the last one read.
    Load(json{{"bSize", 2}, {"mapData", json::array({json::array({{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}}),
                                                      json::array({{1, 1, 1, 1, 1}, {2, 1, 1, 1, 1}})})}});
    EXPECT_EQ(At(1, 0)->m_tileType, TileType::Start);
    EXPECT_EQ(At(0, 1)->m_tileType, TileType::Start);

    // Rows of different lengths are each centred on their own length; the camera follows bSize.
    Load(json{{"bSize", 5}, {"mapData", json::array({json::array({{1, 1, 1, 1, 1}, {2, 1, 1, 1, 1}, {0, 1, 1, 1, 1}}),
                                                      json::array({{0, 1, 1, 1, 1}})})}});
    EXPECT_EQ(Place(At(0, 0)), Vec2(-2, -1));
    EXPECT_EQ(Place(At(2, 0)), Vec2(2, -1));
    EXPECT_EQ(Place(At(0, 1)), Vec2(0, 1));
    EXPECT_EQ(At(0, 1)->m_tileNum, 1);
    EXPECT_FLOAT_EQ(board->m_camera->orthographicSize, 10);
}

TEST_F(BoardLayout, EveryNumberGoesThroughOneSaturatingTruncation) {
    const std::pair<json, int32_t> cases[] = {
        {3.99, 3},        {-3.99, -3},          {1e40, INT32_MAX}, {-1e40, INT32_MIN},
        {2147483647, INT32_MAX}, {-2147483648LL, INT32_MIN}, {9223372036854775807LL, INT32_MAX},
        {18446744073709551615ULL, INT32_MAX}, {"7", 0}, {true, 0}, {nullptr, 0}, {json::array(), 0},
        {16777217, 16777216},  // through a 32-bit float
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(MapNumber(value), expected) << value.dump();
    EXPECT_EQ(MapNumber(nlohmann::ordered_json(-0.5)), 0);
}

TEST_F(BoardLayout, MapsLargerThanThePoolAreCutToItWithAnError) {
    const int maxRows = board->Rows(poolColumns);  // 14 for a pool of 12
    // Too wide a bSize is clamped; so is a zero or negative one.
    for (auto [size, expected] : {std::pair{80.0, poolColumns}, {1e30, poolColumns}, {0.0, 1}, {-4.0, 1}}) {
        world->log().Clear();
        Load(json{{"bSize", size}, {"mapData", json::array()}});
        EXPECT_EQ(board->m_boardSize, expected) << size;
        EXPECT_TRUE(world->log().Contains(engine::LogLevel::Error, "TileManager")) << size;
    }
    // Rows longer than the pool's width and more rows than its height are dropped.
    json rows = json::array();
    for (int r = 0; r < maxRows + 5; ++r) {
        json row = json::array();
        for (int c = 0; c < poolColumns + 7; ++c) row.push_back({r == 0 && c == 0 ? 1 : 0, 1, 1, 1, 1});
        rows.push_back(row);
    }
    rows[maxRows + 2][poolColumns + 3] = {2, 1, 1, 1, 1};  // a goal beyond the pool
    world->log().Clear();
    Load(json{{"bSize", poolColumns}, {"mapData", rows}});
    EXPECT_TRUE(world->log().Contains(engine::LogLevel::Error, "dropped"));
    ASSERT_EQ(board->m_tiles->size(), static_cast<size_t>(maxRows));
    for (auto& row : *board->m_tiles) EXPECT_EQ(row.size(), static_cast<size_t>(poolColumns));
    EXPECT_EQ(ActivePoolCells(), poolColumns * maxRows);
    EXPECT_FALSE(board->m_end->gameObject()->activeSelf());
    // Cells are still unique: every laid cell is its own pool object.
    std::set<Tile*> distinct;
    for (auto& row : *board->m_tiles)
        for (auto& t : row) distinct.insert(t.get());
    EXPECT_EQ(distinct.size(), static_cast<size_t>(poolColumns * maxRows));
}

// The editor's cells carry wall images (its touch targets); they go through the same layouts.
class BoardLayoutEditorCells : public BoardLayout {
protected:
    void SetUp() override {
        BoardWorld::SetUp();
        Build(true);
    }
};

TEST_F(BoardLayoutEditorCells, CellsTakenForALayoutStartFromTheResetState) {
    // A first level opens walls and places a gift on cells that the next map's reset board
    // does not cover (its rows are longer than its bSize).
    json open = json::array();
    for (int r = 0; r < 2; ++r) {
        json row = json::array();
        for (int c = 0; c < 6; ++c) row.push_back({c == 5 ? 3 : (r == 0 && c == 0 ? 1 : 0), 0, 0, 0, 0});
        open.push_back(row);
    }
    Load(json{{"bSize", 2}, {"mapData", open}});
    // The next map lists bare cells: they must come out plain with four walls.
    json bare = json::array();
    for (int r = 0; r < 2; ++r) bare.push_back(json::array({json::array(), json::array(), json::array(), json::array(),
                                                            json::array(), json::array()}));
    Load(json{{"bSize", 2}, {"mapData", bare}});
    for (auto& row : *board->m_tiles)
        for (auto& t : row) {
            EXPECT_EQ(t->m_tileType, TileType::None) << t->m_tileNum;
            for (int s = 0; s < 4; ++s) {
                EXPECT_TRUE(t->IsWall(s)) << t->m_tileNum << " side " << s;
                EXPECT_TRUE(t->m_imageWall[static_cast<size_t>(s)]->enabled()) << t->m_tileNum << " side " << s;
            }
        }
    // Wall images follow the walls through every kind of layout.
    for (const json& map : {open, Maze({"+-+-+", "|S G|", "+ +-+", "|. .|", "+-+-+"})}) {
        Load(map);
        for (auto& row : *board->m_tiles)
            for (auto& t : row)
                for (size_t s = 0; s < 4; ++s) EXPECT_EQ(t->m_imageWall[s]->enabled(), t->m_isWall[s]);
        board->ResetTiles();
        for (auto& row : *board->m_tiles)
            for (auto& t : row)
                for (size_t s = 0; s < 4; ++s) EXPECT_TRUE(t->m_imageWall[s]->enabled());
    }
}

TEST_F(BoardLayout, InPlayEachCellDrawsItsFloorAndNothingElse) {
    // The walls are the board's lines; a cell in play draws one image, so a board of 120 cells
    // draws 90 graphics more than one of 30, whatever its walls.
    ASSERT_TRUE(engine::Renderer::Init(engine::Renderer::Mode::Headless, 750, 1334));
    auto walled = [](int columns, int rows) {
        json data = json::array();
        for (int r = 0; r < rows; ++r) {
            json row = json::array();
            for (int c = 0; c < columns; ++c) row.push_back({r == 0 && c == 0 ? 1 : (r == rows - 1 && c == 0 ? 2 : 0), 1, 1, 1, 1});
            data.push_back(row);
        }
        return json{{"bSize", columns}, {"mapData", data}};
    };
    Load(walled(5, 6));
    engine::Renderer::RenderFrame();
    const int small = engine::Renderer::stats().graphics;
    Load(walled(10, 12));
    engine::Renderer::RenderFrame();
    const int large = engine::Renderer::stats().graphics;
    engine::Renderer::Shutdown();
    EXPECT_EQ(large - small, 120 - 30);
}

TEST_F(BoardLayout, ResetTilesEmptiesTheBoard) {
    Static::s_gameMode = GameMode::Time;
    Load(Maze({"+-+-+-+", "|S   G|", "+-+-+-+"}, 5));
    EXPECT_TRUE(board->m_timer->activeSelf());
    world->Seconds(0.6);
    EXPECT_TRUE(board->m_timeAnimator->enabled());
    board->ResetTiles();
    EXPECT_FALSE(board->m_start->gameObject()->activeSelf());
    EXPECT_FALSE(board->m_end->gameObject()->activeSelf());
    EXPECT_EQ(board->m_start->parent(), board->transform());
    EXPECT_FALSE(board->m_timer->activeSelf());
    EXPECT_FALSE(board->m_timeAnimator->enabled());
    EXPECT_EQ(board->m_drawHint->drawnSegmentCount(), 0);
    EXPECT_EQ(play->m_lineRenderer->positionCount(), 0);
    EXPECT_EQ(board->m_tiles->size(), 6u);
    EXPECT_EQ(Segments(), 0u);
}

}  // namespace

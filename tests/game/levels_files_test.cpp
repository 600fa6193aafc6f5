// The 2,000 built-in level files: every one loads through the game's own loader and can be cleared
// by the walk rules, the first teaches the first-run tutorial's two swipes, and a broad sample is
// played to its clear through the real keys in its own mode.
#include "board_fixture.h"

#include "_Scripts/_ForEditor/MapCheck.h"
#include "engine/loop/Player.h"
#include "engine/text/Format.h"

namespace {

using namespace board_test;
using engine::KeyCode;
using nlohmann::json;

struct Mode {
    const char* prefix;
    GameMode mode;
};
constexpr Mode kModes[4] = {{"N", GameMode::Normal}, {"D", GameMode::DarkMode}, {"T", GameMode::Time}, {"X", GameMode::Christmas}};
constexpr int kLevels = 500;

std::string LevelPath(const char* prefix, int n) { return engine::Format("Maps/{0}_{1:00000}", prefix, n); }

class BuiltInLevels : public BoardWorld {
protected:
    void SetUp() override {
        BoardWorld::SetUp();
        poolColumns = 30;  // the widest level
        Build();
    }

    // Loads a level file as the level list does: its text by resource path, parsed, laid out.
    bool Load(const char* prefix, int n) {
        const auto text = engine::Resources::LoadText(LevelPath(prefix, n));
        if (!text) return false;
        const json map = json::parse(*text, nullptr, false);
        if (!map.is_object()) return false;
        board->LoadGameMap(map);
        return true;
    }

    static KeyCode KeyOf(SwipeDirection d) {
        switch (d) {
            case SwipeDirection::Left: return KeyCode::LeftArrow;
            case SwipeDirection::Right: return KeyCode::RightArrow;
            case SwipeDirection::Up: return KeyCode::UpArrow;
            default: return KeyCode::DownArrow;
        }
    }

    // Plays the moves with the arrow keys, each once the cat offers it.
    void Play(const std::vector<SwipeDirection>& moves) {
        for (SwipeDirection d : moves) {
            ASSERT_TRUE(world->RunUntil([&] { return !play->m_isMoving && cat->IsMovableDirection(d); }, 30));
            Key(KeyOf(d));
        }
    }
};

TEST_F(BuiltInLevels, EachModeHasExactlyItsFiveHundredLevels) {
    for (const Mode& m : kModes) {
        for (int n = 0; n < kLevels; ++n) EXPECT_TRUE(engine::Resources::LoadText(LevelPath(m.prefix, n))) << m.prefix << n;
        EXPECT_FALSE(engine::Resources::LoadText(LevelPath(m.prefix, kLevels))) << m.prefix;
    }
}

TEST_F(BuiltInLevels, EveryLevelLoadsThroughTheGameAndCanBeCleared) {
    int lastWidth = 0;
    for (const Mode& m : kModes) {
        for (int n = 0; n < kLevels; ++n) {
            SCOPED_TRACE(LevelPath(m.prefix, n));
            ASSERT_TRUE(Load(m.prefix, n));
            const TileRows& rows = *board->m_tiles;
            const int width = board->m_boardSize;
            ASSERT_GE(width, 5);
            ASSERT_LE(width, 30);
            ASSERT_EQ(static_cast<int>(rows.size()), board->Rows(width));
            for (const TileRow& row : rows) ASSERT_EQ(static_cast<int>(row.size()), width);
            // The levels of a mode grow wider, never narrower.
            if (n == 0) lastWidth = 0;
            EXPECT_GE(width, lastWidth);
            lastWidth = width;
            EXPECT_EQ(MapCheck::CheckMarkers(*board), "");
            EXPECT_EQ(board->m_hasGiftOnBoard, !(m.mode == GameMode::Normal && n == 0));
            // The walls agree between neighbours and close the border.
            for (int r = 0; r < static_cast<int>(rows.size()); ++r)
                for (int c = 0; c < width; ++c) {
                    const Tile* t = At(c, r);
                    EXPECT_TRUE((c > 0 || t->m_isWall[0]) && (c < width - 1 || t->m_isWall[1]));
                    EXPECT_TRUE((r > 0 || t->m_isWall[3]) && (r + 1 < static_cast<int>(rows.size()) || t->m_isWall[2]));
                    if (c + 1 < width) {
                        EXPECT_EQ(t->m_isWall[1], At(c + 1, r)->m_isWall[0]);
                    }
                    if (r + 1 < static_cast<int>(rows.size())) {
                        EXPECT_EQ(t->m_isWall[2], At(c, r + 1)->m_isWall[3]);
                    }
                }
            const auto solution = MapCheck::Solve(*board, *play);
            ASSERT_TRUE(solution.has_value());
            // A Time level's quickest clear fits its countdown of 3 s a column with a second to
            // choose before each move.
            if (m.mode == GameMode::Time) {
                EXPECT_LE(solution->seconds + 1.0 * static_cast<double>(solution->moves.size()), 3.0 * width);
            }
        }
    }
}

TEST_F(BuiltInLevels, TheFirstLevelTeachesASwipeUpThenASwipeDownAndIsThenCleared) {
    GameData::Instance()->SetIsFirstTime(true);
    Static::s_selectdLevel = 1;
    ASSERT_TRUE(Load("N", 0));
    ASSERT_TRUE(cat->IsMovableDirection(SwipeDirection::Up));
    const engine::Vec2 start = CatPos();
    Swipe(SwipeDirection::Down);  // step 1 takes only a swipe up
    ASSERT_TRUE(Settle());
    EXPECT_EQ(CatPos(), start);
    Swipe(SwipeDirection::Up);
    ASSERT_TRUE(Settle());
    EXPECT_GT(CatPos().y, start.y);
    EXPECT_FALSE(ResultShown());
    EXPECT_TRUE(GameData::Instance()->IsDoneTutorial1());
    EXPECT_TRUE(cat->IsMovableDirection(SwipeDirection::Down));
    Swipe(SwipeDirection::Down);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(GameData::Instance()->IsDoneTutorial2());
    EXPECT_FALSE(GameData::Instance()->IsFirstTime());

    play->Replay();
    const auto solution = MapCheck::Solve(*board, *play);
    ASSERT_TRUE(solution.has_value());
    Play(solution->moves);
    EXPECT_TRUE(world->RunUntil([&] { return ResultShown(); }, 30));
}

TEST_F(BuiltInLevels, ABroadSampleIsPlayedToItsClearWithTheKeysInItsOwnMode) {
    // Quick feet keep the sample short; the Time levels' countdown is checked against the real
    // walking speed by the solver above.
    for (const Mode& m : kModes) {
        for (int n = 0; n < kLevels; n += 7) {
            SCOPED_TRACE(LevelPath(m.prefix, n));
            Static::s_gameMode = m.mode;
            play->m_moveDuration = 0.02f;
            popups->m_popupReult->gameObject()->SetActive(false);
            ASSERT_TRUE(Load(m.prefix, n));
            const auto solution = MapCheck::Solve(*board, *play);
            ASSERT_TRUE(solution.has_value());
            Play(solution->moves);
            EXPECT_TRUE(world->RunUntil([&] { return ResultShown(); }, 10));
            EXPECT_FALSE(FailShown());
            EXPECT_FALSE(board->m_hasGiftOnBoard);
        }
    }
}

}  // namespace

// The Time-mode countdown: display, lead-in, clear in time, time-out, and replays.
#include "board_fixture.h"

using namespace board_test;
using engine::SwipeDirection;
using engine::Vec2;
using nlohmann::json;

namespace {

class TimeMode : public BoardWorld {
protected:
    void SetUp() override {
        BoardWorld::SetUp();
        Static::s_gameMode = GameMode::Time;
        Static::s_selectedChapter = 1;
    }
    std::string Display() const { return play->m_textTimer->text; }
    // A board of n columns with a short corridor from the start to the goal in its top row.
    static json Board(int columns) {
        json rows = json::array();
        const int n = static_cast<int>(std::nearbyint(1.2f * static_cast<float>(columns)));
        for (int r = 0; r < n; ++r) {
            json row = json::array();
            for (int c = 0; c < columns; ++c) {
                int type = r == n - 1 && c == 0 ? 1 : (r == n - 1 && c == 2 ? 2 : 0);
                const bool corridor = r == n - 1 && c < 3;
                row.push_back({type, 1, corridor && c < 2 ? 0 : 1, 1, 1});
                if (corridor && c > 0) row.back()[1] = 0;
            }
            rows.push_back(row);
        }
        return {{"bSize", columns}, {"mapData", rows}};
    }
};

TEST_F(TimeMode, TheDisplayStartsAtTheLimitAndCountsInHundredths) {
    struct Case {
        int columns;
        const char* start;
        const char* first;
    };
    const Case cases[] = {{5, "15:<size=30>00</size> ", "14:<size=30>99</size> "},
                          {20, "1:00:<size=30>00</size> ", "59:<size=30>99</size> "},
                          {30, "1:30:<size=30>00</size> ", "1:29:<size=30>99</size> "}};
    poolColumns = 30;
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        Load(Board(c.columns));
        EXPECT_FLOAT_EQ(play->m_limitedTime, 3.0f * static_cast<float>(c.columns));
        EXPECT_EQ(Display(), c.start);
        EXPECT_TRUE(board->m_timer->activeSelf());
        EXPECT_FALSE(board->m_timeAnimator->enabled());
        // Input waits for the 0.5 s lead-in, which starts the clock.
        world->Seconds(0.45);
        EXPECT_TRUE(play->m_isMoving);
        EXPECT_EQ(Display(), c.start);
        world->Seconds(0.05);
        EXPECT_FALSE(play->m_isMoving);
        EXPECT_TRUE(board->m_timeAnimator->enabled());
        EXPECT_EQ(Display(), c.first);
        world->Seconds(0.5);
        const std::string tail = "<size=30>49</size> ";
        EXPECT_EQ(Display().substr(Display().size() - tail.size()), tail);
        play->Replay();
    }
}

TEST_F(TimeMode, ClearedInTimeTheCountdownStops) {
    Build();
    Load(Board(5));
    ASSERT_TRUE(Settle(1));
    world->Seconds(13);
    Swipe(SwipeDirection::Right);
    ASSERT_TRUE(world->RunUntil([&] { return ResultShown(); }, 1));
    EXPECT_FALSE(board->m_timeAnimator->enabled());
    const std::string shown = Display();
    world->Seconds(5);
    EXPECT_FALSE(FailShown());
    EXPECT_EQ(Display(), shown);
    EXPECT_EQ(Static::s_mode3LastLevel[1], 7);
}

TEST_F(TimeMode, TimeOutEndsPlayAndNothingClearsTheLevelAfterwards) {
    Build();
    Load(Board(5));
    Static::s_hintCount = 3;
    ASSERT_TRUE(Settle(1));
    const double started = engine::Time::timeAsDouble();
    ASSERT_TRUE(world->RunUntil([&] { return FailShown(); }, 17));
    EXPECT_NEAR(engine::Time::timeAsDouble() - started, 15, 0.1);
    EXPECT_EQ(Caption(popups->m_popupFail.get()), "Level 7");
    EXPECT_EQ(Display(), "0:<size=30>00</size> ");
    EXPECT_FALSE(board->m_timeAnimator->enabled());
    EXPECT_FALSE(cat->IsMovableDirection(SwipeDirection::Right));
    EXPECT_FALSE(play->m_touchEnable);
    EXPECT_TRUE(play->m_isMoving);
    // Keys, joypad, swipes and hints all find play over.
    Key(engine::KeyCode::RightArrow);
    play->OnJoyPadRight();
    Swipe(SwipeDirection::Right);
    board->ShowHint();
    world->Seconds(2);
    EXPECT_EQ(CatCell(), At(0, 5));
    EXPECT_EQ(Static::s_hintCount, 3);
    EXPECT_FALSE(ResultShown());
    EXPECT_EQ(Static::s_mode3LastLevel[1], 0);
}

TEST_F(TimeMode, ATimeOutDuringAWalkStopsItShortOfTheGoal) {
    Build();
    // A long winding corridor from the start to the goal: 29 steps, about 5.8 s.
    json rows = json::array();
    for (int r = 0; r < 6; ++r) {
        json row = json::array();
        for (int c = 0; c < 5; ++c) {
            const bool leftToRight = (5 - r) % 2 == 0;  // rows from the top, snaking down
            const bool turnRight = leftToRight ? c == 4 : c == 0;
            const bool turnLeft = leftToRight ? c == 0 : c == 4;
            const int type = r == 5 && c == 0 ? 1 : (r == 0 && c == (leftToRight ? 4 : 0) ? 2 : 0);
            int left = c == 0 ? 1 : 0, right = c == 4 ? 1 : 0;
            int down = turnRight && r > 0 ? 0 : 1, up = turnLeft && r < 5 ? 0 : 1;
            row.push_back({type, left, right, up, down});
        }
        rows.push_back(row);
    }
    Load(json{{"bSize", 5}, {"mapData", rows}});
    ASSERT_TRUE(Settle(1));
    world->Seconds(11);
    Swipe(SwipeDirection::Right);
    ASSERT_TRUE(world->RunUntil([&] { return FailShown(); }, 6));
    const Vec2 stopped = board->m_start->position().xy();
    world->Seconds(4);
    EXPECT_FALSE(ResultShown());
    EXPECT_EQ(board->m_start->position().xy(), stopped);  // the walk was killed where it stood
    EXPECT_EQ(play->m_arrowParent->childCount(), 0u);
    EXPECT_TRUE(play->m_isMoving);
}

TEST_F(TimeMode, AReplayDuringTheLeadInLeavesOneCountdown) {
    Build();
    Load(Board(5));
    world->Seconds(0.3);
    play->Replay();
    // The first lead-in is due now; it must neither unlock input nor start a clock.
    world->Seconds(0.25);
    EXPECT_TRUE(play->m_isMoving);
    EXPECT_EQ(Display(), "15:<size=30>00</size> ");
    world->Seconds(0.3);
    EXPECT_FALSE(play->m_isMoving);
    // Only the second countdown can fail the level, 15 s after its own start.
    world->Seconds(14.8);
    EXPECT_FALSE(FailShown());
    ASSERT_TRUE(world->RunUntil([&] { return FailShown(); }, 1));
}

TEST_F(TimeMode, AMovesInputReleaseDoesNotUnlockTheNextLeadIn) {
    Build();
    Load(Board(5));
    ASSERT_TRUE(Settle(1));
    // The cat reaches the goal; replaying at once schedules a new lead-in.
    Swipe(SwipeDirection::Right);
    ASSERT_TRUE(world->RunUntil([&] { return ResultShown(); }, 1));
    play->Replay();
    EXPECT_TRUE(play->m_isMoving);
    world->Seconds(0.2);  // the old move's release is due at 0.1 s
    EXPECT_TRUE(play->m_isMoving);
    world->Seconds(0.35);
    EXPECT_FALSE(play->m_isMoving);
}

TEST_F(TimeMode, LeavingTheGameScreenEndsTheCountdown) {
    Build();
    Load(Board(5));
    world->Seconds(2);
    play->gameObject()->SetActive(false);
    EXPECT_FALSE(GameManager::s_isActive);
    world->Seconds(20);
    EXPECT_FALSE(FailShown());
}

}  // namespace

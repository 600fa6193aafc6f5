// The walk: the corridor rules, whole levels played by swipes, joypad and keys, the clear.
#include "board_fixture.h"

#include "engine/storage/Prefs.h"
#include "engine/text/Base64.h"

using namespace board_test;
using engine::SwipeDirection;
using engine::Vec2;
using nlohmann::json;

namespace {

// The board is built before each test but no level is loaded, so a test can still choose mode,
// chapter and records before its own Load.
class Play : public BoardWorld {
protected:
    void SetUp() override {
        BoardWorld::SetUp();
        Build();
    }
    std::vector<SwipeDirection> Arrows() const {
        // The result is in the fixed order left, right, up, down, whatever the maze; expected
        // lists have to be written in that order.
        std::vector<SwipeDirection> out;
        for (SwipeDirection d : {SwipeDirection::Left, SwipeDirection::Right, SwipeDirection::Up, SwipeDirection::Down})
            if (cat->IsMovableDirection(d)) out.push_back(d);
        return out;
    }
    double Now() const { return engine::Time::timeAsDouble(); }
};

// One case of the corridor rules: a maze, where the walk starts and where it must stop.
struct WalkCase {
    const char* name;
    json map;
    Vec2 from;
    SwipeDirection d;
    // Equal to from when the cat cannot take a step, and also when a ring brings it back.
    Vec2 stop;
    // Counts the cells entered, without the one the walk starts on.
    size_t steps;
    bool clear;
};

TEST_F(Play, CorridorRules) {
    // Written by hand to get rows of different lengths: the bottom row comes first and has three
    // cells, the row above it only one. A cell is its type (1 start, 2 goal) followed by its four
    // sides, 1 meaning closed.
    json unevenRows = {{"bSize", 3},
                       {"mapData", json::array({json::array({{1, 1, 0, 1, 1}, {0, 0, 0, 1, 1}, {2, 0, 1, 0, 1}}),
                                                json::array({{0, 1, 1, 1, 0}})})}};
    // Positions are (column, row) with row 0 at the bottom. In the two-corner case the cat goes
    // from (0,1) over (1,1), (2,1) and (2,0) to (1,0), which makes 4 steps. In the ring it passes
    // (1,1), (1,0) and (0,0) and is back on (0,1) after 4 steps, where the walk has to end instead
    // of going round again.
    const WalkCase cases[] = {
        {"a straight corridor ends in its dead end",
         Maze({"+-+-+-+-+-+-+", "|S . . . . .|", "+-+-+-+-+-+-+", "|G| | | | | |", "+-+-+-+-+-+-+"}),
         {0, 1}, SwipeDirection::Right, {5, 1}, 5, false},
        {"a corridor carries the cat round both corners",
         Maze({"+-+-+-+", "|S . .|", "+-+-+ +", "|G|. .|", "+-+-+-+"}), {0, 1}, SwipeDirection::Right, {1, 0}, 4,
         false},
        {"a move leaves its own junction and stops at the next one",
         Maze({"+-+-+-+-+-+", "|. S . . .|", "+-+ +-+ +-+", "|G|.|.|.|.|", "+-+-+-+-+-+"}), {1, 1},
         SwipeDirection::Right, {3, 1}, 2, false},
        {"with a gift waiting the goal is walked over and the gift stops the cat",
         Maze({"+-+-+-+-+-+-+-+", "|S . G . F . .|", "+-+-+-+-+-+-+-+"}), {0, 0}, SwipeDirection::Right, {4, 0}, 4,
         false},
        {"with no gift the goal ends the walk and clears the level",
         Maze({"+-+-+-+-+-+", "|S . G . .|", "+-+-+-+-+-+"}), {0, 0}, SwipeDirection::Right, {2, 0}, 2, true},
        {"an open board edge ends the walk on the last cell",
         Maze({"+-+-+-+", "|S . . ", "+-+-+-+", "|G| | |", "+-+-+-+"}), {0, 1}, SwipeDirection::Right, {2, 1}, 2, false},
        {"facing an open edge the cat takes no step",
         Maze({"+-+-+-+", "|. . S ", "+-+-+-+", "|G| | |", "+-+-+-+"}), {2, 1}, SwipeDirection::Right, {2, 1}, 0, false},
        {"a ring with no way out ends where the same step would repeat",
         Maze({"+-+-+-+", "|S .|G|", "+ + +-+", "|. .| |", "+-+-+-+"}), {0, 1}, SwipeDirection::Right, {0, 1}, 4, false},
        {"the edge test measures the row the cat would enter", unevenRows, {1, 0}, SwipeDirection::Right, {2, 0}, 1,
         true},
        {"stepping up into a shorter row that has no such cell stops the walk", unevenRows, {1, 0}, SwipeDirection::Up,
         {1, 0}, 0, false},
    };
    for (const WalkCase& wc : cases) {
        SCOPED_TRACE(wc.name);
        Load(wc.map);
        Tile* from = At(static_cast<int>(wc.from.x), static_cast<int>(wc.from.y));
        // The plan is checked on its own, with no swipe and no animation, so a case costs no game
        // time and needs no lock to be released first.
        const GameManager::WalkPlan plan = play->PlanWalk(from, wc.d, true);
        // A plan without steps has no last tile, and back() on an empty list is undefined, so the
        // cat's own cell stands in.
        const Vec2 stop = plan.tiles.empty() ? from->m_pos : plan.tiles.back()->m_pos;
        EXPECT_EQ(stop, wc.stop);
        EXPECT_EQ(plan.tiles.size(), wc.steps);
        EXPECT_EQ(plan.clear, wc.clear);
    }
}

TEST_F(Play, ADeadEndMoveTakesItsStepsAndOffersTheWayBack) {
    Load(Maze({"+-+-+-+-+-+-+", "|S . . . . .|", "+-+-+-+-+-+-+", "|G| | | | | |", "+-+-+-+-+-+-+"}));
    EXPECT_EQ(Arrows(), std::vector<SwipeDirection>{SwipeDirection::Right});
    Swipe(SwipeDirection::Right);
    const double start = Now();
    EXPECT_TRUE(play->m_isMoving);
    // Five steps of 0.2 s each; the sequence already has its full length when the swipe returns.
    EXPECT_NEAR(play->m_seq->Duration(), 5 * 0.2, 1e-9);
    EXPECT_TRUE(Arrows().empty());
    // Preview: two arrows per step and one at the end, green at half opacity.
    ASSERT_EQ(play->m_arrowParent->childCount(), 11u);
    // Five steps give 2 * 5 + 1 = 11 arrows, so the one at the end has index 10. The count is
    // asserted first because the lookups by index depend on it.
    auto* arrowImg = play->m_arrowParent->GetChild(0)->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(arrowImg->color.g, 1);
    EXPECT_EQ(play->m_arrowParent->GetChild(10)->rotation(), 0);
    ASSERT_TRUE(world->RunUntil([&] { return CatCell() == At(5, 1); }, 5));
    EXPECT_NEAR(Now() - start, 5 * 0.2, 1e-6);
    EXPECT_EQ(play->m_arrowParent->childCount(), 0u);
    EXPECT_EQ(Arrows(), std::vector<SwipeDirection>{SwipeDirection::Left});
    EXPECT_EQ(StepSounds(), 5);
    const double done = Now();
    // Input stays locked for 0.1 s after the move.
    Swipe(SwipeDirection::Left);
    EXPECT_EQ(CatCell(), At(5, 1));
    ASSERT_TRUE(Settle());
    // Had the swipe to the left been accepted, the cat would have walked five cells back, 1 s, and
    // Settle would have come back much later than 0.1 s.
    EXPECT_NEAR(Now() - done, 0.1, 1e-6);
}

TEST_F(Play, ALevelPlayedBySwipesToItsClear) {
    Static::s_selectedChapter = 0;
    // The record of this chapter is below level 7, the one being played, so the clear has to raise
    // it.
    Static::s_mode1LastLevel = {3, 0, 0, 0, 0};
    Load(Maze({"+-+-+-+-+-+", "|S . .|. G|", "+-+-+ + + +", "|. . . . .|", "+-+-+-+-+-+"}));
    const auto events = AnalyticsEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["event"], "GameEvent");
    // Chapter index 0 is reported as 1, and the level is padded to four digits.
    EXPECT_EQ(events.back()["params"]["Normal Level"], "Start 1_0007");
    EXPECT_EQ(board->m_pathCount, 8);  // 7 cells from start to goal, the start counted twice

    struct Stop {
        SwipeDirection d;
        Vec2 at;
        int steps;
    };
    // The first swipe runs (1,1), (2,1) and round the corner to (2,0), a junction: 3 steps. The
    // next one stops after a single step, because (3,0) is a junction too.
    for (const Stop& s : {Stop{SwipeDirection::Right, {2, 0}, 3}, Stop{SwipeDirection::Right, {3, 0}, 1}}) {
        Swipe(s.d);
        const double t0 = Now();
        EXPECT_NEAR(play->m_seq->Duration(), s.steps * 0.2, 1e-9);
        ASSERT_TRUE(world->RunUntil([&] { return CatPos() == s.at; }, 5));
        EXPECT_NEAR(Now() - t0, s.steps * 0.2, 1e-6);
        EXPECT_FALSE(ResultShown());
        ASSERT_TRUE(Settle());
    }
    EXPECT_EQ(Arrows(), (std::vector<SwipeDirection>{SwipeDirection::Left, SwipeDirection::Right, SwipeDirection::Up}));
    // The last swipe covers two cells, (4,0) and then up to the goal on (4,1); the corner needs no
    // swipe of its own.
    Swipe(SwipeDirection::Right);
    ASSERT_TRUE(world->RunUntil([&] { return ResultShown(); }, 5));
    EXPECT_EQ(CatCell(), At(4, 1));
    EXPECT_EQ(Caption(popups->m_popupReult.get()), "Level 7");
    EXPECT_TRUE(Arrows().empty());
    EXPECT_FALSE(play->m_touchEnable);
    EXPECT_FALSE(cat->m_pipkin->gameObject()->GetComponent<engine::Image>()->enabled());
    EXPECT_TRUE(play->m_imageComplete->gameObject()->activeSelf());
    EXPECT_EQ(Static::s_mode1LastLevel[0], 7);
    // The record was saved.
    const std::string saved = engine::PlayerPrefs::GetString("UserData");
    ASSERT_FALSE(saved.empty());
    // The saved text is Base64 around JSON. If it cannot be decoded, value_or gives an empty
    // string and the search fails the test instead of reading a missing value.
    EXPECT_NE(engine::Base64Decode(saved).value_or("").find("\"Mode1LastLevel\":[7,0,0,0,0]"), std::string::npos);
    // Nothing moves the cat after the clear, not even once the lock is released.
    ASSERT_TRUE(Settle());
    // The goal cell is open to the left, so it is the finished level that stops this key and not a
    // wall.
    Key(engine::KeyCode::LeftArrow);
    world->Seconds(0.5);
    EXPECT_EQ(CatCell(), At(4, 1));
}

TEST_F(Play, ClearingAnEarlierLevelKeepsProgressButStillSaves) {
    Static::s_mode1LastLevel = {9, 0, 0, 0, 0};
    Load(Maze({"+-+-+-+", "|S . G|", "+-+-+-+"}));
    // Deleted after Load, so whatever is found under the key at the end was written later than the
    // level start.
    engine::PlayerPrefs::DeleteKey("UserData");
    Swipe(SwipeDirection::Right);
    ASSERT_TRUE(world->RunUntil([&] { return ResultShown(); }, 5));
    // Level 7 was cleared with 9 on record: the record keeps the higher of the two.
    EXPECT_EQ(Static::s_mode1LastLevel[0], 9);
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("UserData"));
}

TEST_F(Play, AGiftLevelWalksOverTheGoalUntilTheGiftIsTaken) {
    Static::s_gameMode = GameMode::DarkMode;
    Static::s_selectedChapter = 2;
    Load(Maze({"+-+-+-+-+-+-+", "|S . G . . F|", "+-+-+-+-+-+-+"}));
    EXPECT_TRUE(board->m_hasGiftOnBoard);
    ASSERT_TRUE(Settle(2));  // the reveal
    Swipe(SwipeDirection::Right);
    // The way to the gift on (5,0) leads over the goal on (2,0), which must not end the walk while
    // the gift is waiting.
    ASSERT_TRUE(world->RunUntil([&] { return CatCell() == At(5, 0); }, 5));
    EXPECT_FALSE(ResultShown());
    // Taking the gift empties its tile and drops the board's gift flag; from then on the goal
    // counts, as the walk back shows.
    EXPECT_EQ(At(5, 0)->m_tileType, TileType::None);
    EXPECT_FALSE(board->m_gift->gameObject()->activeSelf());
    EXPECT_FALSE(board->m_hasGiftOnBoard);
    EXPECT_TRUE(cat->m_pipkin->gameObject()->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName(
        "Pipkin_Run3"));
    // Line 2 reaches half a tile into the dead end.
    auto* l2 = play->m_lineRenderer2.get();
    ASSERT_GT(l2->positionCount(), 0);
    // A tile is 2 units wide, so half a tile to the right is an offset of 1.
    EXPECT_EQ(l2->GetPosition(l2->positionCount() - 1).xy(), At(5, 0)->transform()->position().xy() + Vec2(1, 0));
    ASSERT_TRUE(Settle());
    Swipe(SwipeDirection::Left);
    ASSERT_TRUE(world->RunUntil([&] { return ResultShown(); }, 5));
    EXPECT_EQ(CatCell(), At(2, 0));
    EXPECT_EQ(Static::s_mode2LastLevel[2], 7);
    // A replay keeps the gift collected earlier in the level gone.
    play->Replay();
    EXPECT_FALSE(board->m_hasGiftOnBoard);
    EXPECT_FALSE(board->m_gift->gameObject()->activeSelf());
    EXPECT_EQ(CatCell(), At(0, 0));
    EXPECT_EQ(play->m_lineRenderer->positionCount(), 0);
}

TEST_F(Play, DarkModeHoldsInputForTheRevealWithOrWithoutAShadow) {
    Static::s_gameMode = GameMode::DarkMode;
    // The shadow is taken away in the second pass and never put back, so the pass with a shadow
    // has to come first.
    for (bool withShadow : {true, false}) {
        SCOPED_TRACE(withShadow ? "shadow" : "no shadow");
        if (!withShadow) board->m_shadowBg = nullptr;
        Load(Maze({"+-+-+-+-+", "|S . . G|", "+-+-+-+-+"}));
        const double t0 = Now();
        EXPECT_TRUE(play->m_isMoving);
        world->Seconds(0.9);
        Swipe(SwipeDirection::Right);
        EXPECT_EQ(CatCell(), At(0, 0));
        ASSERT_TRUE(Settle(2));
        // The hold lasts 1 s from the load in both passes, so it cannot hang on the shadow being
        // there.
        EXPECT_NEAR(Now() - t0, 1.0, 1e-6);
        if (withShadow) {
            EXPECT_TRUE(board->m_shadowBg->activeSelf());
            EXPECT_TRUE(cat->m_reverseMask->activeSelf());
            // By now 4.2 s have passed since the load, and both the fade and the mask's scaling
            // are expected to have ended.
            world->Seconds(3.2);
            EXPECT_NEAR(board->m_shadowBg->GetComponent<engine::Image>()->color.a, 1.0f, 1e-4f);
            EXPECT_EQ(cat->m_reverseMask->transform()->localScale(), engine::Vec3(1, 1, 1));
        }
    }
}

TEST_F(Play, AMovesReleaseDoesNotUnlockTheNextLevelsReveal) {
    Load(Maze({"+-+-+-+", "|S . .|", "+-+-+-+", "|G| | |", "+-+-+-+"}));
    Swipe(SwipeDirection::Right);
    ASSERT_TRUE(world->RunUntil([&] { return CatCell() == At(2, 1); }, 2));
    // The next level, dark, loads before the move's 0.1 s release is due.
    Static::s_gameMode = GameMode::DarkMode;
    Load(Maze({"+-+-+-+", "|S . G|", "+-+-+-+"}));
    world->Seconds(0.5);
    EXPECT_TRUE(play->m_isMoving);
    // The old release was due at 0.1 s and the reveal ends at 1.0 s. The first look at 0.5 s lies
    // between the two, this one at 1.05 s just after the second.
    world->Seconds(0.55);
    EXPECT_FALSE(play->m_isMoving);
}

TEST_F(Play, JoypadAndKeysFollowTheArrowsAndOneKeyAFrame) {
    GameData::Instance()->SetIsJoyPad(true);
    // The setting alone is not what is tested: SetJoyPad applies it to the pad on screen.
    play->SetJoyPad();
    EXPECT_TRUE(play->m_joyPad->activeSelf());
    Load(Maze({"+-+-+-+", "|G|.| |", "+-+ +-+", "|. S .|", "+-+-+-+"}));
    EXPECT_EQ(Arrows(), (std::vector<SwipeDirection>{SwipeDirection::Left, SwipeDirection::Right, SwipeDirection::Up}));
    // Up and Left in one frame: up only.
    engine::Input::InjectKey(engine::KeyCode::UpArrow, true);
    engine::Input::InjectKey(engine::KeyCode::A, true);
    // Both keys are down in the same single frame. The start is open upwards and to the left, so
    // no wall decides which of them wins.
    world->Frames(1);
    engine::Input::InjectKey(engine::KeyCode::UpArrow, false);
    engine::Input::InjectKey(engine::KeyCode::A, false);
    ASSERT_TRUE(world->RunUntil([&] { return CatCell() == At(1, 1); }, 2));
    EXPECT_FALSE(play->m_joyPad->activeSelf());  // hidden while the cat walks
    play->OnJoyPadDown();  // within the lock: nothing
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(play->m_joyPad->activeSelf());
    EXPECT_EQ(CatCell(), At(1, 1));
    EXPECT_EQ(Arrows(), std::vector<SwipeDirection>{SwipeDirection::Down});
    // The start cell is open on three sides, so the walk back ends there after one step.
    play->OnJoyPadDown();  // the way back, stopping at the junction
    ASSERT_TRUE(world->RunUntil([&] { return CatCell() == At(1, 0); }, 2));
    ASSERT_TRUE(Settle());
    Key(engine::KeyCode::D);
    ASSERT_TRUE(world->RunUntil([&] { return CatCell() == At(2, 0); }, 2));
    ASSERT_TRUE(Settle());
    play->OnJoyPadUp();  // not offered in a dead end
    world->Frames(2);
    EXPECT_EQ(CatCell(), At(2, 0));
    // A refused direction must not take the input lock either, or the next real move would be
    // lost.
    EXPECT_FALSE(play->m_isMoving);
}

TEST_F(Play, JoypadDragsStayInsideTheirBounds) {
    Load(Maze({"+-+-+-+", "|S . G|", "+-+-+-+"}));
    engine::RectTransform* pad = play->m_joyPad->rectTransform();
    pad->SetAnchoredPosition({0, 0});
    engine::GestureEvent e;
    e.pickedObject = play->m_joyPad.get();
    auto drag = [&](Vec2 to) {
        // The event is captured by reference, so each drag keeps the picked pad and changes only
        // the position.
        e.position = to;
        play->OnDrag(e);
    };
    e.position = {0.5f, 0.5f};
    play->OnDragStart(e);
    drag({0.6f, 0.5f});
    // Event positions are fractions of the screen: 0.1 across moves the pad 75 units, so the full
    // width is 750.
    EXPECT_NEAR(pad->anchoredPosition().x, 75, 1e-3);
    drag({2.0f, 0.5f});
    // Unbounded, the pad would be at 1.5 * 750 = 1125; it is held at 450.
    EXPECT_EQ(pad->anchoredPosition().x, 450);
    drag({2.0f, 2.0f});
    EXPECT_EQ(pad->anchoredPosition().y, 550);
    drag({-2.0f, -2.0f});
    // The bounds are not symmetric: the pad may go up to 550 but down only to -450, while sideways
    // it is 450 both ways.
    EXPECT_EQ(pad->anchoredPosition(), Vec2(-450, -450));
    // A joypad drag is no swipe: the cat stays.
    EXPECT_EQ(CatCell(), At(0, 0));
    EXPECT_FALSE(play->m_isMoving);
}

}  // namespace

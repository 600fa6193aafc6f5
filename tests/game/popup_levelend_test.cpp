// The level-end popups over the real board and play code: the clear and the Time-mode time-out,
// their captions, sounds and analytics, and their replay, next and back buttons.
#include <filesystem>
#include <fstream>

#include "_Scripts/_Global/Define.h"
#include "_Scripts/_Global/GameCenterManager.h"
#include "engine/services/GameServices.h"
#include "engine/services/LocalGameServices.h"
#include "_Scripts/_Popup/PopupFail.h"
#include "_Scripts/_Popup/PopupResult.h"
#include "_Scripts/_Utils/Switch.h"
#include "board_fixture.h"
#include "engine/ui/EventSystem.h"
#include "scenes/PopupScene.h"

using namespace board_test;
using engine::SwipeDirection;
using nlohmann::json;

namespace {

// Each test calls BuildGame, then Load(Corridor()), then usually Clear, whose single swipe ends
// the level, and finally presses a popup button and looks at what followed. Results are read from
// traces: the audio log for sounds, the event file for analytics, and the world's log for ad
// requests.
class LevelEnd : public BoardWorld {
protected:
    PopupSceneObjects popupScene;
    std::filesystem::path maps;

    void SetUp() override {
        BoardWorld::SetUp();
        // Claimed for today: the hub's first frame opens no bonus over the board.
        Static::s_dailyBonusTime = std::to_string(Static::NowTime() + 3600);
        // The chapter is 0-based and the level 1-based, so these values appear as "2_0007" in
        // analytics and "Level 7" in captions. A test that needs another level sets it before
        // Load.
        Static::s_gameMode = GameMode::Normal;
        Static::s_selectedChapter = 1;
        Static::s_selectdLevel = 7;
        // Text resources are read from a new folder holding an empty Maps directory. A level
        // therefore has no next map unless a test writes one, which the next-button test relies
        // on.
        maps = world->dataFolder() / "res";
        std::filesystem::create_directories(maps / "Maps");
        engine::Resources::SetTextRoot(maps);
    }
    void TearDown() override {
        // The root points into the world's data folder, so it is reset while that world still
        // exists.
        engine::Resources::SetTextRoot({});
        BoardWorld::TearDown();
    }

    // The board on the game screen with the game scene's popups and sound.
    void BuildGame() {
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        scene = BoardScene::Build();
        board = scene.board.get();
        play = scene.play.get();
        cat = scene.cat.get();
        board->m_maxBoardSize = poolColumns;
        board->m_switcher = board->gameObject()->AddComponent<Switch>();
        engine::GameObject* hubGo = engine::GameObject::Create("Hub");
        hub = hubGo->AddComponent<ObjectController>();
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* screen = engine::GameObject::Create("Canvas" + std::to_string(i), hubGo->transform());
            // Canvas3 is the game screen, and the hub finds it already active when its first frame
            // runs.
            screen->SetActive(i == 3);
            hub->m_canvas.push_back(screen);
        }
        popupScene = BuildPopups();
        popups = popupScene.popups.get();
        // Sounds logged while the scene was being built are dropped, so Played answers only for
        // what comes later.
        engine::Audio::NullLog().Clear();
        world->Frames(1);
    }

    // n columns, the start and the goal two cells apart in the top row.
    static json Corridor(int columns = 5) {
        // For 5 columns, n is 1.2 * 5 rounded, which is 6 rows; the top row is r = 5, so the start
        // cell is At(0, 5) and the goal is in column 2 of the same row. In that row the second
        // number is 0 in columns 1 and 2 and the third is 0 in columns 0 and 1, so both steps from
        // 0 to 2 are open from either side, while everywhere else these numbers are 1.
        json rows = json::array();
        const int n = static_cast<int>(std::nearbyint(1.2f * static_cast<float>(columns)));
        for (int r = 0; r < n; ++r) {
            json row = json::array();
            for (int c = 0; c < columns; ++c) {
                const bool top = r == n - 1;
                row.push_back({top && c == 0 ? 1 : (top && c == 2 ? 2 : 0), top && c > 0 && c < 3 ? 0 : 1,
                               top && c < 2 ? 0 : 1, 1, 1});
            }
            rows.push_back(row);
        }
        return {{"bSize", columns}, {"mapData", rows}};
    }
    void WriteMap(const std::string& name, const json& map) { std::ofstream(maps / (name + ".txt")) << map.dump(); }

    engine::GameObject* ResultPopup() const { return popups->m_popupReult->child.get(); }
    engine::GameObject* FailPopup() const { return popups->m_popupFail->child.get(); }
    // Calls Press on each button of that name, inactive ones included, without going through a
    // tap. A name that matches nothing has no effect, so the expectations after the call are what
    // prove the press.
    void Press(engine::GameObject* popup, const char* name) {
        for (engine::Button* b : popup->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name() == name) b->Press();
    }
    // An empty name means that nothing is playing, whether the source has stopped or has no clip.
    std::string Music() const {
        engine::AudioSource* bg = popupScene.sound->m_bgSound.get();
        return bg->isPlaying() && bg->clip() ? bg->clip()->name() : "";
    }
    // Matches the start of a log line, so a clip name that begins another clip's name is found by
    // either.
    bool Played(const std::string& clip) const {
        for (const auto& line : engine::Audio::NullLog().Lines())
            if (line.rfind("play " + clip, 0) == 0) return true;
        return false;
    }
    // No ad is ever ready here, so the error logged on a request is the evidence that one was
    // made. The log is not cleared between steps: once true, this stays true for the rest of the
    // test.
    bool InterstitialAsked() const {
        return world->log().Contains(engine::LogLevel::Error, "ShowInterstitialAds :: IsInterstitialReady == false");
    }
    // Fits the Corridor map only, where one swipe to the right carries the cat from the start to
    // the goal. The ASSERTs leave just this helper on failure, not the calling test. The last
    // frame lets the freshly opened popup run once before its texts are read.
    void Clear() {
        ASSERT_TRUE(Settle(2));
        Swipe(SwipeDirection::Right);
        ASSERT_TRUE(world->RunUntil([&] { return ResultShown(); }, 3));
        world->Frames(1);
    }
};

TEST_F(LevelEnd, ATimeModeFailAndItsReplay) {
    Static::s_gameMode = GameMode::Time;
    BuildGame();
    popupScene.sound->PlayBg("TimeBg");
    Load(Corridor());
    // The limit of 17 leaves some slack beyond the 15 seconds that the timer shows after a replay.
    ASSERT_TRUE(world->RunUntil([&] { return FailShown(); }, 17));
    world->Frames(1);
    EXPECT_EQ(Caption(popups->m_popupFail.get()), "Level 7");
    EXPECT_TRUE(Played("FailFx"));
    EXPECT_EQ(Music(), "");
    const auto events = AnalyticsEvents();
    EXPECT_EQ(events.back()["event"], "GameEvent");
    EXPECT_EQ(events.back()["params"]["Time Level"], "Fail 2_0007");
    // Failing alone asks for no ad; the request comes with the replay press below, so the check
    // has to stand before it.
    EXPECT_FALSE(InterstitialAsked());

    Press(FailPopup(), "BtnReplay");
    EXPECT_TRUE(InterstitialAsked());
    EXPECT_FALSE(FailShown());
    EXPECT_EQ(Music(), "TimeBg");
    EXPECT_EQ(play->m_textTimer->text, "15:<size=30>00</size> ");
    // The level plays again from its start and can be cleared in time.
    EXPECT_EQ(CatCell(), At(0, 5));
    Clear();
    // Indexed by the 0-based chapter: entry 1 belongs to the selected chapter and now holds the
    // cleared level 7.
    EXPECT_EQ(Static::s_mode3LastLevel[1], 7);
}

TEST_F(LevelEnd, TheClearShowsItsCaptionCelebratesAndReplaysWithoutAnAd) {
    BuildGame();
    popupScene.sound->PlayBg("NormalBg");
    Load(Corridor());
    Clear();
    EXPECT_EQ(Caption(popups->m_popupReult.get()), "Level 7");
    EXPECT_EQ(ResultPopup()->GetComponent<PopupResult>()->m_textLevel->text, "Level 7");
    EXPECT_TRUE(Played("WinFx"));
    EXPECT_EQ(Music(), "");
    EXPECT_EQ(AnalyticsEvents().back()["params"]["Normal Level"], "Clear 2_0007");
    EXPECT_EQ(GameData::Instance()->ReviewPlayCount(), 1);

    Press(ResultPopup(), "BtnReplay");
    EXPECT_FALSE(ResultShown());
    EXPECT_FALSE(InterstitialAsked());
    EXPECT_EQ(Music(), "NormalBg");
    EXPECT_EQ(CatCell(), At(0, 5));
    // Clearing a second time proves that the replayed board accepts input and that the popup can
    // open again.
    Clear();
}

TEST_F(LevelEnd, NextAsksForAnAdAndStaysOpenWhenThereIsNoNextMap) {
    BuildGame();
    Load(Corridor());
    Clear();
    Press(ResultPopup(), "BtnNext");
    EXPECT_TRUE(InterstitialAsked());
    // Gives a switch to another level time to happen, so the checks below would notice one.
    world->Seconds(2);
    EXPECT_TRUE(ResultShown());
    EXPECT_EQ(Static::s_selectdLevel, 7);
}

TEST_F(LevelEnd, EveryTwentiethClearAsksForAReviewUntilThePlayerHasRated) {
    BuildGame();
    engine::Resources::RegisterPrefab("Test/Review", [](engine::GameObject& root) { root.AddComponent<PopupClose>(); }, true);
    engine::GameObject* holderGo = engine::GameObject::Create("Review");
    // Inactive from the start, so a later true from activeSelf can only come from the level-end
    // code.
    holderGo->SetActive(false);
    auto* review = holderGo->AddComponent<QVAutoLoader>();
    review->templateForLoad = engine::Resources::Load<engine::Prefab>("Test/Review");
    popups->m_popupReview = review;
    GameData* data = GameData::Instance();

    // One clear takes the count from 19 to 20, which opens the prompt and sets the count back to
    // 0.
    data->SetReviewPlayCount(19);
    Load(Corridor());
    Clear();
    EXPECT_TRUE(holderGo->activeSelf());
    EXPECT_EQ(data->ReviewPlayCount(), 0);

    holderGo->SetActive(false);
    // With the rating stored, the replay and the clear together move the count from 20 to 21: no
    // prompt opens and nothing is reset.
    data->SetIsReviewed(true);
    data->SetReviewPlayCount(20);
    Press(ResultPopup(), "BtnReplay");
    Clear();
    EXPECT_FALSE(holderGo->activeSelf());
    EXPECT_EQ(data->ReviewPlayCount(), 21);
}

// Needs no world, since the lookup depends on its three arguments alone. Chapter 0 has milestones
// at levels 1, 5, 10, 50 and 100, numbered 1 to 5; the later chapters sampled here number 50 and
// 100 as 1 and 2. For example, DarkMode with chapter 3 and level 100 gives ACHIEVEMENT_DARK4_2.
TEST(LevelEndAchievements, EachMilestoneReportsItsOwnAchievement) {
    struct Case {
        GameMode mode;
        int chapter;  // 0-based
        int level;
        const std::string& (*id)();
    };
    const Case cases[] = {
        {GameMode::Normal, 0, 1, &Define::ACHIEVEMENT_NORMAL1_1},  {GameMode::Normal, 0, 5, &Define::ACHIEVEMENT_NORMAL1_2},
        {GameMode::Normal, 0, 10, &Define::ACHIEVEMENT_NORMAL1_3}, {GameMode::Normal, 0, 50, &Define::ACHIEVEMENT_NORMAL1_4},
        {GameMode::Normal, 0, 100, &Define::ACHIEVEMENT_NORMAL1_5}, {GameMode::DarkMode, 3, 100, &Define::ACHIEVEMENT_DARK4_2},
        {GameMode::Time, 1, 50, &Define::ACHIEVEMENT_TIME2_1},     {GameMode::Time, 4, 100, &Define::ACHIEVEMENT_TIME5_2},
        {GameMode::DarkMode, 0, 10, &Define::ACHIEVEMENT_DARK1_3},
    };
    for (const Case& c : cases) EXPECT_EQ(PopupResult::AchievementFor(c.mode, c.chapter, c.level), c.id());
    // These yield an empty id: a level between milestones, level 10 outside chapter 0, a mode
    // without achievements, and chapters past either end of the range.
    for (auto [mode, chapter, level] : {std::tuple{GameMode::Normal, 0, 2}, std::tuple{GameMode::Normal, 1, 10},
                                        std::tuple{GameMode::Christmas, 0, 100}, std::tuple{GameMode::Time, 5, 50},
                                        std::tuple{GameMode::Normal, -1, 1}})
        EXPECT_EQ(PopupResult::AchievementFor(mode, chapter, level), "");
}

TEST_F(LevelEnd, AClearReportsItsAchievementOnlyWhenSignedIn) {
    engine::LocalGameServices& services = engine::GameServices::Local();
    auto reported = [&] {
        std::vector<std::string> out;
        for (const std::string& call : services.Calls())
            if (call.rfind("ReportProgress ", 0) == 0) out.push_back(call);
        return out;
    };
    Static::s_selectedChapter = 0;
    Static::s_selectdLevel = 5;
    BuildGame();
    Load(Corridor());
    Clear();
    EXPECT_TRUE(reported().empty());
    services.Authenticate(nullptr);
    Press(ResultPopup(), "BtnReplay");
    Clear();
    // Comparing the whole list shows that the second clear reported exactly once and that the
    // clear made before signing in was not sent afterwards.
    EXPECT_EQ(reported(), std::vector<std::string>{"ReportProgress " + Define::ACHIEVEMENT_NORMAL1_2() + " 100"});
}

}  // namespace

namespace {

TEST_F(LevelEnd, ASwipeThatStartsOnAnOpenPopupDoesNotReachTheBoard) {
    BuildGame();
    Load(Corridor());
    ASSERT_TRUE(Settle(2));
    popups->ShowBonus(BonusType::FreeFish, 2, nullptr);
    world->Seconds(0.5);
    Swipe(SwipeDirection::Right);
    // Long enough for a swipe that got through to move the cat off its start cell.
    world->Seconds(1);
    EXPECT_EQ(CatCell(), At(0, 5));
    EXPECT_FALSE(ResultShown());
    // Once the payout is done the board hears swipes again.
    Press(popups->m_popupBonus->child.get(), "BtnClaim");
    world->Seconds(3);
    // Fatal on purpose: if the payout popup were still open, the swipe below would say nothing
    // about the board.
    ASSERT_FALSE(popups->m_popupGetFishes->gameObject()->activeSelf());
    Swipe(SwipeDirection::Right);
    EXPECT_TRUE(world->RunUntil([&] { return ResultShown(); }, 2));
}

}  // namespace

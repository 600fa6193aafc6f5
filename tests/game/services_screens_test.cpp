// The game-services screens over the real scene: the title's STARS button opens the achievements
// the player's clears unlocked, a tap or the back key closes them, and coming back from them asks
// for no interstitial.
#include <chrono>

#include "_Scripts/_Global/GameCenterManager.h"
#include "engine/services/GameServices.h"
#include "engine/services/LocalGameServices.h"
#include "engine/ui/Button.h"
#include "screens_fixture.h"

namespace {

using engine::LocalGameServices;
using screens_test::GameWorld;

class ServiceScreens : public GameWorld {
protected:
    LocalGameServices& services = engine::GameServices::Local();
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();

    void SetUp() override {
        GameWorld::SetUp();
        Static::SetUtcClock([this] { return now; });
        Returning();
        // As the splash does: the manager signs in at its first frame.
        GameCenterManager::Instance()->Touch();
        LoadGame();
    }
    void TearDown() override {
        Static::SetUtcClock({});
        GameWorld::TearDown();
    }

    engine::GameObject* Stars() {
        for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
            if (b->gameObject()->name() == "BtnAchievement") return b->gameObject();
        return nullptr;
    }
    LevelCell* Cell(int level) {
        for (LevelCell* cell : engine::FindObjectsOfType<LevelCell>())
            if (cell->m_btnIndex == level) return cell;
        return nullptr;
    }
    // The titles listed on the open achievements screen.
    std::vector<std::string> Listed() {
        std::vector<std::string> out;
        if (engine::GameObject* screen = services.screenObject())
            for (engine::Text* t : screen->GetComponentsInChildren<engine::Text>(true))
                if (t->gameObject()->name() == "Title") out.push_back(t->text);
        return out;
    }
    void PlayLevelFromTheList(int level) {
        world->Frames(2);
        ASSERT_NE(Cell(level), nullptr);
        TapObject(Cell(level)->m_btnLevel->gameObject());
        ASSERT_TRUE(Settled());
        ASSERT_EQ(Screen(), 3);
        PlayToGoal();
        ASSERT_TRUE(world->RunUntil([&] { return Result() != nullptr; }, 3));
        world->Seconds(0.5);
        TapObject(Result()->m_btnBack->gameObject());
        ASSERT_TRUE(Settled());
        ASSERT_EQ(Screen(), 2);
    }
};

TEST_F(ServiceScreens, ThreeClearsShowOnTheAchievementsScreenOpenedFromTheTitle) {
    ASSERT_TRUE(services.IsAuthenticated()) << "signed in at start-up";
    Static::s_mode1LastLevel[0] = 9;
    Static::SaveUserData();
    TapObject(scene.start->gameObject());
    ASSERT_TRUE(Settled());
    TapChapter(GameMode::Normal, 0);
    ASSERT_TRUE(Settled());
    for (int level : {1, 5, 10, 7}) PlayLevelFromTheList(level);  // level 7 unlocks nothing

    // Back to the title by the back key, then STARS.
    Key(engine::KeyCode::Escape);
    ASSERT_TRUE(Settled());
    Key(engine::KeyCode::Escape);
    ASSERT_TRUE(Settled());
    ASSERT_EQ(Screen(), 0);
    TapObject(Stars());
    ASSERT_EQ(services.screenShown(), LocalGameServices::Screen::Achievements);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Normal 1-1", "Normal 1-5", "Normal 1-10"}));

    // A tap anywhere closes it; the title under it took nothing.
    TapObject(services.screenObject());
    EXPECT_EQ(services.screenShown(), LocalGameServices::Screen::None);
    EXPECT_EQ(Screen(), 0);
    EXPECT_FALSE(PopupController::Instance()->m_popupExit->gameObject()->activeSelf());
}

TEST_F(ServiceScreens, TheBackKeyClosesTheScreenAndReachesNothingUnderIt) {
    TapObject(Stars());
    ASSERT_EQ(services.screenShown(), LocalGameServices::Screen::Achievements);
    Key(engine::KeyCode::Escape);
    EXPECT_EQ(services.screenShown(), LocalGameServices::Screen::None);
    world->Frames(2);
    EXPECT_FALSE(PopupController::Instance()->m_popupExit->gameObject()->activeSelf())
        << "the key that closed the screen does not open the exit popup";
    // The next press is the game's again.
    Key(engine::KeyCode::Escape);
    EXPECT_TRUE(PopupController::Instance()->m_popupExit->gameObject()->activeSelf());
}

TEST_F(ServiceScreens, ComingBackFromTheScreenAsksForNoInterstitial) {
    GameData* data = GameData::Instance();
    data->protectedFocusAds = false;
    TapObject(Stars());
    ASSERT_EQ(services.screenShown(), LocalGameServices::Screen::Achievements);
    EXPECT_TRUE(data->protectedFocusAds.load());
    now += std::chrono::seconds(60);  // a long look at the screen
    world->Seconds(1);
    TapObject(services.screenObject());
    world->Frames(2);
    // A back-placement request would have set the flag again; the return only cleared it.
    EXPECT_FALSE(data->protectedFocusAds.load());
    EXPECT_EQ(hub()->m_pauseTime, 0);
}

}  // namespace

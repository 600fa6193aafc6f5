// Game services and push as the managers drive them over the local stand-ins: the start-up
// sign-in and its stored marker, the screens signing in on demand, the three ways an answer
// arrives, and the push SDK's start.
#include <fstream>
#include <thread>

#include "_Scripts/_Global/Define.h"
#include "_Scripts/_Global/GameCenterManager.h"
#include "_Scripts/_Global/NotificationManager.h"
#include "engine/loop/MainThread.h"
#include "engine/services/GameServices.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/LocalPushNotifications.h"
#include "engine/services/PushNotifications.h"
#include "engine/storage/Prefs.h"
#include "popup_fixture.h"

using namespace popup_test;
using engine::LocalGameServices;
using SignIn = LocalGameServices::SignIn;
using Delivery = LocalGameServices::Delivery;

namespace {

class GameCenter : public PopupWorld {
protected:
    LocalGameServices& services = engine::GameServices::Local();

    void SetUp() override {
        PopupWorld::SetUp();
        Build();
    }
    // The calls other than the sign-in state reads.
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const std::string& c : services.Calls())
            if (c != "IsAuthenticated") out.push_back(c);
        return out;
    }
    void StartUp() {
        GameCenterManager::Instance()->Touch();
        world->Frames(1);
    }
    // The game-services lines of the log, in order.
    std::vector<std::string> ServiceLog() {
        std::vector<std::string> out;
        for (const auto& e : world->log().Entries())
            if (e.text == "Social not authenticated" || e.text == "Failed to authenticate" ||
                e.text == "Authenticated, checking achievements")
                out.push_back(e.text);
        return out;
    }
    static int Marker() { return engine::PlayerPrefs::GetInt(GameCenterManager::kFailKey, -1); }
};

TEST_F(GameCenter, TheStartUpSignInFollowsTheStoredMarker) {
    struct Case {
        int storedMarker;  // -1: none stored
        SignIn outcome;
        bool tries;
        int markerAfter;  // -1: still none
    };
    const Case cases[] = {
        {-1, SignIn::Success, true, 0},   {0, SignIn::Success, true, 0},   {-1, SignIn::Failure, true, 1},
        {0, SignIn::Cancelled, true, 1},  {1, SignIn::Success, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "marker " << c.storedMarker << " outcome " << static_cast<int>(c.outcome));
        engine::SceneManager::UnloadAll();  // a new start-up: the manager goes with its scene
        engine::PlayerPrefs::DeleteKey(GameCenterManager::kFailKey);
        if (c.storedMarker >= 0) engine::PlayerPrefs::SetInt(GameCenterManager::kFailKey, c.storedMarker);
        services.Reset();
        services.SetSignIn(c.outcome);
        GameData::Instance()->protectedFocusAds = false;
        StartUp();
        const std::vector<std::string> expected =
            c.tries ? std::vector<std::string>{"Activate", "Authenticate"} : std::vector<std::string>{"Activate"};
        EXPECT_EQ(Calls(), expected);
        EXPECT_EQ(GameData::Instance()->protectedFocusAds.load(), c.tries);
        EXPECT_EQ(Marker(), c.markerAfter);
    }
}

TEST_F(GameCenter, AFailedStartUpSignInIsNotTriedAgainUntilAScreenSignsIn) {
    services.SetSignIn(SignIn::Failure);
    StartUp();
    EXPECT_EQ(Marker(), 1);

    // The next start-up leaves the marker alone and does not try.
    engine::SceneManager::UnloadAll();
    services.ClearCalls();
    GameData::Instance()->protectedFocusAds = false;
    StartUp();
    EXPECT_EQ(Calls(), std::vector<std::string>{"Activate"});
    EXPECT_FALSE(GameData::Instance()->protectedFocusAds);

    // A failed sign-in from the screen keeps the marker and only logs.
    GameCenterManager::Instance()->ShowAchieveMent();
    EXPECT_EQ(Marker(), 1);
    EXPECT_EQ(ServiceLog(), std::vector<std::string>{"Failed to authenticate"});
    EXPECT_EQ(services.screenShown(), LocalGameServices::Screen::None);

    services.SetSignIn(SignIn::Success);
    GameCenterManager::Instance()->ShowAchieveMent();
    EXPECT_EQ(Marker(), 0);
    EXPECT_TRUE(GameData::Instance()->protectedFocusAds);
    EXPECT_EQ(services.screenShown(), LocalGameServices::Screen::Achievements);
    // Signed in, the screen opens again without another attempt.
    services.CloseScreen();
    services.ClearCalls();
    GameCenterManager::Instance()->ShowAchieveMent();
    EXPECT_EQ(Calls(), std::vector<std::string>{"ShowAchievementsUI"});
}

TEST_F(GameCenter, TheLeaderboardSignsInOnDemandWithItsLogLinesInOrder) {
    services.SetSignIn(SignIn::Failure);
    StartUp();
    world->log().Clear();
    GameCenterManager::Instance()->ShowLeaderBoard();
    EXPECT_EQ(ServiceLog(), (std::vector<std::string>{"Social not authenticated", "Failed to authenticate"}));
    EXPECT_EQ(services.screenShown(), LocalGameServices::Screen::None);

    world->log().Clear();
    services.ClearCalls();
    services.SetSignIn(SignIn::Success);
    GameData::Instance()->protectedFocusAds = false;
    GameCenterManager::Instance()->ShowLeaderBoard();
    EXPECT_EQ(ServiceLog(), (std::vector<std::string>{"Social not authenticated", "Authenticated, checking achievements"}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Authenticate", "ShowLeaderboardUI"}));
    EXPECT_EQ(services.screenShown(), LocalGameServices::Screen::Leaderboard);
    EXPECT_TRUE(GameData::Instance()->protectedFocusAds);

    // Signed in: straight to the screen, nothing logged.
    services.CloseScreen();
    world->log().Clear();
    GameCenterManager::Instance()->ShowLeaderBoard();
    EXPECT_TRUE(ServiceLog().empty());
    EXPECT_EQ(services.screenShown(), LocalGameServices::Screen::Leaderboard);
}

// However the answer comes, what it writes to the store is written on the main thread: an answer
// from another thread reaches the store through the main-thread queue.
TEST_F(GameCenter, EveryDeliveryWritesTheMarkerOnTheMainThread) {
    for (Delivery delivery : {Delivery::Immediate, Delivery::NextFrame, Delivery::Worker}) {
        SCOPED_TRACE(static_cast<int>(delivery));
        engine::SceneManager::UnloadAll();
        engine::PlayerPrefs::DeleteKey(GameCenterManager::kFailKey);
        services.Reset();
        services.SetSignIn(SignIn::Failure);
        services.SetDelivery(delivery);
        GameCenterManager::Instance()->Touch();
        world->Frames(1);  // the first frame: the sign-in is asked for
        services.JoinWorkers();
        if (delivery != Delivery::Worker) {
            EXPECT_EQ(Marker(), 1);  // at once, or by the queue at the end of the asking frame
            continue;
        }
        // The thread's answer is posted to the main-thread queue: it lands in the asking frame's
        // queue when the thread was quick, else in the next frame's; never outside a frame.
        if (Marker() == -1) world->Frames(1);
        EXPECT_EQ(Marker(), 1);
    }
}

TEST_F(GameCenter, AScreenAskedForFromAWorkerAnswerOpensOnTheMainThread) {
    StartUp();
    engine::SceneManager::UnloadAll();
    services.Reset();
    services.SetDelivery(Delivery::Worker);
    GameCenterManager::Instance()->ShowAchieveMent();
    services.JoinWorkers();
    EXPECT_EQ(services.screenShown(), LocalGameServices::Screen::None);
    world->Frames(1);
    EXPECT_EQ(services.screenShown(), LocalGameServices::Screen::Achievements);
    EXPECT_EQ(Marker(), 0);
}

TEST_F(GameCenter, AchievementsAreReportedOnlyWhenSignedInAndKeptInTheirFile) {
    services.SetSignIn(SignIn::Failure);
    StartUp();
    GameCenterManager::Instance()->ProgressAchievement(Define::ACHIEVEMENT_NORMAL1_1());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Activate", "Authenticate"})) << "dropped, not queued";

    services.SetSignIn(SignIn::Success);
    for (Delivery delivery : {Delivery::Immediate, Delivery::NextFrame}) {
        services.SetDelivery(delivery);
        services.Authenticate(nullptr);
        GameCenterManager::Instance()->ProgressAchievement(delivery == Delivery::Immediate
                                                               ? Define::ACHIEVEMENT_NORMAL1_2()
                                                               : Define::ACHIEVEMENT_DARK1_1());
        world->Frames(1);
    }
    // A later sign-in does not send what was dropped while signed out.
    const auto progress = services.Progress();
    EXPECT_EQ(progress.count(Define::ACHIEVEMENT_NORMAL1_1()), 0u);
    EXPECT_EQ(progress.at(Define::ACHIEVEMENT_NORMAL1_2()), 100.0);
    EXPECT_EQ(progress.at(Define::ACHIEVEMENT_DARK1_1()), 100.0);

    // The file is what a new run reads.
    services.Reset();
    const auto reread = services.Progress();
    EXPECT_EQ(reread.size(), 2u);
    EXPECT_EQ(reread.count(Define::ACHIEVEMENT_DARK1_1()), 1u);
}

TEST_F(GameCenter, TheSettingsFileChoosesTheSignInOutcome) {
    for (auto [text, marker] : {std::pair{R"({"signIn": "failure"})", 1}, std::pair{R"({"signIn": "cancelled"})", 1},
                                std::pair{R"({"signIn": "success"})", 0}, std::pair{"not json", 0}}) {
        SCOPED_TRACE(text);
        std::ofstream(LocalGameServices::SettingsFilePath()) << text;
        engine::SceneManager::UnloadAll();
        engine::PlayerPrefs::DeleteKey(GameCenterManager::kFailKey);
        services.Reset();
        StartUp();
        EXPECT_EQ(Marker(), marker);
    }
}

TEST_F(GameCenter, PushStartsInOrderAndItsChangesReachTheHandlersSafely) {
    engine::LocalPushNotifications& push = engine::PushNotifications::Local();
    NotificationManager::Instance()->Touch();
    world->Frames(1);
    EXPECT_EQ(push.Calls(), (std::vector<std::string>{"Initialize " + Define::PushServiceID(), "AddPermissionObserver",
                                                      "AddSubscriptionObserver", "ClearAllNotifications"}));
    // Changes from the SDK's own thread and from the main thread; the handlers change nothing.
    std::thread sdk([&] {
        push.FirePermissionChange(true);
        push.FireSubscriptionChange({"device-1", "token-1", true});
    });
    sdk.join();
    push.FirePermissionChange(false);
    world->Frames(1);
    EXPECT_EQ(engine::MainThread::Pending(), 0u);
    // Gone with its scene: a late change finds no manager and does nothing.
    engine::SceneManager::UnloadAll();
    world->Frames(1);
    push.FireSubscriptionChange({});
    world->Frames(1);
    EXPECT_EQ(push.Calls().size(), 4u);
}

}  // namespace

// The result popup's Next with the ad network on: the level after it follows whether or not an
// interstitial shows first.
#include <gtest/gtest.h>

#include "engine/services/AdNetworkView.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "screens_fixture.h"

namespace {

// Plays level 1 to its goal once per case, taps Next on the result popup and checks that level 2
// opens on the board screen. Each case unloads the scenes, resets the static state and gives the
// shared ad network new settings before loading the game, so nothing carries over from the case
// before it. The cases differ in how the board is reached and in whether the network has an ad to
// give.
class NextWithAds : public screens_test::GameWorld {
protected:
    engine::SimulatedAdNetwork& net = engine::SimulatedAdNetwork::Instance();
};

TEST_F(NextWithAds, TheNextLevelFollowsTheInterstitial) {
    struct Case {
        const char* name;
        bool firstRun;
        double fill;
    };
    const Case cases[] = {
        {"first run, an interstitial first", true, 1},
        {"returning, an interstitial first", false, 1},
        {"returning, no ad to show", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneManager::UnloadAll();
        Static::ResetToInitialValues();
        if (c.firstRun) {
            // Today's bonus already claimed, so no popup stands over the title.
            Static::s_dailyBonusTime = std::to_string(Static::NowTime() + 3600);
            Static::SaveUserData();
        } else {
            Returning();
        }
        engine::AdNetworkSettings s = engine::AdNetworkSettings::Demo();
        // With no load latency, the half second after LoadGame is enough for an interstitial to be
        // ready.
        s.loadSeconds = 0;
        s.fill = c.fill;
        net.Reset(s);
        LoadGame();
        world->Seconds(0.5);
        TapObject(scene.start->gameObject());
        ASSERT_TRUE(Settled());
        // A first run lands on the board straight from the title; a returning player has to pick a
        // chapter and a level.
        if (!c.firstRun) {
            TapChapter(GameMode::Normal, 0);
            ASSERT_TRUE(Settled());
            // Level 1 as its cell opens it.
            Static::s_selectdLevel = 1;
            const auto text = engine::Resources::LoadText(PopupResult::MapName(GameMode::Normal, 0));
            ASSERT_TRUE(text.has_value());
            const nlohmann::json map = nlohmann::json::parse(*text);
            switcher()->OnSwitch(2, [this, map] { scene.board->LoadGameMap(map); });
            ASSERT_TRUE(Settled());
        }
        ASSERT_EQ(Screen(), 3);
        PlayToGoal();
        ASSERT_TRUE(world->RunUntil([&] { return Result() != nullptr; }, 3));
        world->Seconds(1);
        TapObject(Result()->m_btnNext->gameObject());
        // Fill 1 must put an ad on screen at the tap, fill 0 none; the checks after it are the
        // same for both.
        EXPECT_EQ(net.ShowingFormat().has_value(), c.fill > 0);
        world->Seconds(8);  // the interstitial closes by itself
        EXPECT_FALSE(net.ShowingFormat());
        ASSERT_TRUE(Settled());
        EXPECT_EQ(Screen(), 3);
        EXPECT_EQ(Result(), nullptr);
        EXPECT_EQ(Static::s_selectdLevel, 2);
    }
}

}  // namespace

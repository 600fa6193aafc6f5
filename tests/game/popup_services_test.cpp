// The outside services the popups call, as they stand until the online-services build: an ad
// network with no fill.
#include "_Scripts/_Global/AdsManager.h"
#include "_Scripts/_Global/ConfigManager.h"
#include "engine/storage/Prefs.h"
#include "popup_fixture.h"

using namespace popup_test;

namespace {

class Services : public PopupWorld {
protected:
    void TearDown() override {
        // The SDK state is static and would otherwise carry over into the next test.
        AdsManager::ResetSdk();
        PopupWorld::TearDown();
    }
};

TEST_F(Services, TheAdNetworkStartsAtTheManagersFirstFrameAndNeverFills) {
    Build();
    // Build has already run a frame, so the SDK is reset to make the start below observable.
    AdsManager::ResetSdk();
    AdsManager* ads = AdsManager::Instance();
    EXPECT_FALSE(AdsManager::IsSdkInitialized());
    world->Frames(1);
    EXPECT_TRUE(AdsManager::IsSdkInitialized());

    std::vector<bool> answers;
    // Cleared by hand, so the true read below can only come from the interstitial call.
    GameData::Instance()->protectedFocusAds = false;
    ads->ShowInterstitialAds(AdsManager::Placement::Game, [&](bool shown) { answers.push_back(shown); });
    EXPECT_TRUE(GameData::Instance()->protectedFocusAds);
    ads->ShowRewardVideo([&](bool rewarded) { answers.push_back(rewarded); });
    // No frame runs between the calls and this check, so both callbacks answered before their
    // calls returned.
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    // Two ads were asked for but the count is 1: the reward video does not add to it.
    EXPECT_EQ(ads->requestCount, 1);
    // A refused placement answers at once as well; the request still counts.
    ConfigManager::Instance()->SetADS_GAME_INTERSTITIAL_ENABLED(false);
    ads->ShowInterstitialAds(AdsManager::Placement::Game, [&](bool shown) { answers.push_back(shown); });
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_EQ(ads->requestCount, 2);
}

TEST_F(Services, TheBannerIsWantedButNeverLoadsAndItsHeightFollowsItsSwitch) {
    Build();
    AdsManager* ads = AdsManager::Instance();
    ads->ShowBanner();
    EXPECT_TRUE(ads->isBannerShow);
    EXPECT_FALSE(ads->isBannerLoaded);
    // A dp is 1/160 inch, so 50 * 326 / 160 = 101.875, rounded to 102.
    EXPECT_EQ(ads->GetBannerHeight(), 102);  // 50 dp at 326 dpi
    ads->HideBanner();
    EXPECT_FALSE(ads->isBannerShow);
    ConfigManager::Instance()->SetADS_BANNER_ENABLED(false);
    ads->ShowBanner();
    EXPECT_FALSE(ads->isBannerShow);
    EXPECT_EQ(ads->GetBannerHeight(), 0);
}

}  // namespace

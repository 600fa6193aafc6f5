// Rewarded videos (the result of each show, late and stray rewards, the ladder paying through the
// overlay), the banner across screens, and the retention events over simulated days.
#include <thread>

#include "_Scripts/_Popup/PopupAdWatchBonus.h"
#include "_Scripts/_Popup/PopupBonus.h"
#include "ads_fixture.h"
#include "engine/services/AdNetworkView.h"
#include "engine/storage/Prefs.h"

using namespace ads_test;
using engine::AdDelivery;
using engine::AdEvent;
using engine::AdFormat;
using engine::RewardTiming;

namespace {

// Drives AdsManager against the simulated ad network and checks what reaches the game: the reward
// callbacks, the analytics and attribution logs, the banner and the stored retention keys. A test
// sets up the network or the stored state first, then starts the ads, acts, and lets time pass
// with Settle or RunSeconds before it checks, because loads, closes and worker events arrive later
// than the call that caused them. Tests that start the ads twice unload the scenes in between.
class Rewarded : public AdsWorld {
protected:
    // One entry per callback, so a second answer shows up as an extra entry and a missing one as
    // an empty list.
    std::vector<bool> results;
    void Show() {
        ads->ShowRewardVideo([this](bool r) { results.push_back(r); });
    }
};

TEST_F(Rewarded, EachShowEndsInOneResultOnTheMainThread) {
    struct Row {
        const char* name;
        RewardTiming timing;
        bool finish;          // the video played to its end
        // The thread each event comes from; mixing Worker and MainThread varies how the reward and
        // the close reach the game.
        AdDelivery reward, hidden;
        bool expected;
    };
    const std::vector<Row> rows = {
        {"reward then close", RewardTiming::AtVideoEnd, true, AdDelivery::Worker, AdDelivery::MainThread, true},
        {"reward then close, both queued", RewardTiming::AtVideoEnd, true, AdDelivery::MainThread,
         AdDelivery::MainThread, true},
        {"closed early", RewardTiming::AtVideoEnd, false, AdDelivery::Worker, AdDelivery::MainThread, false},
        {"close without reward", RewardTiming::Never, true, AdDelivery::Worker, AdDelivery::Worker, false},
        {"reward after the close within the grace", RewardTiming::AfterClose, true, AdDelivery::Worker,
         AdDelivery::MainThread, true},
        {"reward after the close, other way round", RewardTiming::AfterClose, true, AdDelivery::MainThread,
         AdDelivery::Worker, true},
    };
    const std::thread::id mainThread = std::this_thread::get_id();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartAds();
        net.SetDelivery(AdEvent::RewardedReceivedReward, row.reward);
        net.SetDelivery(AdEvent::RewardedHidden, row.hidden);
        net.SetRewardTiming(row.timing);
        results.clear();
        bool onMain = true;
        ads->ShowRewardVideo([&](bool r) {
            results.push_back(r);
            // Accumulates over calls: one callback off the main thread leaves it false even if a
            // later one is on it.
            onMain = onMain && std::this_thread::get_id() == mainThread;
        });
        ASSERT_EQ(net.ShowingFormat(), AdFormat::Rewarded);
        // Read while the video is showing, so the one extra load expected below is the request for
        // the next video.
        const int loads = net.LoadCount(Define::MediationRewardKey());
        if (row.finish) net.FinishVideo();
        Settle();
        net.CloseFullscreenAd();
        // Waits past the grace, since a close without a reward may still be answered true until
        // then; 0.2 s is the margin.
        RunSeconds(AdsManager::kRewardGraceSeconds + 0.2);
        EXPECT_EQ(results, std::vector<bool>{row.expected});
        EXPECT_TRUE(onMain);
        EXPECT_FALSE(ads->isFullscreenAdsShowing);
        EXPECT_EQ(net.LoadCount(Define::MediationRewardKey()), loads + 1);
        const auto attribution = AttributionNames();
        // Completion events follow the paid result, not the close: a row that expects false must
        // log none of the three.
        EXPECT_EQ(Count(AnalyticsNames(), "RVComplete"), row.expected ? 1 : 0);
        EXPECT_EQ(Count(attribution, "af_rv_complete"), row.expected ? 1 : 0);
        EXPECT_EQ(Count(attribution, "af_ad_view"), row.expected ? 1 : 0);
        engine::SceneManager::UnloadAll();
        world->Frames(1);
        // The counts above read whole log files, so both are removed to start the next row from
        // zero. This comes after the unload and a frame, so lines written during the teardown go
        // too.
        std::filesystem::remove(engine::Attribution::LogFilePath());
        std::filesystem::remove(engine::Analytics::LogFilePath());
    }
}

TEST_F(Rewarded, ALateRewardPaysNeitherItsVideoNorTheNextUnwatchedOne) {
    StartAds();
    // The network sends no reward by itself, so the one sent by hand below is the only one in this
    // test.
    net.SetRewardTiming(RewardTiming::Never);
    net.SetDelivery(AdEvent::RewardedReceivedReward, AdDelivery::Worker);
    net.SetDelivery(AdEvent::RewardedHidden, AdDelivery::MainThread);
    Show();
    net.CloseFullscreenAd();
    RunSeconds(AdsManager::kRewardGraceSeconds + 0.2);
    // Long after the grace, from the network's thread.
    net.SendReward();
    Settle();
    EXPECT_TRUE(world->log().Contains(engine::LogLevel::Error, "no rewarded video is waiting; dropped"));
    // The second video is closed unwatched. Had the stray reward been kept, it would pay here and
    // the results would be false, true.
    Show();
    ASSERT_EQ(net.ShowingFormat(), AdFormat::Rewarded);
    net.CloseFullscreenAd();
    RunSeconds(AdsManager::kRewardGraceSeconds + 0.2);
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
}

TEST_F(Rewarded, DisplayFailureAndNothingReadyAnswerFalse) {
    StartAds();
    net.ScriptDisplayFailure(AdFormat::Rewarded);
    Show();
    Settle();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(ads->isFullscreenAdsShowing);
    EXPECT_TRUE(GameData::Instance()->protectedFocusAds);

    // Nothing ready: false before the call returns; a load only while the network is reachable.
    engine::SceneManager::UnloadAll();
    engine::AdNetworkSettings s = Instant();
    // No load is ever filled, so each Show below finds no video ready.
    s.fill = 0;
    StartAds(s);
    for (bool reachable : {true, false}) {
        engine::Application::SetInternetReachable(reachable);
        results.clear();
        const int loads = net.LoadCount(Define::MediationRewardKey());
        Show();
        EXPECT_EQ(results, std::vector<bool>{false});
        // No frame runs between Show and this check, so the new load must be requested inside the
        // call: one more when reachable, none when not.
        EXPECT_EQ(net.LoadCount(Define::MediationRewardKey()), loads + (reachable ? 1 : 0));
    }
}

TEST_F(Rewarded, TheLadderPaysThroughTheOverlayOnlyForAWatchedVideo) {
    engine::AdNetworkSettings s = Instant();
    // Long enough to close the video before its end in the first half; the 1.2 s run in the second
    // half passes it.
    s.videoSeconds = 1;
    StartAds(s);
    popups->m_popupAdWatchBonus->gameObject()->SetActive(true);
    world->Frames(1);
    auto* ladder = PopupIn<PopupAdWatchBonus>(popups->m_popupAdWatchBonus.get());
    ASSERT_NE(ladder, nullptr);
    engine::GameObject* watch = FindButton(ladder->gameObject(), "BtnWatch")->gameObject();
    auto* view = engine::FindObjectOfType<engine::AdNetworkView>();

    // Left before the end: nothing is paid.
    TapObject(watch);
    ASSERT_EQ(net.ShowingFormat(), AdFormat::Rewarded);
    view = engine::FindObjectOfType<engine::AdNetworkView>();
    ASSERT_NE(view, nullptr);
    TapObject(view->closeButton->gameObject());
    RunSeconds(1);
    EXPECT_FALSE(net.ShowingFormat());
    // An early close must leave the day's count alone as well as the claim popup, or the ladder
    // would skip a step unpaid.
    EXPECT_EQ(GameData::Instance()->DailyWatchAdCount(), 0);
    EXPECT_FALSE(Open(popups->m_popupBonus));

    // Watched to the end, then closed: the first step is paid through the claim popup.
    Settle();
    TapObject(watch);
    ASSERT_EQ(net.ShowingFormat(), AdFormat::Rewarded);
    RunSeconds(1.2);
    EXPECT_EQ(view->countdown->text, "Reward earned!");
    TapObject(view->closeButton->gameObject());
    Settle(3);
    EXPECT_EQ(GameData::Instance()->DailyWatchAdCount(), 1);
    ASSERT_TRUE(Open(popups->m_popupBonus));
    EXPECT_EQ(PopupIn<PopupBonus>(popups->m_popupBonus.get())->m_bonusType, BonusType::DailyWatchedAd);
}

// ---- Banner ----

class AdBanner : public AdsWorld {};

TEST_F(AdBanner, FollowsTheScreensAndItsLoadOrder) {
    // Wanted before it has loaded: shown once it loads.
    engine::AdNetworkSettings s = Instant();
    // Longer than the single frame run before ShowBanner, so the request comes while the banner is
    // still loading.
    s.loadSeconds = 0.05;
    net.Reset(s);
    Build(0);
    ads = AdsManager::Instance();
    world->Frames(1);
    ads->ShowBanner();
    EXPECT_TRUE(world->log().Contains(engine::LogLevel::Error, "Banner NOT Loaded"));
    EXPECT_FALSE(net.IsBannerVisible());
    RunSeconds(0.1);  // the load's latency passes on the game's clock
    Settle();
    EXPECT_TRUE(ads->isBannerLoaded);
    EXPECT_TRUE(net.IsBannerVisible());
    auto* view = engine::FindObjectOfType<engine::AdNetworkView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->banner->activeSelf());
    // 50 x 326 / 160 = 101.875, rounded to 102.
    EXPECT_EQ(view->banner->rectTransform()->sizeDelta().y, 102);  // 50 dp at 326 dpi on a 750-wide screen

    // A tap on it is a click with its two events.
    TapObject(view->banner.get());
    Settle();
    EXPECT_EQ(AttributionNames(), (std::vector<std::string>{"af_ad_click", "af_ad_click(banner)"}));

    // Back on the title it hides; a closing popup off the title brings it back.
    ads->HideBanner();
    EXPECT_FALSE(net.IsBannerVisible());
    EXPECT_FALSE(view->banner->activeSelf());

    // Hidden before it loads: it loads hidden.
    engine::SceneManager::UnloadAll();
    net.Reset(Instant());
    Build(0);
    ads = AdsManager::Instance();
    // Asked before the load is delivered; the load must keep this wish and not show the banner on
    // arrival.
    ads->HideBanner();
    Settle();
    EXPECT_TRUE(ads->isBannerLoaded);
    EXPECT_FALSE(net.IsBannerVisible());
    EXPECT_TRUE(world->log().Contains(engine::LogLevel::Error, "Banner Loaded => Hide"));
}

TEST_F(AdBanner, SwitchedOffOrOfflineAtStartUpThereIsNoBanner) {
    // Set before StartAds, because start-up decides whether a banner is created.
    ConfigManager::Instance()->SetADS_BANNER_ENABLED(false);
    StartAds();
    EXPECT_FALSE(net.IsBannerCreated());
    EXPECT_TRUE(world->log().Contains(engine::LogLevel::Error, "Remote config Banner Ads Free"));
    ads->ShowBanner();
    EXPECT_FALSE(ads->isBannerShow);
    EXPECT_EQ(ads->GetBannerHeight(), 0);
    // Switched back on so that the second half tests the missing network alone.
    ConfigManager::Instance()->SetADS_BANNER_ENABLED(true);
    engine::SceneManager::UnloadAll();

    engine::AdNetworkSettings s = Instant();
    s.offline = true;
    StartAds(s);
    EXPECT_FALSE(engine::Application::internetReachable());
    EXPECT_FALSE(net.IsBannerCreated());
    EXPECT_TRUE(world->log().Contains(engine::LogLevel::Error, "Network Not reachable"));
    ads->ShowBanner();
    // Unlike the switched-off case, offline still records that the banner is wanted, and the
    // height is reported although no banner was created.
    EXPECT_TRUE(ads->isBannerShow);
    EXPECT_EQ(ads->GetBannerHeight(), 102);
    // The reported density decides the height; none reads as 160 dpi.
    for (auto [dpi, px] : {std::pair{160.0f, 50}, std::pair{480.0f, 150}, std::pair{0.0f, 50}}) {
        // The height is worked out on each call, so a new density counts at once: 50 x 480 / 160 =
        // 150.
        engine::Application::SetDpi(dpi);
        EXPECT_EQ(ads->GetBannerHeight(), px) << dpi;
    }
}

// ---- Retention ----

class Retention : public AdsWorld {};

TEST_F(Retention, OnlyTheExactDaysAfterTheFirstStartSendTheirEventOnce) {
    using namespace std::chrono;
    // One minute before midnight: the start at 08:00 the next morning is only about eight hours
    // later but counts as day 1, so calendar days are compared, not elapsed time.
    const auto day0 = sys_days{year{2024} / March / 1} + hours{23} + minutes{59};
    auto on = [&](int d, int hour = 8) { AdsManager::CheckRetention(sys_days{year{2024} / March / 1} + days{d} + hours{hour}); };
    AdsManager::CheckRetention(day0);
    EXPECT_EQ(engine::PlayerPrefs::GetString("FirstInstall"), std::to_string(AdsManager::DayTicks(day0)));
    // Ticks are 100 ns counted from 1 January of year 1; 1970 starts 719162 days later, at
    // 864000000000 ticks a day.
    EXPECT_EQ(AdsManager::DayTicks(sys_days{year{1970} / January / 1}), 621355968000000000);
    // The first check only stores the install day; it sends no event.
    EXPECT_TRUE(AnalyticsNames().empty());
    on(1);
    on(1, 20);  // a second start that day
    on(3);
    on(7);
    on(8);
    on(2, 0);  // the clock moved back: day 2 once, late
    on(-1);    // before the install: nothing
    EXPECT_EQ(AnalyticsNames(), (std::vector<std::string>{"StrictRetentionDay1", "StrictRetentionDay3",
                                                          "StrictRetentionDay7", "StrictRetentionDay2"}));
    // Each sent event leaves a 1 under its own name, which outlives a restart and keeps it from
    // being sent again.
    for (const char* k : {"StrictRetentionDay1", "StrictRetentionDay2", "StrictRetentionDay3", "StrictRetentionDay7"})
        EXPECT_EQ(engine::PlayerPrefs::GetInt(k), 1) << k;
}

TEST_F(Retention, DamagedOrOutOfRangeStoredTicksEndTheCheck) {
    using namespace std::chrono;
    const auto day1 = sys_days{year{2024} / March / 2} + hours{9};
    // A valid install one day earlier would send the day 1 event, so silence in the loop means the
    // stored value was refused. With the "x" added, reading just the leading digits would give
    // that valid day, so the whole string has to parse.
    const int64_t install = AdsManager::DayTicks(day1 - days{1});
    for (std::string stored : {std::string("abc"), std::string(""), std::to_string(install) + "x", std::string("-1"),
                               std::string("3155378976000000000"), std::string("99999999999999999999")}) {
        engine::PlayerPrefs::SetString("FirstInstall", stored);
        AdsManager::CheckRetention(day1);
        // A value that can't be read is not taken for a first start, so the install day is not
        // replaced by today.
        EXPECT_EQ(engine::PlayerPrefs::GetString("FirstInstall"), stored) << "kept as it is";
    }
    EXPECT_TRUE(AnalyticsNames().empty());
    engine::PlayerPrefs::SetString("FirstInstall", std::to_string(install));
    // The same day with a good value does send the event, which shows the silence above came from
    // the stored strings.
    AdsManager::CheckRetention(day1);
    EXPECT_EQ(AnalyticsNames(), std::vector<std::string>{"StrictRetentionDay1"});
}

TEST_F(Retention, TheFirstFrameChecksTheManagersLaunchDay) {
    using namespace std::chrono;
    // Stored before StartAds because the check runs in the manager's first frame.
    engine::PlayerPrefs::SetString("FirstInstall", std::to_string(AdsManager::DayTicks(now - days{3})));
    StartAds();
    EXPECT_EQ(Count(AnalyticsNames(), "StrictRetentionDay3"), 1);
}

}  // namespace

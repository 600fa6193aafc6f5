// Interstitials: the frequency rules over the remote values, the close handed to the frame's end
// from either delivery path, display failures, load retries, and focus around a shown ad.
#include <thread>

#include "engine/loop/Player.h"

#include "ads_fixture.h"

using namespace ads_test;
using engine::AdDelivery;
using engine::AdFormat;
using P = AdsManager::Placement;

namespace {

// The defaults hold nothing back by time: only the count of three applies, with the first request
// forced through. A row names just the fields it changes.
struct Remote {
    int count = 3, time = 0, launch = 0;
    bool force = true, game = true, main = true, back = true;
};

struct Step {
    P placement;
    double advance = 0;   // seconds on the clock before the request
    bool close = true;    // close a shown ad before the next step
    // A plain function pointer, so only lambdas without captures fit; the manager is handed in as
    // the argument instead.
    void (*change)(ConfigManager*) = nullptr;  // a remote value changed before the request
};

struct Row {
    const char* name;
    Remote remote;
    std::vector<Step> steps;
    // S: shown and closed (true), F: false, -: no answer at all.
    std::string expect;
};

class Interstitials : public AdsWorld {
protected:
    // Writes all seven values each time, so a row never inherits what an earlier one set, such as
    // the game switch that one step turns on midway.
    void Apply(const Remote& r) {
        ConfigManager* c = ConfigManager::Instance();
        c->SetADS_PLAY_COUNT_LIMIT(r.count);
        c->SetADS_TIME_LIMIT(r.time);
        c->SetADS_LAUNCH_TIME_LIMIT(r.launch);
        c->SetADS_FORCE_FIRST_STAGE_ENABLED(r.force);
        c->SetADS_GAME_INTERSTITIAL_ENABLED(r.game);
        c->SetADS_MAIN_INTERSTITIAL_ENABLED(r.main);
        c->SetADS_BACK_INTERSTITIAL_ENABLED(r.back);
    }
};

TEST_F(Interstitials, FrequencyRulesOverTheRemoteValues) {
    // In the first row the forced request shows and restarts the count, two are refused as 1 and 2
    // of 3, and the third shows: SFFSFFS. In the launch row the advances add up to 0, 10, 59 and
    // 61 seconds, so only the last is past 60. In the time row 29.6 seconds must not round up to
    // 30; 0.4 more reaches the limit. In the last row the count stands at 2 when the back ad
    // closes and is kept, so the next game request is the third and shows.
    const std::vector<Row> rows = {
        {"count 3 with the first forced", {}, {{P::Game}, {P::Game}, {P::Game}, {P::Game}, {P::Game}, {P::Game}, {P::Game}},
         "SFFSFFS"},
        {"count 3 without force", {.force = false}, {{P::Game}, {P::Game}, {P::Game}, {P::Game}, {P::Game}, {P::Game}},
         "FFSFFS"},
        {"launch limit 60 refuses the first minute, counting",
         {.launch = 60},
         {{P::Game}, {P::Game, 10}, {P::Game, 49}, {P::Game, 2}},
         "FFFS"},
        {"time limit 30 compared with fractions",
         {.count = 1, .time = 30, .force = false},
         {{P::Game}, {P::Game, 29.6}, {P::Game, 0.4}},
         "SFS"},
        {"back ignores counts and times", {.count = 9, .time = 999, .launch = 999}, {{P::Back}, {P::Back}, {P::Game}}, "SSF"},
        {"a switch off refuses at once while the count grows",
         {.force = false, .game = false},
         {{P::Game}, {P::Game}, {P::Game, 0, true, [](ConfigManager* c) { c->SetADS_GAME_INTERSTITIAL_ENABLED(true); }}},
         "FFS"},
        {"back switch off", {.back = false}, {{P::Back}, {P::Main}}, "FS"},
        {"none never shows", {}, {{P::None}, {P::None}}, "FF"},
        {"a request while an ad shows is dropped", {}, {{P::Game, 0, false}, {P::Game}, {P::Back}}, "S-S"},
        {"a back close does not reset the count", {.force = false}, {{P::Game}, {P::Game}, {P::Back}, {P::Game}}, "FFSS"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Builds a new world for the row, and comes before Apply(), which writes into that world's
        // ConfigManager.
        StartAds();
        Apply(row.remote);
        std::string got;
        // Counts callbacks instead of holding a flag, so that a request answered twice is caught
        // by the check after the steps.
        std::vector<int> answers(row.steps.size(), 0);
        std::vector<bool> values(row.steps.size(), false);
        bool open = false;
        for (size_t i = 0; i < row.steps.size(); ++i) {
            const Step& s = row.steps[i];
            // Rounded to whole milliseconds, so an advance of 29.6 becomes 29600 and keeps its
            // fraction.
            now += std::chrono::milliseconds(std::llround(s.advance * 1000));
            if (s.change) s.change(ConfigManager::Instance());
            const int before = ads->requestCount;
            // The step index is copied, so an answer that comes in during a later step is still
            // credited to the step that asked. The first step of the dropped-request row gets its
            // answer that way.
            ads->ShowInterstitialAds(s.placement, [&answers, &values, i](bool v) {
                ++answers[i];
                values[i] = v;
            });
            // True when the step before this one left its ad on screen, so the ad closed in this
            // branch belongs to that earlier step and not to the current request.
            if (open) {
                // Dropped: no answer and nothing counted; then the first ad closes.
                EXPECT_EQ(ads->requestCount, before);
                net.CloseFullscreenAd();
                Settle();
                open = false;
            }
            // Empty after a refusal, so only an ad that really opened is closed or left open for
            // the next step.
            if (net.ShowingFormat()) {
                if (s.close) {
                    net.CloseFullscreenAd();
                    Settle();
                } else {
                    open = true;
                }
            }
            Settle();
        }
        for (size_t i = 0; i < row.steps.size(); ++i) {
            EXPECT_LE(answers[i], 1) << i;
            // No callback gives '-'; otherwise the value that was delivered picks the letter.
            got += answers[i] == 0 ? '-' : values[i] ? 'S' : 'F';
        }
        EXPECT_EQ(got, row.expect);
        engine::SceneManager::UnloadAll();
        world->Frames(1);
    }
}

TEST_F(Interstitials, TheCloseAnswersOnceOnTheMainThreadAtAFramesEnd) {
    const std::thread::id mainThread = std::this_thread::get_id();
    for (AdDelivery how : {AdDelivery::Worker, AdDelivery::MainThread}) {
        SCOPED_TRACE(how == AdDelivery::Worker ? "worker" : "main queue");
        engine::AdNetworkSettings s = Instant();
        // Every kind of ad event takes the same route in this pass, so the promise about the
        // answer's thread is tested for worker and main queue separately.
        s.delivery.fill(how);
        StartAds(s);
        int calls = 0;
        bool onMain = false;
        ads->ShowInterstitialAds(P::Game, [&](bool shown) {
            ++calls;
            // Joins two conditions: the flag becomes true only for an answer that says the ad was
            // shown and that runs on the test's own thread.
            onMain = std::this_thread::get_id() == mainThread && shown;
        });
        ASSERT_EQ(net.ShowingFormat(), AdFormat::Interstitial);
        EXPECT_TRUE(ads->isFullscreenAdsShowing);
        net.CloseFullscreenAd();
        // Flush() on its own, not Settle(): Settle() also runs a frame, and the gap between the
        // close arriving and the answer being given could not be seen.
        net.Flush();
        // The close has arrived; the answer waits for the end of a frame.
        EXPECT_FALSE(ads->isFullscreenAdsShowing);
        EXPECT_EQ(calls, 0);
        world->Frames(1);
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(onMain);
        EXPECT_FALSE(GameData::Instance()->protectedFocusAds);
        // Three more frames, to catch a second answer to the same close.
        Settle(3);
        EXPECT_EQ(calls, 1);
        // Both units were asked for again and are ready.
        EXPECT_TRUE(net.IsInterstitialReady(Define::MediationIntVideoKey()));
        // The close of a game interstitial puts the count back to zero, which is what spaces out
        // the shows in the rows above.
        EXPECT_EQ(ads->requestCount, 0);
        engine::SceneManager::UnloadAll();
        world->Frames(1);
    }
}

TEST_F(Interstitials, ADisplayFailureAnswersFalseOnTheMainThreadAndReloads) {
    const std::thread::id mainThread = std::this_thread::get_id();
    for (AdDelivery how : {AdDelivery::Worker, AdDelivery::MainThread}) {
        engine::AdNetworkSettings s = Instant();
        s.delivery.fill(how);
        StartAds(s);
        // Taken before the failure, so the reload is measured as one load on top of those made at
        // start-up.
        const int loads = net.LoadCount(Define::MediationIntVideoKey());
        net.ScriptDisplayFailure(AdFormat::Interstitial);
        std::vector<bool> answers;
        bool onMain = false;
        // Cleared first, so that the true read after the failure comes from this request and not
        // from anything earlier.
        GameData::Instance()->protectedFocusAds = false;
        ads->ShowInterstitialAds(P::Game, [&](bool shown) {
            answers.push_back(shown);
            onMain = std::this_thread::get_id() == mainThread;
        });
        // No frame is run before the answer is checked: unlike a close, a display failure is
        // answered as soon as it is delivered, yet still on the main thread.
        net.Flush();
        EXPECT_EQ(answers, std::vector<bool>{false});
        EXPECT_TRUE(onMain);
        EXPECT_FALSE(ads->isFullscreenAdsShowing);
        EXPECT_TRUE(GameData::Instance()->protectedFocusAds);  // a failed display leaves it set
        Settle();
        EXPECT_EQ(net.LoadCount(Define::MediationIntVideoKey()), loads + 1);
        EXPECT_TRUE(world->log().Contains(engine::LogLevel::Error, "OnInterstitialAdFailedToDisplayEvent"));
        engine::SceneManager::UnloadAll();
        world->Frames(1);
    }
}

TEST_F(Interstitials, FailedLoadsAreTriedAgainEveryThreeSecondsWithoutEnd) {
    engine::AdNetworkSettings s = Instant();
    // No load finds an ad, so each one ends in the failure handler and sets up the next try.
    s.fill = 0;
    StartAds(s);
    const std::string& unit = Define::MediationIntVideoKey();
    EXPECT_EQ(net.LoadCount(unit), 1);
    EXPECT_TRUE(world->log().Contains(engine::LogLevel::Error, "OnInterstitialLoadFailedEvent NoFill"));
    // Stops short of the three-second retry; the 0.4 seconds that follow take the clock to 3.2 and
    // past it.
    RunSeconds(2.8);
    EXPECT_EQ(net.LoadCount(unit), 1);
    RunSeconds(0.4);
    EXPECT_EQ(net.LoadCount(unit), 2);
    // Sixty more seconds bring the clock to 63.2. Retries at 3, 6 and so on up to 63 make 21, and
    // the first load makes 22. The spare 0.2 seconds keeps the last retry inside the run.
    RunSeconds(3.0 * 20);
    EXPECT_EQ(net.LoadCount(unit), 22);
    EXPECT_EQ(net.LoadCount(Define::MediationIntLightKey()), 22);
}

TEST_F(Interstitials, FocusLostAndGainedAroundACloseAsksForNoBackInterstitial) {
    // Four combinations: focus coming back before or after the hidden event, each with both
    // delivery routes.
    for (auto focus : {engine::FocusAroundShow::GainedBeforeHidden, engine::FocusAroundShow::GainedAfterHidden}) {
        for (AdDelivery how : {AdDelivery::Worker, AdDelivery::MainThread}) {
            engine::AdNetworkSettings s = Instant();
            s.focus = focus;
            s.delivery.fill(how);
            StartAds(s);
            ads->ShowInterstitialAds(P::Game, nullptr);
            ASSERT_TRUE(net.ShowingFormat());
            world->Frames(1);  // the focus loss arrives
            Advance(40);       // long enough away to ask for an interstitial on return
            net.CloseFullscreenAd();
            Settle(4);
            // The placement of the latest request is still the game one, so the return of focus
            // did not start a request of its own.
            EXPECT_EQ(ads->placement, P::Game) << "no back request";
            EXPECT_FALSE(net.ShowingFormat());
            EXPECT_FALSE(GameData::Instance()->protectedFocusAds);
            engine::SceneManager::UnloadAll();
            world->Frames(1);
        }
    }
}

TEST_F(Interstitials, AnAdThatNeverClosesDropsEveryLaterRequest) {
    StartAds();
    net.ScriptNeverClose();
    ads->ShowInterstitialAds(P::Game, nullptr);
    EXPECT_FALSE(net.ClosesByItself());
    int answers = 0;
    // Dropped is not the same as refused: a refusal would call back with false and raise answers,
    // while a dropped request never calls back.
    for (P p : {P::Game, P::Back, P::Main}) ads->ShowInterstitialAds(p, [&](bool) { ++answers; });
    RunSeconds(30);
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(ads->isFullscreenAdsShowing);
}

TEST_F(Interstitials, ClicksAndRevenueReachAttributionAndAnalytics) {
    StartAds();
    // Back requests skip the count, so this first one shows at once. It is served by the light
    // unit, as ad_unit_name confirms below, while game requests use the video unit.
    ads->ShowInterstitialAds(P::Back, nullptr);
    net.ClickFullscreenAd();
    Settle();
    const auto attribution = Lines(engine::Attribution::LogFilePath());
    ASSERT_EQ(Names(attribution), (std::vector<std::string>{"af_ad_view", "af_ad_click", "af_ad_click(interstitial back)"}));
    // Compares the whole params object as text, so an extra parameter fails just as a missing one
    // does.
    for (const auto& e : attribution) EXPECT_EQ(e["params"].dump(), R"({"af_adrev_ad_type":"Interstitial"})");
    // Starts as JSON null, which lets the check after the loop tell that no interstitial
    // impression was logged. If several match, the last one is kept.
    nlohmann::ordered_json impression;
    for (const auto& e : Lines(engine::Analytics::LogFilePath()))
        if (e["event"] == "ad_impression" && e["params"]["ad_format"] == "INTER") impression = e["params"];
    ASSERT_FALSE(impression.is_null());
    std::vector<std::string> keys;
    for (auto it = impression.begin(); it != impression.end(); ++it) keys.push_back(it.key());
    // ordered_json keeps keys in the order they have in the log, so this pins their order as well
    // as their names.
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
    // A revenue written as 0 or 1 would be parsed as an integer and fail here; it has to be logged
    // in floating-point form even when it is whole.
    EXPECT_TRUE(impression["value"].is_number_float());
    for (const char* k : {"ad_platform", "ad_source", "ad_unit_name", "ad_format", "currency"})
        EXPECT_TRUE(impression[k].is_string()) << k;
    EXPECT_EQ(impression["ad_unit_name"], Define::MediationIntLightKey());
    EXPECT_EQ(impression["currency"], "USD");
}

TEST_F(Interstitials, HandlersAreSubscribedInOrderAndTheKeyIsNeverLogged) {
    StartAds();
    using E = engine::AdEvent;
    // An exact comparison, order included, so a handler that is added, removed or moved in the
    // manager needs the same change here.
    EXPECT_EQ(net.Subscriptions(),
              (std::vector<E>{E::SdkInitialized, E::InterstitialLoaded, E::InterstitialLoadFailed,
                              E::InterstitialDisplayFailed, E::InterstitialHidden, E::InterstitialClicked,
                              E::BannerLoaded, E::BannerLoadFailed, E::BannerClicked, E::RewardedLoaded,
                              E::RewardedLoadFailed, E::RewardedReceivedReward, E::RewardedHidden, E::RewardedClicked,
                              E::RewardedDisplayFailed, E::InterstitialRevenuePaid, E::RewardedRevenuePaid,
                              E::BannerRevenuePaid}));
    EXPECT_EQ(net.SdkKey(), Define::MediationSdkKey());
    EXPECT_FALSE(world->log().Contains(engine::LogLevel::Info, Define::MediationSdkKey()));
    EXPECT_FALSE(world->log().Contains(engine::LogLevel::Error, Define::MediationSdkKey()));
    EXPECT_TRUE(world->log().Contains(engine::LogLevel::Error, "Advertising ID : "));
    // Gone with the manager: no handler is left behind.
    engine::SceneManager::UnloadAll();
    engine::Player::Reset();
    EXPECT_TRUE(net.Subscriptions().empty());
}

}  // namespace

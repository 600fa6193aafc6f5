// The simulated ad network on a simulated clock: its delays pass with the game's frames on
// either delivery path, and its native loads fill as its settings say.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/loop/Player.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::AdDelivery;
using engine::AdEvent;
using engine::AdNetworkSettings;
using engine::SimulatedAdNetwork;

// The network is a single instance shared by all tests in the process, so a test must reset it to
// its own settings before using it. mainThread is taken while the fixture is built, on the thread
// that runs the test, and callbacks compare their own thread with it.
class AdNetworkClock : public testing_support::WorldTest {
protected:
    SimulatedAdNetwork& net = SimulatedAdNetwork::Instance();
    const std::thread::id mainThread = std::this_thread::get_id();
};

// Each case starts something whose answer comes after `delay` seconds and reports when it came;
// it returns its subscription (0 for none).
struct DelayCase {
    const char* name;
    // Changes only the settings that matter to the case; it runs after the common ones are filled
    // in and may override them.
    std::function<void(AdNetworkSettings&, double delay)> configure;
    std::function<int(SimulatedAdNetwork&, std::function<void()> arrived)> start;
};

TEST_F(AdNetworkClock, DelaysPassWithTheGamesFramesOnEitherDeliveryPath) {
    // Far longer than the test runs in real time: only the game's clock can bring these. Between
    // two frames' times, so the frames' rounding cannot move it across one.
    constexpr double kDelay = 20.008;
    const DelayCase cases[] = {
        {"the SDK's start-up", [](AdNetworkSettings& s, double d) { s.initSeconds = d; },
         [](SimulatedAdNetwork& n, std::function<void()> arrived) {
             // Subscribes before starting, so an early answer would be counted too. `arrived` is
             // captured by value because the handler outlives this call.
             const int id = n.Subscribe(AdEvent::SdkInitialized, [arrived](const engine::AdEventArgs&) { arrived(); });
             n.InitializeSdk();
             return id;
         }},
        {"an interstitial's load", [](AdNetworkSettings& s, double d) { s.loadSeconds = d; },
         [](SimulatedAdNetwork& n, std::function<void()> arrived) {
             // Only the load is slowed. The start-up keeps its quiet setting, so the frame count
             // expected below also shows that it adds no frames of its own.
             const int id = n.Subscribe(AdEvent::InterstitialLoaded, [arrived](const engine::AdEventArgs&) { arrived(); });
             n.InitializeSdk();
             n.LoadInterstitial("inter");
             return id;
         }},
        {"a failed banner load", [](AdNetworkSettings& s, double d) {
             // With a fill of 0 the load has to fail, and the failure must take as long as a
             // successful load would.
             s.loadSeconds = d;
             s.fill = 0;
         },
         [](SimulatedAdNetwork& n, std::function<void()> arrived) {
             const int id = n.Subscribe(AdEvent::BannerLoadFailed, [arrived](const engine::AdEventArgs&) { arrived(); });
             n.InitializeSdk();
             n.CreateBanner("banner", engine::BannerPosition::BottomCenter);
             return id;
         }},
        {"a reward after the video", [](AdNetworkSettings& s, double d) { s.rewardDelaySeconds = d; },
         [](SimulatedAdNetwork& n, std::function<void()> arrived) {
             const int id = n.Subscribe(AdEvent::RewardedReceivedReward, [arrived](const engine::AdEventArgs&) { arrived(); });
             n.InitializeSdk();
             // The delay under test starts when the video ends, so everything before that is
             // finished at once: the load is flushed and FinishVideo ends a video that would
             // otherwise run for 1000 seconds.
             n.LoadRewardedAd("video");
             n.Flush();
             EXPECT_TRUE(n.IsRewardedAdReady("video"));
             n.ShowRewardedAd("video");
             n.FinishVideo();
             return id;
         }},
        {"a native ad's load", [](AdNetworkSettings& s, double d) { s.loadSeconds = d; },
         [](SimulatedAdNetwork& n, std::function<void()> arrived) {
             // The loader lives as long as its answer is pending.
             static std::shared_ptr<engine::NativeAdLoader> loader;
             // Static, so the loader survives the return from this function; the run on the other
             // delivery path replaces it. The answer comes through the loader's own callback, so
             // there is no subscription to return.
             loader = n.CreateLoader("native");
             loader->onAdLoaded = [arrived](std::shared_ptr<engine::NativeAd>) { arrived(); };
             loader->LoadAd({});
             return 0;
         }},
    };
    for (const DelayCase& c : cases) {
        int arrivedAtFrame[2] = {-1, -1};
        for (AdDelivery how : {AdDelivery::Worker, AdDelivery::MainThread}) {
            SCOPED_TRACE(std::string(c.name) + (how == AdDelivery::Worker ? ", on the worker" : ", on the main thread"));
            AdNetworkSettings s = AdNetworkSettings::Quiet();
            s.fill = 1;
            s.videoSeconds = 1000;
            // Sets the path for every event; native ads have a separate setting, so both must
            // change for a case to run on one path.
            s.delivery.fill(how);
            s.nativeDelivery = how;
            // Has to follow the common settings: the failed banner case replaces the fill of 1
            // with 0. Reset then starts the network with the result.
            c.configure(s, kDelay);
            net.Reset(s);
            // Atomic because on the worker path the callback runs on another thread while this one
            // reads the values.
            std::atomic<int> arrivals{0};
            std::atomic<bool> onMain{true};
            const int subscription = c.start(net, [&] {
                // Stays false once an arrival has come on another thread. It would also be true
                // with no arrival at all, so the check on it needs the count of 1 beside it.
                onMain = onMain && std::this_thread::get_id() == mainThread;
                ++arrivals;
            });
            net.Flush();
            EXPECT_EQ(arrivals, 0) << "answered before any game time passed";
            int frame = 0;
            // The limit of 1300 turns a lost answer into a failed check, not an endless loop.
            // `frame` goes up after each step, so it ends as the number of frames run: 20.008 x 60
            // = 1200.48, so frame 1200 is too early and 1201 is the first past the delay.
            for (; frame < 1300 && arrivals == 0; ++frame) world->Frames(1);
            EXPECT_EQ(arrivals, 1);
            EXPECT_EQ(onMain, how == AdDelivery::MainThread);
            EXPECT_EQ(frame, 1201);  // the first frame at 60 a second past the delay
            // The handler refers to this iteration's locals, so it must be gone before they are.
            if (subscription) net.Unsubscribe(subscription);
            arrivedAtFrame[how == AdDelivery::Worker ? 0 : 1] = frame;
        }
        // The thread that carries an answer never moves the frame it reaches the game on.
        EXPECT_EQ(arrivedAtFrame[0], arrivedAtFrame[1]) << c.name;
    }
    net.Reset(AdNetworkSettings::Quiet());
}

TEST_F(AdNetworkClock, NoGameTimePassesWhileTheGameIsAway) {
    AdNetworkSettings s = AdNetworkSettings::Quiet();
    s.fill = 1;
    s.loadSeconds = 1;
    net.Reset(s);
    net.InitializeSdk();
    net.LoadInterstitial("inter");
    world->Seconds(0.5);
    engine::Player::InjectPause(true);
    world->Frames(1);  // delivers the pause
    // At 60 frames a second these steps would make two seconds, enough to finish the one-second
    // load if time counted while suspended.
    for (int i = 0; i < 120; ++i) engine::Player::StepUnlessSuspended();
    net.Flush();
    EXPECT_FALSE(net.IsInterstitialReady("inter"));
    engine::Player::InjectPause(false);
    // 0.5 before the pause and 0.6 after make 1.1 seconds. Neither part is enough alone, so the
    // time from before the pause must have been kept.
    world->Seconds(0.6);
    net.Flush();
    EXPECT_TRUE(net.IsInterstitialReady("inter"));
}

TEST_F(AdNetworkClock, NativeLoadsFillAsTheSettingsFileSays) {
    struct Case {
        const char* file;
        // Inclusive bounds on how many of the 20 loads succeed. For a fill of 0.5 they only rule
        // out all or none, which 20 independent even draws would give about once in 524,288 runs.
        int loadedOf20Low, loadedOf20High;
    };
    const Case cases[] = {
        {R"({"fill": 0, "loadSeconds": 0})", 0, 0},
        {R"({"fill": 1, "loadSeconds": 0})", 20, 20},
        {R"({"fill": 0.5, "loadSeconds": 0})", 1, 19},
        {R"({"loadSeconds": 0})", 20, 20},  // the demo fills
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The temporary stream closes at the end of this statement, so the text is on file before
        // ResetFromFile reads it.
        std::ofstream(AdNetworkSettings::FilePath()) << c.file;
        net.ResetFromFile();
        int loaded = 0, failed = 0;
        std::string error;
        for (int i = 0; i < 20; ++i) {
            auto loader = net.CreateLoader("native");
            loader->onAdLoaded = [&](std::shared_ptr<engine::NativeAd> ad) {
                ++loaded;
                ad->Destroy();
            };
            loader->onAdFailedToLoad = [&](const std::string& e) {
                ++failed;
                error = e;
            };
            loader->LoadAd({});
            // Brings the answer within the same pass, while the loader and the counters its
            // callbacks refer to are still alive.
            net.Flush();
        }
        EXPECT_EQ(loaded + failed, 20);
        EXPECT_GE(loaded, c.loadedOf20Low);
        EXPECT_LE(loaded, c.loadedOf20High);
        if (failed > 0) {
            EXPECT_EQ(error, "No fill");
        }
    }
    // Offline says so, whatever the fill.
    engine::Application::SetInternetReachable(false);
    std::string error;
    auto loader = net.CreateLoader("native");
    loader->onAdFailedToLoad = [&](const std::string& e) { error = e; };
    loader->LoadAd({});
    net.Flush();
    EXPECT_EQ(error, "Network not reachable");
    // Reachability is static state as well, so it is restored along with the quiet settings for
    // the tests that follow.
    engine::Application::SetInternetReachable(true);
    net.Reset(AdNetworkSettings::Quiet());
}

}  // namespace

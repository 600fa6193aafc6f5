// Ad requests of the screens and popups (interstitials at three placements under the remote
// frequency rules, rewarded videos, the bottom banner, the native ad and native banner) over the
// ad network of engine/services, with the ad events for analytics and attribution. Every
// callback takes one bool (true = shown and closed, or rewarded) and runs on the main thread.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "Quillvane/QVSingleton.h"
#include "engine/loop/Routine.h"
#include "engine/services/AdSdk.h"
#include "engine/services/SimulatedAdNetwork.h"

// A callback taking one bool; several handlers can be chained on one field and removed again.
class BoolEventHandler {
public:
    using Fn = std::function<void(bool)>;
    BoolEventHandler() = default;
    BoolEventHandler(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&, bool> &&
                                                !std::is_same_v<std::decay_t<F>, BoolEventHandler>>>
    BoolEventHandler(F&& f) {
        Fn fn(std::forward<F>(f));
        if (fn) m_handlers.emplace_back(0, std::move(fn));
    }
    // Chains a handler; the id removes it.
    int Add(Fn fn);
    void Remove(int id);
    explicit operator bool() const { return !m_handlers.empty(); }
    // Every handler in the order added (a copy, so handlers may add or remove while it runs).
    void operator()(bool value) const;

private:
    std::vector<std::pair<int, Fn>> m_handlers;
};

class AdsManager : public QVSingleton<AdsManager> {
public:
    // The interstitial placements.
    enum class Placement { None = 0, Main = 1, Game = 2, Back = 3 };
    using TimePoint = std::chrono::system_clock::time_point;

    static inline BoolEventHandler OnNativeBannerLoaded;
    static inline BoolEventHandler OnNativeAdLoaded;
    std::shared_ptr<engine::NativeAd> nativeAd;
    bool isNativeInRequest = false;
    std::shared_ptr<engine::NativeAd> nativeBanner;
    bool isNativeBannerInRequest = false;
    BoolEventHandler interstitialCallback;  // of the last request that was not dropped
    BoolEventHandler onVideoRewarded;       // of the last rewarded request
    TimePoint launchTime;
    TimePoint lastAdsTime;  // the first frame, then each interstitial's close
    Placement placement = Placement::None;
    int requestCount = 0;       // Game requests since the last closed Game interstitial
    int totalRequestCount = 0;  // Game requests since start-up
    std::mutex threadLock;      // guards interstitialShown; never held across a call out
    bool interstitialShown = false;
    bool rewardVideoShown = false;
    bool rewardVideoClosed = false;
    bool isBannerLoaded = false;
    bool isBannerShow = false;  // the game wants the banner visible
    std::atomic<bool> isFullscreenAdsShowing{false};

    // How long a rewarded video that closed without its reward waits for a late one.
    static constexpr double kRewardGraceSeconds = 0.5;
    // Failed loads are tried again this much later, without limit.
    static constexpr double kRetrySeconds = 3;
    // The native banner is asked for again this long after each result.
    static constexpr double kNativeBannerRefreshSeconds = 60;

    // Whether the mediation SDK reports itself initialised; the splash waits for it.
    static bool IsSdkInitialized();
    // Tests: the network back to a fresh start with the data folder's settings.
    static void ResetSdk();

    void OnEnable() override;
    void OnDisable() override;
    // First frame: the SDK starts, the launch clock, the retention events.
    void Start() override;
    void OnDestroy() override;

    void ShowInterstitialAds(Placement placement, BoolEventHandler callback);
    void LoadInterstitialVideo();
    void LoadInterstitialLight();
    engine::Routine coCheckCallback();

    void LoadRewardVideo();
    bool IsRewardVideoLoaded() const;
    void ShowRewardVideo(BoolEventHandler callback);

    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    void ResetBanner();
    void DestroyBanner();
    // Pixels of a 50-density-independent-pixel banner on this display; 0 when banners are off.
    int GetBannerHeight() const;

    void InitNative();
    void InitNativeBanner();
    bool HasNativeAd() const { return nativeAd != nullptr; }
    bool HasNativeBanner() const { return nativeBanner != nullptr; }
    engine::NativeAd* GetNativeAd() const { return nativeAd.get(); }
    engine::NativeAd* GetNativeBanner() const { return nativeBanner.get(); }
    engine::Routine coRefreshNativeBanner();

    // Handlers of the mediation SDK's events.
    void OnSdkInitializedEvent();
    void OnInterstitialLoadedEvent(const engine::AdEventArgs& e);
    void OnInterstitialLoadFailedEvent(const engine::AdEventArgs& e);
    void OnInterstitialAdFailedToDisplayEvent(const engine::AdEventArgs& e);
    void OnInterstitialHiddenEvent(const engine::AdEventArgs& e);
    void OnInterstitialClickedEvent(const engine::AdEventArgs& e);
    void OnBannerAdLoadedEvent(const engine::AdEventArgs& e);
    void OnBannerAdLoadFailedEvent(const engine::AdEventArgs& e);
    void OnBannerAdClickedEvent(const engine::AdEventArgs& e);
    void OnRewardedAdLoadedEvent(const engine::AdEventArgs& e);
    void OnRewardedAdLoadFailedEvent(const engine::AdEventArgs& e);
    void OnRewardedAdReceivedRewardEvent(const engine::AdEventArgs& e);
    void OnRewardedAdHiddenEvent(const engine::AdEventArgs& e);
    void OnRewardedAdClickedEvent(const engine::AdEventArgs& e);
    void OnRewardedAdFailedToDisplayEvent(const engine::AdEventArgs& e);
    void OnAdRevenuePaidEvent(const engine::AdEventArgs& e);

    // Handlers of the native-ad loaders' events (moved to the main thread first).
    void NativeAd_OnLoaded(std::shared_ptr<engine::NativeAd> ad);
    void NativeAd_OnLoadFailed(const std::string& error);
    void NativeBanner_OnLoaded(std::shared_ptr<engine::NativeAd> ad);
    void NativeBanner_OnLoadFailed(const std::string& error);

    // The retention check of the first frame, on a given UTC day (tests).
    static void CheckRetention(TimePoint now);
    // Ticks (100 ns since 0001-01-01) of the UTC calendar date of `utc`, at 00:00.
    static int64_t DayTicks(TimePoint utc);

private:
    void CheckStep();
    void DecideRewardedResult(bool rewarded);
    engine::Routine coRewardGrace(uint64_t show);

    std::vector<int> m_subscriptions;
    // The callback and placement of the request whose interstitial is up.
    BoolEventHandler m_shownCallback;
    Placement m_shownPlacement = Placement::None;
    // The rewarded show awaiting its result: 0 for none.
    uint64_t m_rewardShow = 0;
    uint64_t m_rewardShows = 0;
    bool m_quitting = false;
};

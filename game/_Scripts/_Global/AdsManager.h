// Ad requests of the screens and popups (interstitials at three placements, rewarded videos,
// the bottom banner); every callback takes one bool (true = shown and closed, or rewarded).
//
// The mediation network behind it is a local stand-in with no fill until the ads build fills
// it: it initialises at this manager's first frame, every load finds no ad, so interstitial and
// rewarded requests call back false and no banner ever shows.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

#include "Quillvane/QVSingleton.h"

using BoolEventHandler = std::function<void(bool)>;

class AdsManager : public QVSingleton<AdsManager> {
public:
    // The interstitial placements.
    enum class Placement { None = 0, Main = 1, Game = 2, Back = 3 };

    static inline BoolEventHandler OnNativeBannerLoaded;
    static inline BoolEventHandler OnNativeAdLoaded;
    BoolEventHandler interstitialCallback;  // of the last request that was not dropped
    BoolEventHandler onVideoRewarded;       // of the last rewarded request
    std::chrono::system_clock::time_point launchTime;
    std::chrono::system_clock::time_point lastAdsTime;
    Placement placement = Placement::None;
    int requestCount = 0;       // Game requests since the last closed Game interstitial
    int totalRequestCount = 0;  // Game requests since start-up
    std::mutex threadLock;
    bool interstitialShown = false;
    bool rewardVideoShown = false;
    bool rewardVideoClosed = false;
    bool isBannerLoaded = false;
    bool isBannerShow = false;  // the game wants the banner visible
    std::atomic<bool> isFullscreenAdsShowing{false};

    // Whether the mediation network reports itself initialised; the splash waits for it.
    static bool IsSdkInitialized();
    // Tests: back to a network that has not started.
    static void ResetSdk();

    // First frame: the network starts, the launch clock is read.
    void Start() override;
    void OnSdkInitializedEvent();

    void ShowInterstitialAds(Placement placement, BoolEventHandler callback);
    void LoadInterstitialVideo();
    void LoadInterstitialLight();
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
};

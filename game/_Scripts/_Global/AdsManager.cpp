// Ad requests over the no-fill network stand-in.
#include "_Scripts/_Global/AdsManager.h"

#include <cmath>

#include "_Scripts/_Global/ConfigManager.h"
#include "_Scripts/_Global/GameData.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
std::atomic<bool> g_sdkInitialized{false};

// Ready states of the stand-in's units: nothing ever fills.
bool InterstitialReady(AdsManager::Placement) { return false; }
bool RewardedReady() { return false; }
}  // namespace

bool AdsManager::IsSdkInitialized() { return g_sdkInitialized.load(); }

void AdsManager::ResetSdk() { g_sdkInitialized = false; }

void AdsManager::Start() {
    g_sdkInitialized = true;
    launchTime = std::chrono::system_clock::now();
    lastAdsTime = std::chrono::system_clock::now();
    OnSdkInitializedEvent();
}

void AdsManager::OnSdkInitializedEvent() {
    Log::Error("OnAdsSdkInitializedEvent");
    LoadInterstitialVideo();
    LoadInterstitialLight();
    LoadBanner();
    LoadRewardVideo();
}

void AdsManager::ShowInterstitialAds(Placement where, BoolEventHandler callback) {
    // A full-screen ad is up: the request is dropped, with no answer.
    if (isFullscreenAdsShowing) return;
    interstitialCallback = callback;
    placement = where;
    GameData::Instance()->protectedFocusAds = true;
    if (where == Placement::Game) {
        ++requestCount;
        ++totalRequestCount;
    }
    ConfigManager* config = ConfigManager::Instance();
    const bool refused = (where == Placement::Game && !config->ADS_GAME_INTERSTITIAL_ENABLED()) ||
                         (where == Placement::Main && !config->ADS_MAIN_INTERSTITIAL_ENABLED()) ||
                         (where == Placement::Back && !config->ADS_BACK_INTERSTITIAL_ENABLED());
    if (refused) {
        if (callback) callback(false);
        return;
    }
    if (!InterstitialReady(where)) {
        Log::Error("ShowInterstitialAds :: IsInterstitialReady == false");
        if (callback) callback(false);
        return;
    }
    // A ready unit would be shown here, under the busy overlay, by the ads build.
    if (callback) callback(false);
}

// The stand-in has nothing to load; the ads build asks its network here.
void AdsManager::LoadInterstitialVideo() {}
void AdsManager::LoadInterstitialLight() {}

void AdsManager::LoadRewardVideo() {}

bool AdsManager::IsRewardVideoLoaded() const { return RewardedReady(); }

void AdsManager::ShowRewardVideo(BoolEventHandler callback) {
    onVideoRewarded = callback;
    GameData::Instance()->protectedFocusAds = true;
    if (RewardedReady()) return;  // the ads build shows it and answers from the close
    Log::Error("Reward Video is not loaded.");
    LoadRewardVideo();
    if (callback) callback(false);
}

void AdsManager::LoadBanner() {
    if (!Application::internetReachable()) {
        Log::Error("Network Not reachable");
        return;
    }
    if (!ConfigManager::Instance()->ADS_BANNER_ENABLED()) {
        Log::Error("Remote config Banner Ads Free");
        return;
    }
    Log::Error("LoadBanner");
    // No fill: the banner never reports itself loaded.
}

void AdsManager::ShowBanner() {
    if (!ConfigManager::Instance()->ADS_BANNER_ENABLED()) return;
    Log::Error("ShowBanner");
    isBannerShow = true;
    if (!isBannerLoaded) Log::Error("Banner NOT Loaded");
}

void AdsManager::HideBanner() {
    Log::Error("HideBanner");
    isBannerShow = false;
}

void AdsManager::ResetBanner() {
    Log::Error("ResetBanner");
    DestroyBanner();
    LoadBanner();
}

void AdsManager::DestroyBanner() { isBannerLoaded = false; }

int AdsManager::GetBannerHeight() const {
    if (!ConfigManager::Instance()->ADS_BANNER_ENABLED()) return 0;
    // Density-independent pixels are 1/160 inch.
    const float dpi = Application::dpi() > 0 ? Application::dpi() : 160.0f;
    return static_cast<int>(std::lround(50.0f * dpi / 160.0f));
}

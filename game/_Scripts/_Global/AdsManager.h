// Ad requests of the screens and popups; every callback takes one bool (true = shown or rewarded).
#pragma once

#include <functional>

#include "Quillvane/QVSingleton.h"

using BoolEventHandler = std::function<void(bool)>;

class AdsManager : public QVSingleton<AdsManager> {
public:
    // The interstitial placements.
    enum class Placement { None = 0, Main = 1, Game = 2, Back = 3 };

    bool isBannerShow = false;

    void ShowInterstitialAds(Placement placement, BoolEventHandler callback);
    void ShowRewardVideo(BoolEventHandler callback);
    void ShowBanner();
    void HideBanner();
    int GetBannerHeight() const;
};

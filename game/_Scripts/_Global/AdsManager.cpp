// Ad requests.
#include "_Scripts/_Global/AdsManager.h"

// The ads build asks the mediation SDK and calls back with the result.
void AdsManager::ShowInterstitialAds(Placement /*placement*/, BoolEventHandler /*callback*/) {}

// The ads build asks the mediation SDK and calls back with the result.
void AdsManager::ShowRewardVideo(BoolEventHandler /*callback*/) {}

// The ads build shows the banner strip.
void AdsManager::ShowBanner() {}

// The ads build hides the banner strip.
void AdsManager::HideBanner() {}

// No banner is loaded until the ads build fills this in.
int AdsManager::GetBannerHeight() const { return 0; }

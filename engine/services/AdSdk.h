// What the game codes against for ads: the mediation SDK (interstitial, rewarded, banner) and the
// native-ad SDK. The simulated network is the implementation a run uses unless a test installs
// its own.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Texture;

enum class AdErrorCode {
    Unspecified,
    NoFill,
    NetworkError,
    NetworkTimeout,
    NoNetwork,
    FullscreenAdAlreadyShowing,
    FullscreenAdNotReady,
    DisplayFailed,
};
const char* ToString(AdErrorCode code);

struct AdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;     // "INTER", "REWARDED", "BANNER"
    std::string networkName;  // the network that filled the ad
    double revenue = 0;       // in US dollars
};

struct AdErrorInfo {
    AdErrorCode code = AdErrorCode::Unspecified;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// Every event the mediation SDK reports. Each is delivered either on the SDK's own thread or
// queued to the main thread, as the SDK marks it.
enum class AdEvent {
    SdkInitialized,
    InterstitialLoaded,
    InterstitialLoadFailed,
    InterstitialDisplayed,
    InterstitialDisplayFailed,
    InterstitialHidden,
    InterstitialClicked,
    InterstitialRevenuePaid,
    RewardedLoaded,
    RewardedLoadFailed,
    RewardedDisplayed,
    RewardedReceivedReward,
    RewardedHidden,
    RewardedClicked,
    RewardedDisplayFailed,
    RewardedRevenuePaid,
    BannerLoaded,
    BannerLoadFailed,
    BannerClicked,
    BannerRevenuePaid,
    Count,
};
const char* ToString(AdEvent event);

struct AdEventArgs {
    AdEvent event = AdEvent::SdkInitialized;
    std::string adUnitId;
    AdInfo adInfo;
    AdErrorInfo error;
    AdReward reward;
};
using AdEventHandler = std::function<void(const AdEventArgs&)>;

enum class BannerPosition { BottomCenter, TopCenter };

class AdMediation {
public:
    virtual ~AdMediation() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    // Returns an id for Unsubscribe. Once Unsubscribe has returned, that handler is not running
    // and never runs again.
    virtual int Subscribe(AdEvent event, AdEventHandler handler) = 0;
    virtual void Unsubscribe(int id) = 0;

    virtual bool IsInterstitialReady(const std::string& unit) = 0;
    virtual void LoadInterstitial(const std::string& unit) = 0;
    virtual void ShowInterstitial(const std::string& unit) = 0;

    virtual bool IsRewardedAdReady(const std::string& unit) = 0;
    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual void ShowRewardedAd(const std::string& unit) = 0;

    // Creating a banner starts its load; it stays hidden until shown.
    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;
    virtual void DestroyBanner(const std::string& unit) = 0;
};

// One native ad: parts the game lays out itself, and the objects it registers so that the SDK
// can count views and take clicks. Textures are absent (null) when the ad has none.
class NativeAd {
public:
    virtual ~NativeAd() = default;
    virtual std::vector<Texture*> GetImageTextures() const = 0;
    virtual Texture* GetIconTexture() const = 0;
    virtual Texture* GetAdChoicesLogoTexture() const = 0;
    virtual std::string GetHeadlineText() const = 0;
    virtual std::string GetBodyText() const = 0;
    virtual std::string GetCallToActionText() const = 0;
    virtual bool RegisterImageGameObjects(const std::vector<GameObject*>& objects) = 0;
    virtual bool RegisterIconImageGameObject(GameObject* object) = 0;
    virtual bool RegisterAdChoicesLogoGameObject(GameObject* object) = 0;
    virtual bool RegisterHeadlineTextGameObject(GameObject* object) = 0;
    virtual bool RegisterBodyTextGameObject(GameObject* object) = 0;
    virtual bool RegisterCallToActionGameObject(GameObject* object) = 0;
    virtual void Destroy() = 0;
};

struct AdRequest {
    std::map<std::string, std::string> extras;
};

// Built for one unit and one request; reports once, where the SDK delivers native events.
class NativeAdLoader {
public:
    virtual ~NativeAdLoader() = default;
    std::function<void(std::shared_ptr<NativeAd>)> onAdLoaded;
    std::function<void(const std::string& error)> onAdFailedToLoad;
    virtual void LoadAd(const AdRequest& request) = 0;
};

class NativeAdSdk {
public:
    virtual ~NativeAdSdk() = default;
    virtual void Initialize(std::function<void()> done) = 0;
    virtual std::shared_ptr<NativeAdLoader> CreateLoader(const std::string& unit) = 0;
};

class AdServices {
public:
    // The simulated network unless a test installed another; main thread.
    static AdMediation& Mediation();
    static NativeAdSdk& Native();
    // Null puts the simulated network back.
    static void Install(AdMediation* mediation, NativeAdSdk* native);
};

}  // namespace engine

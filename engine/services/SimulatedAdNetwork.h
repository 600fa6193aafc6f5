// The simulated ad network behind AdServices: it initialises, fills or fails loads after a
// latency, shows interstitials and rewarded videos as overlays in the window, grants rewards,
// reports clicks and revenue, shows a banner strip, and serves native ads made of our own sample
// art. Each event goes out on the network's own worker thread or queued to the main thread, as
// its delivery is set. Settings come from <data>/ad_network.json; tests script the rest.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/services/AdSdk.h"

namespace engine {

enum class AdDelivery { Worker, MainThread };
enum class AdFormat { Interstitial, Rewarded, Banner };
// When a rewarded video's reward event goes out.
enum class RewardTiming { AtVideoEnd, AfterClose, Never };
// Whether showing a full-screen ad takes the app's focus, and whether it comes back before or
// after the hidden event, as on a phone.
enum class FocusAroundShow { Untouched, GainedBeforeHidden, GainedAfterHidden };

struct AdNetworkSettings {
    double fill = 1.0;                  // chance that a load fills, 0 to 1
    double initSeconds = 0;             // < 0: the SDK never reports itself initialised
    double loadSeconds = 0.4;           // load latency
    double closeAfterSeconds = 3;       // an interstitial's close button appears after this
    double autoCloseSeconds = 6;        // an interstitial closes itself after this; < 0: never
    double videoSeconds = 5;            // a rewarded video's length
    double rewardDelaySeconds = 0;      // the reward event this long after the video's end
    double rewardedAutoCloseSeconds = 1.5;  // after the video's end; < 0: never
    bool offline = false;               // the network reads as not reachable
    FocusAroundShow focus = FocusAroundShow::Untouched;
    AdDelivery nativeDelivery = AdDelivery::Worker;  // the native loaders' events
    std::array<AdDelivery, static_cast<size_t>(AdEvent::Count)> delivery = DefaultDelivery();

    // The mix a real SDK would use: loads and revenue on its thread, what touches the screen
    // queued to the main thread.
    static std::array<AdDelivery, static_cast<size_t>(AdEvent::Count)> DefaultDelivery();
    // Ads fill, close quickly and rewards come.
    static AdNetworkSettings Demo() { return {}; }
    // No fill, no latency, nothing on the screen by itself (tests that do not look at ads).
    static AdNetworkSettings Quiet();
    // The demo values overridden by what the file sets; a missing or broken file leaves them
    // (a broken one is logged).
    static AdNetworkSettings Load(const std::filesystem::path& file);
    // <persistentDataPath>/ad_network.json
    static std::filesystem::path FilePath();
};

// The parts of one native ad; null textures are absent parts.
struct NativeAdParts {
    std::vector<Texture*> images;
    Texture* icon = nullptr;
    Texture* adChoices = nullptr;
    std::string headline, body, callToAction;
};

class SimulatedNativeAd;
class AdNetworkView;

class SimulatedAdNetwork final : public AdMediation, public NativeAdSdk {
public:
    static SimulatedAdNetwork& Instance();
    ~SimulatedAdNetwork() override;

    // Back to a fresh, uninitialised network with these settings; drops what is queued. The
    // frame loop's reset puts the settings of the data folder's file back.
    void Reset(const AdNetworkSettings& settings);
    // Reset with the settings file of the current data folder.
    void ResetFromFile();
    // The settings a reset without arguments uses when the data folder has no file (tests
    // install Quiet here).
    static void SetFallbackSettings(const AdNetworkSettings& settings);
    AdNetworkSettings settings() const;
    void SetDelivery(AdEvent event, AdDelivery delivery);
    void SetAllDelivery(AdDelivery delivery);

    // Waits until everything queued on the worker has been delivered and, on the main thread,
    // runs what is queued to it (the handlers' hand-overs too), until nothing is left.
    void Flush();

    // ---- AdMediation ----
    void SetSdkKey(const std::string& key) override;
    void SetHasUserConsent(bool consent) override;
    void InitializeSdk() override;
    bool IsInitialized() const override;
    int Subscribe(AdEvent event, AdEventHandler handler) override;
    void Unsubscribe(int id) override;
    bool IsInterstitialReady(const std::string& unit) override;
    void LoadInterstitial(const std::string& unit) override;
    void ShowInterstitial(const std::string& unit) override;
    bool IsRewardedAdReady(const std::string& unit) override;
    void LoadRewardedAd(const std::string& unit) override;
    void ShowRewardedAd(const std::string& unit) override;
    void CreateBanner(const std::string& unit, BannerPosition position) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;
    void DestroyBanner(const std::string& unit) override;

    // ---- NativeAdSdk ----
    void Initialize(std::function<void()> done) override;
    std::shared_ptr<NativeAdLoader> CreateLoader(const std::string& unit) override;

    // ---- Scripts (tests) ----
    // The next `times` loads of the format fail with the code.
    void ScriptLoadFailure(AdFormat format, AdErrorCode code, int times = 1);
    // The next show of the format fails to display.
    void ScriptDisplayFailure(AdFormat format);
    // The next full-screen ad has no close button and never closes by itself.
    void ScriptNeverClose();
    void SetRewardTiming(RewardTiming timing);
    void SetFocusAroundShow(FocusAroundShow focus);
    // The next `times` native loads fail; the parts of the native ads that follow.
    void ScriptNativeFailure(int times = 1);
    void ScriptNativeParts(std::optional<NativeAdParts> parts);
    // The sample parts (our own art), in turn.
    static NativeAdParts SampleParts(int index);

    // ---- What the player does on the overlays (also pressed by the overlay's buttons) ----
    void CloseFullscreenAd();
    // A rewarded video has played to its end.
    void FinishVideo();
    void ClickFullscreenAd();
    void ClickBanner();
    // A reward event for the rewarded unit, whatever is showing (a late or stray reward).
    void SendReward();

    // ---- What a test can look at ----
    std::optional<AdFormat> ShowingFormat() const;
    bool IsBannerCreated() const;
    bool IsBannerVisible() const;  // loaded and shown
    bool ClosesByItself() const;   // the showing ad has a close button or an auto-close
    int LoadCount(const std::string& unit) const;
    int NativeLoadCount() const;
    std::map<std::string, std::string> LastNativeExtras() const;
    // Events subscribed, in subscription order (current subscriptions only).
    std::vector<AdEvent> Subscriptions() const;
    std::string SdkKey() const;

private:
    SimulatedAdNetwork();
    struct Worker;
    struct Unit;
    struct Showing;
    friend class SimulatedNativeLoader;

    uint64_t Generation() const;
    void RefreshClockMode();
    // One draw against the settings' fill; with m_mutex held.
    bool Fills();
    void AdvanceGameClock();
    void PostMain(std::function<void()> work);
    void StartNativeLoad(std::shared_ptr<NativeAdLoader> loader, const AdRequest& request);
    void Deliver(AdEventArgs args);
    void Deliver(AdEventArgs args, AdDelivery how);
    void CallHandlers(const AdEventArgs& args);
    void RunLater(double seconds, std::function<void()> work);
    void StartLoad(AdFormat format, const std::string& unit);
    void ShowFullscreen(AdFormat format, const std::string& unit);
    void DeliverReward();
    AdInfo InfoFor(AdFormat format, const std::string& unit) const;
    AdNetworkView* View();
    void UpdateBannerView();

    mutable std::mutex m_mutex;  // guards everything below that the worker also reads
    AdNetworkSettings m_settings;
    uint64_t m_generation = 1;   // work queued before a reset is dropped
    bool m_initialized = false, m_initStarted = false;
    std::string m_sdkKey;
    bool m_consent = false;
    std::map<std::string, Unit> m_units;
    std::map<AdFormat, std::deque<AdErrorCode>> m_loadFailures;
    std::map<AdFormat, bool> m_displayFailure;
    bool m_neverClose = false;
    RewardTiming m_rewardTiming = RewardTiming::AtVideoEnd;
    std::unique_ptr<Showing> m_showing;
    std::string m_rewardedUnit;
    std::string m_bannerUnit;
    bool m_bannerCreated = false, m_bannerLoaded = false, m_bannerWanted = false;
    int m_nativeFailures = 0;
    int m_nativeLoads = 0;
    int m_sampleIndex = 0;
    std::optional<NativeAdParts> m_nativeParts;
    std::map<std::string, std::string> m_lastExtras;
    uint32_t m_random = 12345;

    // Subscriptions: guarded by m_handlerMutex; a call in flight on the worker is waited for by
    // Unsubscribe.
    mutable std::mutex m_handlerMutex;
    std::condition_variable m_handlerDone;
    std::vector<std::pair<int, std::pair<AdEvent, AdEventHandler>>> m_handlers;
    int m_nextHandler = 1;
    int m_callingHandler = 0;

    std::atomic<int> m_mainPending{0};
    // Whether delays follow the game's simulated clock, and its seconds since the last reset
    // (main thread).
    std::atomic<bool> m_onGameClock{false};
    double m_gameSeconds = 0;
    std::unique_ptr<Worker> m_worker;
    Ref<AdNetworkView> m_view;
};

}  // namespace engine

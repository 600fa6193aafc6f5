// Ad requests, frequency rules, the banner, native ads and the ad events.
#include "_Scripts/_Global/AdsManager.h"

#include <charconv>
#include <cmath>
#include <string>

#include "_Scripts/Static.h"
#include "_Scripts/_Global/ConfigManager.h"
#include "_Scripts/_Global/Define.h"
#include "_Scripts/_Global/GameData.h"
#include "_Scripts/_Global/Indicator.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/loop/MainThread.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/storage/Prefs.h"

using namespace engine;

// ---- BoolEventHandler ----

namespace {
// Shared by every BoolEventHandler, so an id handed out by one never equals an id handed out by
// another. Counting starts at 1 because 0 marks handlers passed to the constructor and is also
// what Add returns for an empty function.
int g_nextHandlerId = 1;
}  // namespace

// An empty function is not stored and yields 0, which keeps operator() free of calls to an empty
// std::function, as those would throw std::bad_function_call.
int BoolEventHandler::Add(Fn fn) {
    if (!fn) return 0;
    const int id = g_nextHandlerId++;
    m_handlers.emplace_back(id, std::move(fn));
    return id;
}

// Erases each entry with this id; an unknown id changes nothing. Handlers given to the constructor
// carry id 0, so Remove(0) takes them out.
void BoolEventHandler::Remove(int id) {
    std::erase_if(m_handlers, [id](const auto& h) { return h.first == id; });
}

void BoolEventHandler::operator()(bool value) const {
    // The loop runs over the list as it was at the start of the call: a handler removed by an
    // earlier one still gets this value, and one added meanwhile first hears the next.
    const auto handlers = m_handlers;
    for (const auto& h : handlers) h.second(value);
}

// ---- AdsManager ----

namespace {

// The mediation platform as analytics names it.
const char* const kAdPlatform = "Pipkin Mediation";

// 86,400 seconds at 10,000,000 ticks of 100 ns each.
constexpr int64_t kTicksPerDay = 864000000000;
// 0001-01-01 to 1970-01-01, and the last tick of 9999-12-31.
constexpr int64_t kUnixEpochTicks = 621355968000000000;
constexpr int64_t kMaxTicks = 3155378975999999999;

AdMediation& Mediation() { return AdServices::Mediation(); }

// Runs `work` on the main thread: at once when already there, else queued to it. Only the
// queueing happens on the calling thread.
void OnMainThread(std::function<void()> work) {
    // When the SDK delivers on the main thread, the handler runs inside the SDK call that raised
    // the event. State a handler reads must therefore be set before that call, as both show
    // methods do.
    if (MainThread::IsCurrent()) work();
    else MainThread::Post(std::move(work));
}

void Attribute(const char* event, const char* type) { Attribution::SendEvent(event, {{"af_adrev_ad_type", type}}); }

// Signed and fractional: 1.5 s apart gives 1.5, and a wall clock set back between the two points
// gives a negative number, which fails any positive time limit.
double SecondsBetween(AdsManager::TimePoint from, AdsManager::TimePoint to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

bool AdsManager::IsSdkInitialized() { return Mediation().IsInitialized(); }

void AdsManager::ResetSdk() { SimulatedAdNetwork::Instance().ResetFromFile(); }

// Subscribes to the SDK events and keeps each id for OnDisable. An event reaches its member
// function through OnMainThread, apart from the interstitial's close, which calls straight in.
void AdsManager::OnEnable() {
    AdMediation& sdk = Mediation();
    Ref<AdsManager> self(this);
    // Every handler but the interstitial's close runs on the main thread, whichever thread the
    // SDK delivers on; the Ref is only read there.
    auto main = [&](AdEvent event, void (AdsManager::*handler)(const AdEventArgs&)) {
        // The arguments are captured by value because queued work runs after the SDK's call has
        // returned, when the reference `e` may no longer be valid.
        m_subscriptions.push_back(sdk.Subscribe(event, [self, handler](const AdEventArgs& e) {
            OnMainThread([self, handler, e] {
                if (AdsManager* m = self.get()) (m->*handler)(e);
            });
        }));
    };
    // Wired by hand because its handler takes no arguments and so does not fit `main`.
    m_subscriptions.push_back(sdk.Subscribe(AdEvent::SdkInitialized, [self](const AdEventArgs&) {
        OnMainThread([self] {
            if (AdsManager* m = self.get()) m->OnSdkInitializedEvent();
        });
    }));
    main(AdEvent::InterstitialLoaded, &AdsManager::OnInterstitialLoadedEvent);
    main(AdEvent::InterstitialLoadFailed, &AdsManager::OnInterstitialLoadFailedEvent);
    main(AdEvent::InterstitialDisplayFailed, &AdsManager::OnInterstitialAdFailedToDisplayEvent);
    // The close only sets flags, on whatever thread it comes; the frame's end takes them. The
    // network waits for a running handler when it is removed, so `this` outlives the call.
    m_subscriptions.push_back(sdk.Subscribe(AdEvent::InterstitialHidden, [this](const AdEventArgs& e) {
        OnInterstitialHiddenEvent(e);
    }));
    main(AdEvent::InterstitialClicked, &AdsManager::OnInterstitialClickedEvent);
    main(AdEvent::BannerLoaded, &AdsManager::OnBannerAdLoadedEvent);
    main(AdEvent::BannerLoadFailed, &AdsManager::OnBannerAdLoadFailedEvent);
    main(AdEvent::BannerClicked, &AdsManager::OnBannerAdClickedEvent);
    main(AdEvent::RewardedLoaded, &AdsManager::OnRewardedAdLoadedEvent);
    main(AdEvent::RewardedLoadFailed, &AdsManager::OnRewardedAdLoadFailedEvent);
    main(AdEvent::RewardedReceivedReward, &AdsManager::OnRewardedAdReceivedRewardEvent);
    main(AdEvent::RewardedHidden, &AdsManager::OnRewardedAdHiddenEvent);
    main(AdEvent::RewardedClicked, &AdsManager::OnRewardedAdClickedEvent);
    main(AdEvent::RewardedDisplayFailed, &AdsManager::OnRewardedAdFailedToDisplayEvent);
    // The three revenue events share one handler, which reads the ad format from the event itself.
    main(AdEvent::InterstitialRevenuePaid, &AdsManager::OnAdRevenuePaidEvent);
    main(AdEvent::RewardedRevenuePaid, &AdsManager::OnAdRevenuePaidEvent);
    main(AdEvent::BannerRevenuePaid, &AdsManager::OnAdRevenuePaidEvent);
}

void AdsManager::OnDisable() {
    AdMediation& sdk = Mediation();
    for (int id : m_subscriptions) sdk.Unsubscribe(id);
    // Cleared so that a later OnEnable starts with an empty list and OnDisable does not
    // unsubscribe old ids twice.
    m_subscriptions.clear();
}

// From here on InitNative and InitNativeBanner return at once, which also ends the native banner's
// refresh cycle.
void AdsManager::OnDestroy() { m_quitting = true; }

void AdsManager::Start() {
    AdMediation& sdk = Mediation();
    // The key goes in before InitializeSdk. The first loads are not made here but in
    // OnSdkInitializedEvent, once the SDK reports that it is ready.
    sdk.SetSdkKey(Define::MediationSdkKey());
    sdk.SetHasUserConsent(true);
    sdk.InitializeSdk();
    launchTime = Static::UtcNow();
    // No ad has closed yet, so the minimum gap between Game interstitials is first measured from
    // start-up.
    lastAdsTime = Static::UtcNow();
    StartCoroutine("coCheckCallback", coCheckCallback());
    AdvertisingId::RequestAdvertisingIdentifierAsync([](const std::string& id) { Log::Error("Advertising ID : " + id); });
    CheckRetention(launchTime);
}

int64_t AdsManager::DayTicks(TimePoint utc) {
    // floor rounds towards earlier days, so times before 1970 also land on their own date.
    // Example: 1970-01-02 15:00 is day 1, giving 621355968000000000 + 864000000000 =
    // 621356832000000000.
    const auto days = std::chrono::floor<std::chrono::days>(utc).time_since_epoch().count();
    return kUnixEpochTicks + static_cast<int64_t>(days) * kTicksPerDay;
}

// The first run stores its date and logs nothing. Later runs compare dates, not elapsed hours: an
// install at 23:59 followed by a start at 00:01 counts as day 1. Each retention event is logged at
// most once per stored preferences.
void AdsManager::CheckRetention(TimePoint now) {
    const int64_t today = DayTicks(now);
    if (!PlayerPrefs::HasKey("FirstInstall")) {
        PlayerPrefs::SetString("FirstInstall", std::to_string(today));
        return;
    }
    const std::string text = PlayerPrefs::GetString("FirstInstall");
    int64_t install = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is stepped over by
    // hand.
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, install);
    // The whole text must be one number that fits 64 bits. Empty text, trailing characters or
    // overflow end the check without an event, and the stored value stays as it is.
    if (ec != std::errc() || end != last || first == last) return;
    if (install < 0 || install > kMaxTicks) return;
    // Both values normally lie on midnight, so the division is exact. Days 1, 2, 3 and 7 pick a
    // key; day 0, days 4 to 6, later days and a negative difference from a clock set back give
    // nullptr.
    const int64_t days = (today - install) / kTicksPerDay;
    const char* key = days == 1   ? "StrictRetentionDay1"
                      : days == 2 ? "StrictRetentionDay2"
                      : days == 3 ? "StrictRetentionDay3"
                      : days == 7 ? "StrictRetentionDay7"
                                  : nullptr;
    if (!key || PlayerPrefs::HasKey(key)) return;
    Analytics::LogEvent(key);
    // The event's own name doubles as its "already sent" mark, so further starts on the same day
    // stop at the HasKey test above.
    PlayerPrefs::SetInt(key, 1);
}

// Starts the first load of each ad kind. Interstitials and rewarded videos then keep themselves
// supplied through their failure and close handlers, and the native banner through its timer.
void AdsManager::OnSdkInitializedEvent() {
    Log::Error("OnAdsSdkInitializedEvent");
    AdServices::Native().Initialize([] {});
    LoadInterstitialVideo();
    LoadInterstitialLight();
    LoadBanner();
    InitNative();
    InitNativeBanner();
    LoadRewardVideo();
}

// ---- Interstitials ----

void AdsManager::ShowInterstitialAds(Placement where, BoolEventHandler callback) {
    // A full-screen ad is up: the request is dropped, with no answer and nothing changed.
    if (isFullscreenAdsShowing) return;
    interstitialCallback = callback;
    // Later requests are dropped while a full-screen ad is up, so this still names the showing
    // ad's placement when a click arrives during it.
    placement = where;
    GameData::Instance()->protectedFocusAds = true;
    if (where == Placement::Game) {
        // Counted before any check, so refused requests count too. With a limit of 3, the third
        // Game request passes the count test, and so do the fourth and fifth until a Game
        // interstitial has closed and reset the count.
        ++requestCount;
        ++totalRequestCount;
    }
    // The remote values are read at every request.
    const ConfigManager* config = ConfigManager::Instance();
    bool countOk = requestCount >= config->ADS_PLAY_COUNT_LIMIT();
    const TimePoint now = Static::UtcNow();
    const double sinceLaunch = SecondsBetween(launchTime, now);
    const double sinceLast = SecondsBetween(lastAdsTime, now);
    bool timeOk = sinceLast >= config->ADS_TIME_LIMIT();
    const bool refused = (where == Placement::Game && !config->ADS_GAME_INTERSTITIAL_ENABLED()) ||
                         (where == Placement::Main && !config->ADS_MAIN_INTERSTITIAL_ENABLED()) ||
                         (where == Placement::Back && !config->ADS_BACK_INTERSTITIAL_ENABLED());
    // Game uses the video unit and the other placements the light one; readiness is checked for
    // the unit that would be shown.
    const std::string& unit = where == Placement::Game ? Define::MediationIntVideoKey() : Define::MediationIntLightKey();
    // The first Game request since start-up is excused from the gap since the last ad and, if the
    // remote switch is on, from the count. The launch-time limit still applies. The exemption is
    // used up even when no ad is shown.
    if (where == Placement::Game && totalRequestCount == 1) {
        countOk = countOk || config->ADS_FORCE_FIRST_STAGE_ENABLED();
        timeOk = true;
    }
    if (refused) {
        if (callback) callback(false);
        return;
    }
    if (!Mediation().IsInterstitialReady(unit)) {
        Log::Error("ShowInterstitialAds :: IsInterstitialReady == false");
        if (callback) callback(false);
        return;
    }
    // Main and Back need only their remote switch and a ready ad. Game must also pass the count,
    // the gap and the time since launch. Placement::None gets no ad and is answered false.
    const bool show = where == Placement::Main || where == Placement::Back ||
                      (where == Placement::Game && countOk && timeOk && sinceLaunch >= config->ADS_LAUNCH_TIME_LIMIT());
    if (!show) {
        if (callback) callback(false);
        return;
    }
    Attribute("af_ad_view", "Interstitial");
    Indicator* busy = Indicator::Instance();
    busy->Show(true);
    // Set before the show call, together with the shown callback and placement, because a failure
    // or close may be reported from inside that call and needs them in place.
    isFullscreenAdsShowing = true;
    // The close answers the request that showed the ad, whatever is asked meanwhile.
    m_shownCallback = callback;
    m_shownPlacement = where;
    Mediation().ShowInterstitial(unit);
    busy->Hide();
}

void AdsManager::LoadInterstitialVideo() {
    const std::string& unit = Define::MediationIntVideoKey();
    // A ready ad is kept rather than requested again, so callers may ask at any time.
    if (!Mediation().IsInterstitialReady(unit)) Mediation().LoadInterstitial(unit);
}

void AdsManager::LoadInterstitialLight() {
    const std::string& unit = Define::MediationIntLightKey();
    if (!Mediation().IsInterstitialReady(unit)) Mediation().LoadInterstitial(unit);
}

// Runs from Start without an end of its own, giving CheckStep one chance per frame to pick up a
// close reported on another thread.
Routine AdsManager::coCheckCallback() {
    for (;;) {
        CheckStep();
        co_await WaitForEndOfFrame{};
    }
}

// Main-thread half of the interstitial's close. Taking the flag and clearing it in one locked step
// means each reported close is handled once.
void AdsManager::CheckStep() {
    {
        // Only the flag is taken under the lock: nothing calls out while it is held.
        std::lock_guard lock(threadLock);
        if (!interstitialShown) return;
        interstitialShown = false;
    }
    const Placement shownAt = m_shownPlacement;
    BoolEventHandler callback = std::move(m_shownCallback);
    // Emptied before the callback runs, so a callback that requests another interstitial can store
    // its own answer here without it being wiped afterwards.
    m_shownCallback = {};
    // Only a closed Game ad restarts the count; Main and Back ads leave it, though they do restart
    // the gap through lastAdsTime.
    if (shownAt == Placement::Game) requestCount = 0;
    lastAdsTime = Static::UtcNow();
    LoadInterstitialVideo();
    LoadInterstitialLight();
    if (callback) callback(true);
    GameData::Instance()->protectedFocusAds = false;
}

// May run on an SDK thread, so it touches just the atomic flag and the lock-guarded one. The
// callback, reloads and counters are left to CheckStep.
void AdsManager::OnInterstitialHiddenEvent(const AdEventArgs&) {
    Log::Error("OnInterstitialHiddenEvent");
    isFullscreenAdsShowing = false;
    std::lock_guard lock(threadLock);
    interstitialShown = true;
}

void AdsManager::OnInterstitialAdFailedToDisplayEvent(const AdEventArgs& e) {
    Log::Error("OnInterstitialAdFailedToDisplayEvent");
    // A show refused because another full-screen ad is up leaves that ad's state alone.
    if (e.error.code == AdErrorCode::FullscreenAdAlreadyShowing) return;
    // The ad never appeared: the caller hears false and the unit is loaded again, while
    // requestCount and lastAdsTime stay, so the next Game request is no further from its limits.
    isFullscreenAdsShowing = false;
    BoolEventHandler callback = std::move(m_shownCallback);
    m_shownCallback = {};
    if (callback) callback(false);
    if (e.adUnitId == Define::MediationIntVideoKey()) LoadInterstitialVideo();
    else if (e.adUnitId == Define::MediationIntLightKey()) LoadInterstitialLight();
}

// Schedules another load of the unit that failed. A load that fails again comes back here, so
// attempts repeat about every 3 seconds until one succeeds.
void AdsManager::OnInterstitialLoadFailedEvent(const AdEventArgs& e) {
    Log::Error(std::string("OnInterstitialLoadFailedEvent ") + ToString(e.error.code));
    Ref<AdsManager> self(this);
    if (e.adUnitId == Define::MediationIntVideoKey())
        Invoke("LoadInterstitialVideo", kRetrySeconds, [self] {
            // The manager may be gone when the timer fires, so the Ref is checked then rather than
            // `this` being captured.
            if (AdsManager* m = self.get()) m->LoadInterstitialVideo();
        });
    else if (e.adUnitId == Define::MediationIntLightKey())
        Invoke("LoadInterstitialLight", kRetrySeconds, [self] {
            if (AdsManager* m = self.get()) m->LoadInterstitialLight();
        });
}

void AdsManager::OnInterstitialLoadedEvent(const AdEventArgs&) { Log::Error("OnInterstitialLoadedEvent"); }

void AdsManager::OnInterstitialClickedEvent(const AdEventArgs&) {
    Log::Error("OnInterstitialClickedEvent");
    Attribute("af_ad_click", "Interstitial");
    switch (placement) {
        case Placement::Main: Attribute("af_ad_click(interstitial start)", "Interstitial"); break;
        case Placement::Game: Attribute("af_ad_click(interstitial)", "Interstitial"); break;
        case Placement::Back: Attribute("af_ad_click(interstitial back)", "Interstitial"); break;
        case Placement::None: break;
    }
}

// ---- Rewarded videos ----

void AdsManager::LoadRewardVideo() {
    // Offline, nothing is requested and no timer is set here; a later ShowRewardVideo that finds
    // no video asks again.
    if (Application::internetReachable()) Mediation().LoadRewardedAd(Define::MediationRewardKey());
}

bool AdsManager::IsRewardVideoLoaded() const { return Mediation().IsRewardedAdReady(Define::MediationRewardKey()); }

void AdsManager::ShowRewardVideo(BoolEventHandler callback) {
    // While a full-screen ad is up a second show would fail and answer the first one's caller.
    if (isFullscreenAdsShowing) {
        Log::Error("Reward Video is not loaded.");
        if (callback) callback(false);
        return;
    }
    // A video still waiting for a late reward ends unpaid before the next one starts.
    if (m_rewardShow != 0) DecideRewardedResult(false);
    // Replaced only after a still waiting show has been decided, since DecideRewardedResult
    // answers through this field.
    onVideoRewarded = callback;
    GameData::Instance()->protectedFocusAds = true;
    if (IsRewardVideoLoaded()) {
        // Each show starts clean, so a reward left from an earlier video pays nothing here.
        rewardVideoShown = false;
        rewardVideoClosed = false;
        // Ids count up from 1, leaving 0 free to mean that no show is waiting. The id lets a grace
        // timer tell its own show from a later one.
        m_rewardShow = ++m_rewardShows;
        isFullscreenAdsShowing = true;
        Mediation().ShowRewardedAd(Define::MediationRewardKey());
        return;
    }
    Log::Error("Reward Video is not loaded.");
    LoadRewardVideo();
    if (callback) callback(false);
}

// Reward and close can arrive in either order. A reward that comes first is only noted, and the
// close pays it; one that comes after the close pays at once, unless the grace time has already
// settled the show as unpaid.
void AdsManager::OnRewardedAdReceivedRewardEvent(const AdEventArgs&) {
    Log::Error("OnRewardedAdReceivedRewardEvent");
    if (m_rewardShow == 0) {
        Log::Error("OnRewardedAdReceivedRewardEvent :: no rewarded video is waiting; dropped");
        return;
    }
    rewardVideoShown = true;
    // Closed already and waiting for it: the video pays now.
    if (rewardVideoClosed) DecideRewardedResult(true);
}

void AdsManager::OnRewardedAdHiddenEvent(const AdEventArgs&) {
    Log::Error("OnRewardedAdHiddenEvent");
    isFullscreenAdsShowing = false;
    rewardVideoClosed = true;
    GameData::Instance()->protectedFocusAds = false;
    // Nothing is waiting, so the show already has its answer and must not be answered twice.
    if (m_rewardShow == 0) return;
    if (rewardVideoShown) {
        DecideRewardedResult(true);
        return;
    }
    // The reward may still be on its way from another thread.
    StartCoroutine("coRewardGrace", coRewardGrace(m_rewardShow));
}

// Ends the wait for a late reward. Example: show 4 closes unpaid; a reward after 0.3 s decides it
// and sets m_rewardShow to 0, so at 0.5 s 0 differs from 4 and nothing happens. If show 5 has
// begun by then, it is left alone as well.
Routine AdsManager::coRewardGrace(uint64_t show) {
    const uint64_t waiting = show;
    co_await WaitForSecondsRealtime{kRewardGraceSeconds};
    if (m_rewardShow == waiting) DecideRewardedResult(false);
}

// Single exit for a video that was shown: clears the show's state, reports a paid one, answers the
// caller and requests the next video.
void AdsManager::DecideRewardedResult(bool rewarded) {
    // Cleared before the callback, so a callback that starts another video finds no show waiting
    // and its new state is not overwritten here.
    m_rewardShow = 0;
    rewardVideoShown = false;
    rewardVideoClosed = false;
    if (rewarded) {
        Attribute("af_ad_view", "Reward");
        Analytics::LogEvent("RVComplete");
        Attribute("af_rv_complete", "Reward");
    }
    // Called through a copy because the callback may itself call ShowRewardVideo, which assigns
    // onVideoRewarded.
    const BoolEventHandler callback = onVideoRewarded;
    if (callback) callback(rewarded);
    LoadRewardVideo();
}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const AdEventArgs& e) {
    Log::Error("OnRewardedAdFailedToDisplayEvent");
    if (e.error.code == AdErrorCode::FullscreenAdAlreadyShowing) return;
    isFullscreenAdsShowing = false;
    // With no show waiting there is nobody to answer, and only the reload below remains.
    if (m_rewardShow != 0) {
        m_rewardShow = 0;
        rewardVideoShown = false;
        rewardVideoClosed = false;
        const BoolEventHandler callback = onVideoRewarded;
        if (callback) callback(false);
    }
    LoadRewardVideo();
}

void AdsManager::OnRewardedAdLoadFailedEvent(const AdEventArgs& e) {
    Log::Error(std::string("OnRewardedAdLoadFailedEvent :: ") + ToString(e.error.code));
    Ref<AdsManager> self(this);
    Invoke("LoadRewardVideo", kRetrySeconds, [self] {
        if (AdsManager* m = self.get()) m->LoadRewardVideo();
    });
}

void AdsManager::OnRewardedAdLoadedEvent(const AdEventArgs&) { Log::Error("OnRewardedAdLoadedEvent"); }

void AdsManager::OnRewardedAdClickedEvent(const AdEventArgs&) {
    Log::Error("OnRewardedAdClickedEvent");
    Attribute("af_ad_click", "Reward");
    Attribute("af_ad_click(reward)", "Reward");
}

// ---- Banner ----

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
    Mediation().CreateBanner(Define::MediationBannerKey(), BannerPosition::BottomCenter);
}

void AdsManager::ShowBanner() {
    if (!ConfigManager::Instance()->ADS_BANNER_ENABLED()) return;
    Log::Error("ShowBanner");
    // The wish is recorded even when no banner has loaded; the load event then shows it.
    isBannerShow = true;
    if (isBannerLoaded) Mediation().ShowBanner(Define::MediationBannerKey());
    else Log::Error("Banner NOT Loaded");
}

void AdsManager::HideBanner() {
    Log::Error("HideBanner");
    // Clearing the wish keeps a banner that loads later hidden too.
    isBannerShow = false;
    Mediation().HideBanner(Define::MediationBannerKey());
}

// isBannerShow survives the reset, so a banner that was wanted appears again when the new one
// loads. Offline or with banners switched off, the old one is destroyed and none is created.
void AdsManager::ResetBanner() {
    Log::Error("ResetBanner");
    DestroyBanner();
    LoadBanner();
}

void AdsManager::DestroyBanner() {
    Mediation().DestroyBanner(Define::MediationBannerKey());
    isBannerLoaded = false;
}

int AdsManager::GetBannerHeight() const {
    if (!ConfigManager::Instance()->ADS_BANNER_ENABLED()) return 0;
    // Density-independent pixels are 1/160 inch; a display without a reading counts as 160 dpi.
    const float dpi = Application::dpi() > 0 ? Application::dpi() : 160.0f;
    // Rounded to the nearest pixel: 420 dpi gives 50 * 420 / 160 = 131.25, so 131; a reading of 0
    // counts as 160 dpi and gives 50.
    return static_cast<int>(std::lround(50.0f * dpi / 160.0f));
}

void AdsManager::OnBannerAdLoadedEvent(const AdEventArgs&) {
    Log::Error("OnBannerAdLoadedEvent");
    isBannerLoaded = true;
    if (isBannerShow) {
        Mediation().ShowBanner(Define::MediationBannerKey());
    } else {
        Mediation().HideBanner(Define::MediationBannerKey());
        Log::Error("Banner Loaded => Hide");
    }
}

void AdsManager::OnBannerAdLoadFailedEvent(const AdEventArgs& e) {
    // Cleared first, so the ShowBanner call below keeps the wish and logs but does not ask the SDK
    // to show anything.
    isBannerLoaded = false;
    if (isBannerShow) ShowBanner();
    else HideBanner();
    Log::Error(std::string("OnBannerAdLoadFailedEvent :: ") + ToString(e.error.code));
}

void AdsManager::OnBannerAdClickedEvent(const AdEventArgs&) {
    Log::Error("OnBannerAdClickedEvent");
    Attribute("af_ad_click", "Banner");
    Attribute("af_ad_click(banner)", "Banner");
}

void AdsManager::OnAdRevenuePaidEvent(const AdEventArgs& e) {
    // The revenue is passed on as the network reports it, with no conversion, under a fixed
    // currency code.
    Analytics::LogEvent("ad_impression", {{"ad_platform", std::string(kAdPlatform)},
                                          {"ad_source", e.adInfo.networkName},
                                          {"ad_unit_name", e.adInfo.adUnitIdentifier},
                                          {"ad_format", e.adInfo.adFormat},
                                          {"value", e.adInfo.revenue},
                                          {"currency", std::string("USD")}});
}

// ---- Native ads ----

void AdsManager::InitNative() {
    // One native request at a time: the flag is set once the load has been started and cleared by
    // either result. Nothing is requested without GameData or after OnDestroy.
    if (QVSingleton<GameData>::IsNull() || isNativeInRequest || m_quitting) return;
    AdRequest request;
    request.extras["npa"] = "0";
    auto loader = AdServices::Native().CreateLoader(Define::AdNetworkNativeKey());
    Ref<AdsManager> self(this);
    loader->onAdFailedToLoad = [self](const std::string& error) {
        OnMainThread([self, error] {
            if (AdsManager* m = self.get()) m->NativeAd_OnLoadFailed(error);
        });
    };
    loader->onAdLoaded = [self](std::shared_ptr<NativeAd> ad) {
        // The captured shared pointer keeps the ad alive until the main thread takes it over.
        OnMainThread([self, ad] {
            if (AdsManager* m = self.get()) m->NativeAd_OnLoaded(ad);
        });
    };
    loader->LoadAd(request);
    isNativeInRequest = true;
}

void AdsManager::InitNativeBanner() {
    // Has its own flag, so a native ad and a native banner can be on request at the same time.
    if (QVSingleton<GameData>::IsNull() || isNativeBannerInRequest || m_quitting) return;
    AdRequest request;
    request.extras["npa"] = "0";
    auto loader = AdServices::Native().CreateLoader(Define::AdNetworkNativeBannerKey());
    Ref<AdsManager> self(this);
    loader->onAdFailedToLoad = [self](const std::string& error) {
        OnMainThread([self, error] {
            if (AdsManager* m = self.get()) m->NativeBanner_OnLoadFailed(error);
        });
    };
    loader->onAdLoaded = [self](std::shared_ptr<NativeAd> ad) {
        OnMainThread([self, ad] {
            if (AdsManager* m = self.get()) m->NativeBanner_OnLoaded(ad);
        });
    };
    loader->LoadAd(request);
    isNativeBannerInRequest = true;
}

void AdsManager::NativeAd_OnLoaded(std::shared_ptr<NativeAd> ad) {
    isNativeInRequest = false;
    // The old ad is destroyed before it is replaced, so pointers obtained earlier from GetNativeAd
    // must not be used past this point. Listeners are told afterwards and already see the new ad.
    if (nativeAd) nativeAd->Destroy();
    nativeAd = std::move(ad);
    if (OnNativeAdLoaded) OnNativeAdLoaded(true);
}

// A failure leaves an earlier ad in nativeAd, so HasNativeAd can stay true after listeners hear
// false. No new request is scheduled here.
void AdsManager::NativeAd_OnLoadFailed(const std::string& error) {
    isNativeInRequest = false;
    if (OnNativeAdLoaded) OnNativeAdLoaded(false);
    Log::Error("NativeAd_OnLoadFailed " + error);
}

void AdsManager::NativeBanner_OnLoaded(std::shared_ptr<NativeAd> ad) {
    Log::Error("NativeBanner_OnLoaded");
    isNativeBannerInRequest = false;
    if (nativeBanner) nativeBanner->Destroy();
    nativeBanner = std::move(ad);
    if (OnNativeBannerLoaded) OnNativeBannerLoaded(true);
    // Success and failure both start the refresh wait, so the cycle of request, result and
    // 60-second wait goes on whatever the network answers.
    StartCoroutine("coRefreshNativeBanner", coRefreshNativeBanner());
}

void AdsManager::NativeBanner_OnLoadFailed(const std::string& error) {
    isNativeBannerInRequest = false;
    if (OnNativeBannerLoaded) OnNativeBannerLoaded(false);
    StartCoroutine("coRefreshNativeBanner", coRefreshNativeBanner());
    Log::Error("NativeBanner_OnLoadFailed " + error);
}

Routine AdsManager::coRefreshNativeBanner() {
    co_await WaitForSeconds{kNativeBannerRefreshSeconds};
    // If the guard in InitNativeBanner refuses, this call brings no result and starts no further
    // wait.
    InitNativeBanner();
}

// The simulated ad network.
#include "engine/services/SimulatedAdNetwork.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/loop/MainThread.h"
#include "engine/loop/Player.h"
#include "engine/loop/Time.h"
#include "engine/render/Sprites.h"
#include "engine/services/AdNetworkView.h"
#include "engine/services/SimulatedNativeAd.h"

namespace engine {

// Plays an ad mediation SDK and a native ad SDK inside the game: loads, shows, clicks and rewards
// change state under m_mutex and are reported as events. Latency goes through RunLater to one
// worker thread; Deliver sends an event to its handlers on that worker or, through PostMain, on
// the main thread. Queued work carries the generation it was made in, so Reset can turn leftovers
// into no-ops. On a simulated clock a frame hook moves the worker's time and waits for it. A
// fullscreen unit must finish loading before it can be shown, and a show uses that load up.
const char* ToString(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Unspecified: return "Unspecified";
        case AdErrorCode::NoFill: return "NoFill";
        case AdErrorCode::NetworkError: return "NetworkError";
        case AdErrorCode::NetworkTimeout: return "NetworkTimeout";
        case AdErrorCode::NoNetwork: return "NoNetwork";
        case AdErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
        case AdErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
        case AdErrorCode::DisplayFailed: return "DisplayFailed";
    }
    return "Unspecified";
}

const char* ToString(AdEvent event) {
    // Indexed by the enum's value, so the order must match AdEvent; the assertion below checks the
    // number of names, not their order. AdNetworkSettings::Load also uses them as keys under
    // "delivery", so renaming one changes what a settings file can set.
    static const char* const names[] = {
        "SdkInitialized",         "InterstitialLoaded",    "InterstitialLoadFailed", "InterstitialDisplayed",
        "InterstitialDisplayFailed", "InterstitialHidden", "InterstitialClicked",    "InterstitialRevenuePaid",
        "RewardedLoaded",         "RewardedLoadFailed",    "RewardedDisplayed",      "RewardedReceivedReward",
        "RewardedHidden",         "RewardedClicked",       "RewardedDisplayFailed",  "RewardedRevenuePaid",
        "BannerLoaded",           "BannerLoadFailed",      "BannerClicked",          "BannerRevenuePaid"};
    static_assert(std::size(names) == static_cast<size_t>(AdEvent::Count));
    const auto i = static_cast<size_t>(event);
    return i < std::size(names) ? names[i] : "Unknown";
}

// ---- AdServices ----

namespace {
// Not owned: whoever installs an object keeps it alive until another Install replaces it. Null
// selects the simulated network.
AdMediation* g_mediation = nullptr;
NativeAdSdk* g_native = nullptr;
}  // namespace

AdMediation& AdServices::Mediation() { return g_mediation ? *g_mediation : SimulatedAdNetwork::Instance(); }
NativeAdSdk& AdServices::Native() { return g_native ? *g_native : SimulatedAdNetwork::Instance(); }
void AdServices::Install(AdMediation* mediation, NativeAdSdk* native) {
    g_mediation = mediation;
    g_native = native;
}

// ---- Settings ----

std::array<AdDelivery, static_cast<size_t>(AdEvent::Count)> AdNetworkSettings::DefaultDelivery() {
    // Related events can take different routes: BannerLoaded is queued for the main thread while
    // BannerRevenuePaid, sent right after it, runs on the worker and may be seen first.
    std::array<AdDelivery, static_cast<size_t>(AdEvent::Count)> d{};
    d.fill(AdDelivery::Worker);
    for (AdEvent e : {AdEvent::SdkInitialized, AdEvent::InterstitialHidden, AdEvent::InterstitialDisplayFailed,
                      AdEvent::RewardedHidden, AdEvent::RewardedDisplayFailed, AdEvent::BannerLoaded,
                      AdEvent::InterstitialClicked})
        d[static_cast<size_t>(e)] = AdDelivery::MainThread;
    return d;
}

AdNetworkSettings AdNetworkSettings::Quiet() {
    AdNetworkSettings s;
    s.fill = 0;
    s.initSeconds = 0;
    s.loadSeconds = 0;
    s.autoCloseSeconds = -1;
    s.rewardedAutoCloseSeconds = -1;
    return s;
}

std::filesystem::path AdNetworkSettings::FilePath() {
    return std::filesystem::path(Application::persistentDataPath()) / "ad_network.json";
}

AdNetworkSettings AdNetworkSettings::Load(const std::filesystem::path& file) {
    AdNetworkSettings s = Demo();
    std::ifstream in(file);
    if (!in) return s;
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
        Log::Warning("Ad network: " + file.string() + " is not a JSON object; the demo settings apply");
        return s;
    }
    // Keeps the demo value when the key is absent or not a number, else clamps into [lo, hi]: fill
    // 1.5 becomes 1 and loadSeconds -5 becomes 0. The type is tested before get, which throws on
    // text.
    auto number = [&](const char* key, double& out, double lo, double hi) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            Log::Warning(std::string("Ad network: ") + key + " is not a number");
            return;
        }
        out = std::clamp(it->get<double>(), lo, hi);
    };
    number("fill", s.fill, 0, 1);
    number("initSeconds", s.initSeconds, -1, 3600);
    number("loadSeconds", s.loadSeconds, 0, 3600);
    number("closeAfterSeconds", s.closeAfterSeconds, 0, 3600);
    number("autoCloseSeconds", s.autoCloseSeconds, -1, 3600);
    number("videoSeconds", s.videoSeconds, 0, 3600);
    number("rewardDelaySeconds", s.rewardDelaySeconds, 0, 3600);
    number("rewardedAutoCloseSeconds", s.rewardedAutoCloseSeconds, -1, 3600);
    if (auto it = j.find("offline"); it != j.end() && it->is_boolean()) s.offline = it->get<bool>();
    if (auto it = j.find("focus"); it != j.end() && it->is_string()) {
        const std::string f = it->get<std::string>();
        if (f == "gainedBeforeHidden") s.focus = FocusAroundShow::GainedBeforeHidden;
        else if (f == "gainedAfterHidden") s.focus = FocusAroundShow::GainedAfterHidden;
        else s.focus = FocusAroundShow::Untouched;
    }
    if (auto it = j.find("delivery"); it != j.end() && it->is_object()) {
        for (size_t i = 0; i < s.delivery.size(); ++i) {
            auto d = it->find(ToString(static_cast<AdEvent>(i)));
            if (d == it->end() || !d->is_string()) continue;
            // Any text but "main", a misspelling included, selects the worker; a missing or
            // non-text entry keeps the default.
            s.delivery[i] = d->get<std::string>() == "main" ? AdDelivery::MainThread : AdDelivery::Worker;
        }
        if (auto d = it->find("Native"); d != it->end() && d->is_string())
            s.nativeDelivery = d->get<std::string>() == "main" ? AdDelivery::MainThread : AdDelivery::Worker;
    }
    return s;
}

// ---- The worker thread ----

// Delays run on the game's clock while the game runs on a simulated one (tests, headless runs):
// a game-clock item waits until a frame has moved the game's time past its due time and has
// released it, and that frame waits for the worker to finish what it released, so every run of
// the same frames sees the same ads on the same frames. On the real clock items wait real time.
struct SimulatedAdNetwork::Worker {
    using Clock = std::chrono::steady_clock;
    // One delayed call. onGameClock decides which of the two due fields counts, and seq keeps post
    // order among items due at the same time.
    struct Item {
        bool onGameClock = false;
        bool released = false;      // a game-clock item the frames have let go
        Clock::time_point due{};    // real-clock items
        double gameDue = 0;         // game-clock items, in game seconds
        uint64_t seq = 0;
        std::function<void()> work;
    };
    std::mutex mutex;
    // wake rouses the worker when items, game time or stop change; idle rouses WaitIdle once the
    // worker finds nothing it can run.
    std::condition_variable wake, idle;
    std::vector<Item> items;
    uint64_t seq = 0;
    double gameNow = 0;
    bool busy = false, stop = false;
    std::thread thread;

    Worker() { thread = std::thread([this] { Run(); }); }
    // Items still waiting are dropped unrun; work already running finishes first, because Run
    // looks at stop only between items.
    ~Worker() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        thread.join();
    }
    bool OnWorker() const { return std::this_thread::get_id() == thread.get_id(); }
    void Post(double seconds, bool onGameClock, std::function<void()> work) {
        {
            std::lock_guard lock(mutex);
            Item item;
            item.onGameClock = onGameClock;
            item.seq = seq++;
            item.work = std::move(work);
            seconds = std::max(0.0, seconds);
            // With gameNow at 1.5, a delay of 2 gives 3.5. A delay of 0 posted from outside the
            // worker is due at 1.5 but stays unreleased until the next Release, so it cannot slip
            // in halfway through a frame.
            if (onGameClock) {
                item.gameDue = gameNow + seconds;
                // What the worker's own work hands on at once belongs to the frame that released it.
                item.released = seconds == 0 && OnWorker();
            } else {
                const auto delay = std::chrono::duration<double>(seconds);
                item.due = Clock::now() + std::chrono::duration_cast<Clock::duration>(delay);
            }
            items.push_back(std::move(item));
        }
        wake.notify_all();
    }
    bool Ready(const Item& item, Clock::time_point now) const {
        return item.onGameClock ? item.released && item.gameDue <= gameNow : item.due <= now;
    }
    // Game-clock items before real-clock ones; each kind by due time, then in post order.
    static bool Before(const Item& a, const Item& b) {
        if (a.onGameClock != b.onGameClock) return a.onGameClock;
        if (a.onGameClock && a.gameDue != b.gameDue) return a.gameDue < b.gameDue;
        if (!a.onGameClock && a.due != b.due) return a.due < b.due;
        return a.seq < b.seq;
    }
    // The worker's loop: with the mutex held it picks the first ready item by Before, runs it
    // unlocked, then scans the list afresh, since the work may have posted more. With nothing
    // ready it tells the waiters and sleeps until the earliest real-clock due time, or until
    // notified if there is none.
    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            if (stop) return;
            const auto now = Clock::now();
            auto next = items.end();
            std::optional<Clock::time_point> wakeAt;
            for (auto it = items.begin(); it != items.end(); ++it) {
                if (Ready(*it, now)) {
                    if (next == items.end() || Before(*it, *next)) next = it;
                } else if (!it->onGameClock && (!wakeAt || it->due < *wakeAt)) {
                    wakeAt = it->due;
                }
            }
            if (next == items.end()) {
                idle.notify_all();
                if (wakeAt) wake.wait_until(lock, *wakeAt);
                else wake.wait(lock);
                continue;
            }
            // Moved out and erased before the unlock, because a post made while the work runs can
            // reallocate items and leave next dangling.
            std::function<void()> work = std::move(next->work);
            items.erase(next);
            busy = true;
            lock.unlock();
            try {
                work();
            } catch (const std::exception& e) {
                Log::Error(std::string("Ad network: ") + e.what());
            }
            lock.lock();
            busy = false;
        }
    }
    // Game time moves on to `now` (never back; the default keeps it) and what is due by then is
    // let go, work posted since the last release among it.
    void Release(double now = -1) {
        {
            std::lock_guard lock(mutex);
            gameNow = std::max(gameNow, now);
            for (Item& item : items)
                if (item.onGameClock && item.gameDue <= gameNow) item.released = true;
        }
        wake.notify_all();
    }
    // Until nothing the worker may run is left: no released game-clock item that is due, and,
    // unless only game-clock work is waited for, no real-clock item at all.
    void WaitIdle(bool realItemsToo = true) {
        // Must not be called from work on the worker: busy is true for that work's whole run, so
        // the wait could not end. With real items counted, one due in 3 seconds holds the caller
        // for those 3 seconds.
        std::unique_lock lock(mutex);
        idle.wait(lock, [&] {
            if (busy) return false;
            const auto now = Clock::now();
            return std::none_of(items.begin(), items.end(), [&](const Item& item) {
                return item.onGameClock ? Ready(item, now) : realItemsToo;
            });
        });
    }
    // Drops waiting items and sets the game time, backwards if asked, which Release cannot do. The
    // wait then lets the item already running finish.
    void Clear(double now) {
        {
            std::lock_guard lock(mutex);
            items.clear();
            gameNow = now;
        }
        WaitIdle();
    }
};

// Load state of one ad unit id. loading and ready are never true together: StartLoad refuses while
// either is set. loads counts the requests, refused ones too.
struct SimulatedAdNetwork::Unit {
    AdFormat format = AdFormat::Interstitial;
    bool loading = false, ready = false;
    int loads = 0;
};

// The fullscreen ad on screen; a null m_showing means there is none. videoEnded and rewardSent let
// CloseFullscreenAd tell whether a reward is still owed.
struct SimulatedAdNetwork::Showing {
    AdFormat format;
    std::string unit;
    bool closable = true;
    bool videoEnded = false;
    bool rewardSent = false;
};

// ---- The network ----

namespace {
std::optional<AdNetworkSettings>& Fallback() {
    static std::optional<AdNetworkSettings> s;
    return s;
}
}  // namespace

SimulatedAdNetwork& SimulatedAdNetwork::Instance() {
    static SimulatedAdNetwork network;
    return network;
}

SimulatedAdNetwork::SimulatedAdNetwork() : m_worker(std::make_unique<Worker>()) {
    m_settings = AdNetworkSettings::Demo();
    // The game's own run makes the network after the player's reset: read the settings file now
    // too, or a run would never see it.
    ResetFromFile();
    Player::AddResetHandler([this] { ResetFromFile(); });
    Player::AddHook(FramePhase::PlatformEvents, [this] { AdvanceGameClock(); });
}

void SimulatedAdNetwork::RefreshClockMode() {
    m_onGameClock = dynamic_cast<SimulatedClock*>(&Player::clock()) != nullptr;
}

// Blocks the frame until the released work is done, so a handler on the worker must not in turn
// wait for the main thread.
void SimulatedAdNetwork::AdvanceGameClock() {
    RefreshClockMode();
    // While suspended the loop runs only this phase, and no time passes.
    if (!m_onGameClock || Player::suspended()) return;
    // Kept in step with the worker's gameNow: frames of 0.5, 0.5 and 0.25 seconds reach 1.25,
    // which releases an item due at 1.2.
    m_gameSeconds += Time::unscaledDeltaTimeAsDouble();
    m_worker->Release(m_gameSeconds);
    // What this frame let go reaches the game in this frame, whatever the threads' pace.
    m_worker->WaitIdle(false);
}

SimulatedAdNetwork::~SimulatedAdNetwork() { m_worker.reset(); }

// Only stored; it counts from the next ResetFromFile on, so it has to be set before the first
// Instance() to cover the first reset.
void SimulatedAdNetwork::SetFallbackSettings(const AdNetworkSettings& settings) { Fallback() = settings; }

void SimulatedAdNetwork::ResetFromFile() {
    const auto file = AdNetworkSettings::FilePath();
    std::error_code ec;
    // The file beats the fallback, and the fallback beats the demo settings, which Load returns
    // for a missing file.
    if (!std::filesystem::exists(file, ec) && Fallback()) Reset(*Fallback());
    else Reset(AdNetworkSettings::Load(file));
}

// Not to be called from work on the worker, since Clear waits for the worker to go idle.
// Subscriptions, the SDK key and the consent flag are kept.
void SimulatedAdNetwork::Reset(const AdNetworkSettings& settings) {
    RefreshClockMode();
    m_gameSeconds = 0;
    // Stop the work first, then wipe: Clear waits out the running item, so it cannot write into
    // the state cleared below. What that item posted meanwhile still carries the old generation
    // and is skipped after the increment.
    m_worker->Clear(0);
    {
        std::lock_guard lock(m_mutex);
        ++m_generation;
        m_settings = settings;
        m_initialized = false;
        m_initStarted = false;
        m_units.clear();
        m_loadFailures.clear();
        m_displayFailure.clear();
        m_neverClose = false;
        m_rewardTiming = RewardTiming::AtVideoEnd;
        m_showing.reset();
        m_bannerUnit.clear();
        m_bannerCreated = m_bannerLoaded = m_bannerWanted = false;
        m_nativeFailures = 0;
        m_nativeLoads = 0;
        m_sampleIndex = 0;
        m_nativeParts.reset();
        m_lastExtras.clear();
        // The fixed seed makes the sequence of fills and no-fills repeat after each reset.
        m_random = 12345;
    }
    // Main-thread work of the old generation returns without lowering the count, so it has to
    // restart at 0 here or Flush would keep waiting for work that is gone.
    m_mainPending = 0;
    if (AdNetworkView* view = m_view.get()) view->CloseAll();
}

AdNetworkSettings SimulatedAdNetwork::settings() const {
    std::lock_guard lock(m_mutex);
    return m_settings;
}

void SimulatedAdNetwork::SetDelivery(AdEvent event, AdDelivery delivery) {
    std::lock_guard lock(m_mutex);
    m_settings.delivery[static_cast<size_t>(event)] = delivery;
}

void SimulatedAdNetwork::SetAllDelivery(AdDelivery delivery) {
    std::lock_guard lock(m_mutex);
    m_settings.delivery.fill(delivery);
    m_settings.nativeDelivery = delivery;
}

// Alternates between the worker and the main queue, since each can feed the other. Off the main
// thread it waits for the worker once and returns. On the real clock it sits out pending delays.
// The cap on rounds ends the loop when handlers keep posting, such as a new load from a
// load-failed handler.
void SimulatedAdNetwork::Flush() {
    for (int round = 0; round < 10000; ++round) {
        // On the game's clock only what is due by the game's time is queued; later work waits
        // for the frames.
        m_worker->Release();
        m_worker->WaitIdle();
        // Handlers move their work to the main thread too: run everything queued there.
        if (!MainThread::IsCurrent() || (m_mainPending.load() == 0 && MainThread::Pending() == 0)) return;
        MainThread::Drain();
    }
}

// A linear congruential step. The low 8 bits are dropped and the rest divided by 2^24, which
// scales a 32-bit state to [0, 1), so fill 0 never passes. Called with m_mutex held, and only when
// the outcome is really up to chance, as each call moves the sequence on.
bool SimulatedAdNetwork::Fills() {
    m_random = m_random * 1664525u + 1013904223u;
    return static_cast<double>(m_random >> 8) / 16777216.0 < m_settings.fill;
}

uint64_t SimulatedAdNetwork::Generation() const {
    std::lock_guard lock(m_mutex);
    return m_generation;
}

// Tags the work with the present generation and drops it if a Reset comes in between. Generation()
// takes m_mutex, so callers leave their locked block first. On the worker the stored clock mode is
// used as it is, because RefreshClockMode asks Player.
void SimulatedAdNetwork::RunLater(double seconds, std::function<void()> work) {
    const uint64_t gen = Generation();
    if (!m_worker->OnWorker()) RefreshClockMode();
    m_worker->Post(seconds, m_onGameClock.load(), [this, gen, work = std::move(work)] {
        if (gen == Generation()) work();
    });
}

void SimulatedAdNetwork::PostMain(std::function<void()> work) {
    const uint64_t gen = Generation();
    ++m_mainPending;
    MainThread::Post([this, gen, work = std::move(work)] {
        // Reset has already set the count to 0, so a stale item must not lower it.
        if (gen != Generation()) return;
        --m_mainPending;
        work();
    });
}

void SimulatedAdNetwork::Deliver(AdEventArgs args) {
    AdDelivery how;
    {
        std::lock_guard lock(m_mutex);
        how = m_settings.delivery[static_cast<size_t>(args.event)];
    }
    Deliver(std::move(args), how);
}

void SimulatedAdNetwork::Deliver(AdEventArgs args, AdDelivery how) {
    // Never inside the caller's own call, as an SDK reports.
    if (how == AdDelivery::MainThread) PostMain([this, args = std::move(args)] { CallHandlers(args); });
    else RunLater(0, [this, args = std::move(args)] { CallHandlers(args); });
}

// Calls the handlers with no lock held, so a handler may subscribe, unsubscribe or call the
// network. The list is copied first; a handler added during the calls waits for the next event.
void SimulatedAdNetwork::CallHandlers(const AdEventArgs& args) {
    std::vector<std::pair<int, AdEventHandler>> targets;
    {
        std::lock_guard lock(m_handlerMutex);
        for (const auto& [id, entry] : m_handlers)
            if (entry.first == args.event) targets.emplace_back(id, entry.second);
    }
    for (auto& [id, handler] : targets) {
        {
            // The copy can be out of date: if handler 3 has just unsubscribed handler 5, 5 must
            // not be called. The check and the note in m_callingHandler share one lock, so
            // Unsubscribe on another thread either prevents a call on the worker or knows to wait
            // for it.
            std::lock_guard lock(m_handlerMutex);
            bool still = false;
            for (const auto& h : m_handlers) still = still || h.first == id;
            if (!still) continue;
            if (m_worker->OnWorker()) m_callingHandler = id;
        }
        try {
            handler(args);
        } catch (const std::exception& e) {
            Log::Error(std::string("Ad network: a handler of ") + ToString(args.event) + " threw: " + e.what());
        }
        if (m_worker->OnWorker()) {
            std::lock_guard lock(m_handlerMutex);
            m_callingHandler = 0;
            m_handlerDone.notify_all();
        }
    }
}

int SimulatedAdNetwork::Subscribe(AdEvent event, AdEventHandler handler) {
    std::lock_guard lock(m_handlerMutex);
    const int id = m_nextHandler++;
    m_handlers.push_back({id, {event, std::move(handler)}});
    return id;
}

// Off the worker, this returns only when the handler is not running on the worker and will not be
// called there again, so what it uses can then be destroyed. On the worker it cannot wait: a
// handler may be unsubscribing itself, and the wait would never end.
void SimulatedAdNetwork::Unsubscribe(int id) {
    std::unique_lock lock(m_handlerMutex);
    std::erase_if(m_handlers, [id](const auto& h) { return h.first == id; });
    if (!m_worker->OnWorker()) m_handlerDone.wait(lock, [&] { return m_callingHandler != id; });
}

std::vector<AdEvent> SimulatedAdNetwork::Subscriptions() const {
    std::lock_guard lock(m_handlerMutex);
    std::vector<AdEvent> out;
    for (const auto& h : m_handlers) out.push_back(h.second.first);
    return out;
}

void SimulatedAdNetwork::SetSdkKey(const std::string& key) {
    std::lock_guard lock(m_mutex);
    m_sdkKey = key;
}

std::string SimulatedAdNetwork::SdkKey() const {
    std::lock_guard lock(m_mutex);
    return m_sdkKey;
}

void SimulatedAdNetwork::SetHasUserConsent(bool consent) {
    std::lock_guard lock(m_mutex);
    m_consent = consent;
}

void SimulatedAdNetwork::InitializeSdk() {
    double seconds;
    {
        std::lock_guard lock(m_mutex);
        // Once per reset: later calls do nothing, also after a negative delay, where m_initialized
        // stays false.
        if (m_initStarted) return;
        m_initStarted = true;
        seconds = m_settings.initSeconds;
        if (m_settings.offline) Application::SetInternetReachable(false);
    }
    if (seconds < 0) return;  // never initialises
    // Without latency the SDK is ready when the call returns; the event still comes later.
    if (seconds == 0) {
        {
            std::lock_guard lock(m_mutex);
            m_initialized = true;
        }
        AdEventArgs args;
        args.event = AdEvent::SdkInitialized;
        Deliver(args);
        return;
    }
    RunLater(seconds, [this] {
        {
            std::lock_guard lock(m_mutex);
            m_initialized = true;
        }
        AdEventArgs args;
        args.event = AdEvent::SdkInitialized;
        Deliver(args);
    });
}

bool SimulatedAdNetwork::IsInitialized() const {
    std::lock_guard lock(m_mutex);
    return m_initialized;
}

// Fixed sample values per format. Takes no lock, so ClickFullscreenAd can call it while holding
// m_mutex.
AdInfo SimulatedAdNetwork::InfoFor(AdFormat format, const std::string& unit) const {
    switch (format) {
        case AdFormat::Interstitial: return {unit, "INTER", "Pipkin Sample Network", 0.0125};
        case AdFormat::Rewarded: return {unit, "REWARDED", "Pipkin Sample Network", 0.0231};
        case AdFormat::Banner: return {unit, "BANNER", "Pipkin Sample Network", 0.0009};
    }
    return {};
}

// Decides the outcome at the call and reports it after the delay, so an SDK that becomes ready
// during the delay does not save a load begun too early.
void SimulatedAdNetwork::StartLoad(AdFormat format, const std::string& unit) {
    // Reachability is main-thread state: read it at the call.
    const bool reachable = Application::internetReachable();
    std::optional<AdErrorCode> failure;
    double seconds;
    {
        std::lock_guard lock(m_mutex);
        Unit& u = m_units[unit];
        u.format = format;
        // Counted before the test that may drop the request, so LoadCount shows how often the game
        // asked, not how many loads ran.
        ++u.loads;
        if (u.loading || u.ready) return;  // a load in flight or an ad waiting: nothing new
        u.loading = true;
        auto& scripted = m_loadFailures[format];
        // The order matters: without a network neither a scripted failure nor a random number is
        // used up, and a scripted failure spares the random number.
        if (!reachable) failure = AdErrorCode::NoNetwork;
        else if (!scripted.empty()) {
            failure = scripted.front();
            scripted.pop_front();
        } else if (!m_initialized) failure = AdErrorCode::Unspecified;
        else if (!Fills()) failure = AdErrorCode::NoFill;
        seconds = m_settings.loadSeconds;
    }
    RunLater(seconds, [this, format, unit, failure] {
        {
            std::lock_guard lock(m_mutex);
            Unit& u = m_units[unit];
            u.loading = false;
            u.ready = !failure;
            // A result for an earlier banner must not mark the present one as loaded: after
            // CreateBanner for A and then B, A's load leaves the flag alone.
            if (format == AdFormat::Banner && unit == m_bannerUnit) m_bannerLoaded = !failure;
        }
        AdEventArgs args;
        args.adUnitId = unit;
        args.adInfo = InfoFor(format, unit);
        if (failure) {
            args.error = {*failure, ToString(*failure)};
            args.event = format == AdFormat::Interstitial ? AdEvent::InterstitialLoadFailed
                         : format == AdFormat::Rewarded   ? AdEvent::RewardedLoadFailed
                                                          : AdEvent::BannerLoadFailed;
        } else {
            args.event = format == AdFormat::Interstitial ? AdEvent::InterstitialLoaded
                         : format == AdFormat::Rewarded   ? AdEvent::RewardedLoaded
                                                          : AdEvent::BannerLoaded;
        }
        Deliver(args);
        if (format == AdFormat::Banner) {
            if (!failure) {
                args.event = AdEvent::BannerRevenuePaid;
                Deliver(args);
            }
            // The load ends on the worker, so the view is updated through the main thread. A
            // failed load of the current banner hides it.
            PostMain([this] { UpdateBannerView(); });
        }
    });
}

bool SimulatedAdNetwork::IsInterstitialReady(const std::string& unit) {
    std::lock_guard lock(m_mutex);
    auto it = m_units.find(unit);
    return it != m_units.end() && it->second.ready;
}

void SimulatedAdNetwork::LoadInterstitial(const std::string& unit) { StartLoad(AdFormat::Interstitial, unit); }
void SimulatedAdNetwork::ShowInterstitial(const std::string& unit) { ShowFullscreen(AdFormat::Interstitial, unit); }
bool SimulatedAdNetwork::IsRewardedAdReady(const std::string& unit) { return IsInterstitialReady(unit); }
void SimulatedAdNetwork::LoadRewardedAd(const std::string& unit) {
    {
        std::lock_guard lock(m_mutex);
        // Remembered because DeliverReward may run after the ad has closed and m_showing is empty.
        m_rewardedUnit = unit;
    }
    StartLoad(AdFormat::Rewarded, unit);
}
void SimulatedAdNetwork::ShowRewardedAd(const std::string& unit) { ShowFullscreen(AdFormat::Rewarded, unit); }

// Claims the screen or picks a failure in one locked step, then reports and opens the view
// unlocked. Without a view the ad still counts as showing until CloseFullscreenAd is called.
void SimulatedAdNetwork::ShowFullscreen(AdFormat format, const std::string& unit) {
    const bool inter = format == AdFormat::Interstitial;
    std::optional<AdErrorCode> failure;
    bool closable = true;
    AdNetworkSettings settings;
    {
        std::lock_guard lock(m_mutex);
        Unit& u = m_units[unit];
        u.format = format;
        // An ad refused because another is showing stays ready. A scripted display failure waits
        // for an ad that is ready, then uses up both the script and the ad, so the unit has to be
        // loaded again.
        if (m_showing) failure = AdErrorCode::FullscreenAdAlreadyShowing;
        else if (!u.ready) failure = AdErrorCode::FullscreenAdNotReady;
        else if (m_displayFailure[format]) {
            m_displayFailure[format] = false;
            u.ready = false;
            failure = AdErrorCode::DisplayFailed;
        }
        if (!failure) {
            // A shown ad is spent, so StartLoad accepts the unit's next load while this one is
            // still on screen. m_neverClose counts for one ad only.
            u.ready = false;
            closable = !m_neverClose;
            m_neverClose = false;
            m_showing = std::make_unique<Showing>(Showing{format, unit, closable});
            if (!inter) m_rewardedUnit = unit;
        }
        settings = m_settings;
    }
    AdEventArgs args;
    args.adUnitId = unit;
    args.adInfo = InfoFor(format, unit);
    if (failure) {
        args.event = inter ? AdEvent::InterstitialDisplayFailed : AdEvent::RewardedDisplayFailed;
        args.error = {*failure, ToString(*failure)};
        Deliver(args);
        return;
    }
    if (settings.focus != FocusAroundShow::Untouched) Player::InjectFocus(false);
    args.event = inter ? AdEvent::InterstitialDisplayed : AdEvent::RewardedDisplayed;
    Deliver(args);
    args.event = inter ? AdEvent::InterstitialRevenuePaid : AdEvent::RewardedRevenuePaid;
    Deliver(args);
    if (AdNetworkView* view = View()) view->OpenFullscreen(format, closable, settings);
}

// Closes the ad whether or not it is closable. Taking m_showing out under the lock means a second
// call finds nothing and returns, so the hidden event is sent once per show.
void SimulatedAdNetwork::CloseFullscreenAd() {
    std::unique_ptr<Showing> shown;
    RewardTiming timing;
    AdNetworkSettings settings;
    {
        std::lock_guard lock(m_mutex);
        if (!m_showing) return;
        shown = std::move(m_showing);
        timing = m_rewardTiming;
        settings = m_settings;
    }
    if (AdNetworkView* view = m_view.get()) view->CloseFullscreen();
    if (settings.focus == FocusAroundShow::GainedBeforeHidden) Player::InjectFocus(true);
    AdEventArgs args;
    args.adUnitId = shown->unit;
    args.adInfo = InfoFor(shown->format, shown->unit);
    args.event = shown->format == AdFormat::Interstitial ? AdEvent::InterstitialHidden : AdEvent::RewardedHidden;
    Deliver(args);
    // The focus goes through the worker and then the main queue, behind the hidden event whichever
    // of the two routes that one took.
    if (settings.focus == FocusAroundShow::GainedAfterHidden)
        RunLater(0, [this] { PostMain([] { Player::InjectFocus(true); }); });
    // Only a video that ran to its end is paid here. With AtVideoEnd, FinishVideo has already set
    // rewardSent, which prevents a second reward.
    if (shown->format == AdFormat::Rewarded && timing == RewardTiming::AfterClose && shown->videoEnded &&
        !shown->rewardSent)
        RunLater(settings.rewardDelaySeconds, [this] { DeliverReward(); });
}

void SimulatedAdNetwork::FinishVideo() {
    double delay;
    {
        std::lock_guard lock(m_mutex);
        if (!m_showing || m_showing->format != AdFormat::Rewarded || m_showing->videoEnded) return;
        m_showing->videoEnded = true;
        if (m_rewardTiming != RewardTiming::AtVideoEnd) return;
        // Set when the reward is scheduled, not when it arrives. Closing does not cancel it: with
        // a delay of 2 seconds and a close after 1, the hidden event comes first and the reward a
        // second later.
        m_showing->rewardSent = true;
        delay = m_settings.rewardDelaySeconds;
    }
    if (delay > 0) RunLater(delay, [this] { DeliverReward(); });
    else DeliverReward();
}

void SimulatedAdNetwork::DeliverReward() {
    AdEventArgs args;
    args.event = AdEvent::RewardedReceivedReward;
    {
        std::lock_guard lock(m_mutex);
        args.adUnitId = m_rewardedUnit;
    }
    args.adInfo = InfoFor(AdFormat::Rewarded, args.adUnitId);
    args.reward = {"fish", 1};
    Deliver(args);
}

void SimulatedAdNetwork::SendReward() { DeliverReward(); }

void SimulatedAdNetwork::ClickFullscreenAd() {
    AdEventArgs args;
    {
        std::lock_guard lock(m_mutex);
        if (!m_showing) return;
        args.adUnitId = m_showing->unit;
        args.event = m_showing->format == AdFormat::Interstitial ? AdEvent::InterstitialClicked : AdEvent::RewardedClicked;
        args.adInfo = InfoFor(m_showing->format, m_showing->unit);
    }
    Deliver(args);
}

void SimulatedAdNetwork::ClickBanner() {
    AdEventArgs args;
    {
        std::lock_guard lock(m_mutex);
        // The same conditions as IsBannerVisible, tested directly because that method locks
        // m_mutex itself.
        if (!(m_bannerCreated && m_bannerLoaded && m_bannerWanted)) return;
        args.adUnitId = m_bannerUnit;
    }
    args.event = AdEvent::BannerClicked;
    args.adInfo = InfoFor(AdFormat::Banner, args.adUnitId);
    Deliver(args);
}

void SimulatedAdNetwork::CreateBanner(const std::string& unit, BannerPosition) {
    {
        std::lock_guard lock(m_mutex);
        m_bannerUnit = unit;
        m_bannerCreated = true;
        m_bannerLoaded = false;
        // StartLoad ignores a unit that is ready, so without this no BannerLoaded would come. If a
        // load of this unit is still running, its result serves the new banner.
        m_units[unit].ready = false;
    }
    StartLoad(AdFormat::Banner, unit);
}

void SimulatedAdNetwork::ShowBanner(const std::string&) {
    {
        std::lock_guard lock(m_mutex);
        // Only a wish: nothing appears before the load has ended, and the load's own
        // UpdateBannerView then shows the banner. The wish outlives DestroyBanner.
        m_bannerWanted = true;
    }
    UpdateBannerView();
}

void SimulatedAdNetwork::HideBanner(const std::string&) {
    {
        std::lock_guard lock(m_mutex);
        m_bannerWanted = false;
    }
    UpdateBannerView();
}

void SimulatedAdNetwork::DestroyBanner(const std::string& unit) {
    {
        std::lock_guard lock(m_mutex);
        m_bannerCreated = m_bannerLoaded = false;
        m_units[unit].ready = false;
    }
    UpdateBannerView();
}

void SimulatedAdNetwork::UpdateBannerView() {
    const bool visible = IsBannerVisible();
    // Hiding uses m_view as it is, so no view is created just to be told to hide.
    if (AdNetworkView* view = visible ? View() : m_view.get()) view->SetBanner(visible);
}

AdNetworkView* SimulatedAdNetwork::View() {
    if (!m_view) m_view = AdNetworkView::Create();
    return m_view.get();
}

// ---- Native ads ----

void SimulatedAdNetwork::Initialize(std::function<void()> done) {
    // Queued, so done never runs inside this call. StartNativeLoad does not depend on it having
    // run.
    if (done) PostMain(std::move(done));
}

std::shared_ptr<NativeAdLoader> SimulatedAdNetwork::CreateLoader(const std::string& unit) {
    return std::make_shared<SimulatedNativeLoader>(*this, unit);
}

void SimulatedAdNetwork::ScriptNativeFailure(int times) {
    std::lock_guard lock(m_mutex);
    m_nativeFailures += times;
}

void SimulatedAdNetwork::ScriptNativeParts(std::optional<NativeAdParts> parts) {
    std::lock_guard lock(m_mutex);
    m_nativeParts = std::move(parts);
}

NativeAdParts SimulatedAdNetwork::SampleParts(int index) {
    struct Sample {
        const char *image, *icon, *headline, *body, *cta;
    };
    static const Sample samples[] = {
        {"ad_native_image_0", "ad_native_icon_0", "Tidepool Gardens",
         "Grow a seaside garden one shell at a time. Calm puzzles, no timers.", "Install"},
        {"ad_native_image_1", "ad_native_icon_1", "Lantern Post",
         "Deliver letters across a sleepy mountain town by lantern light.", "Play free"},
    };
    // Wraps around the samples: index 0 and 2 give the first, 1 and 3 the second.
    const Sample& s = samples[static_cast<size_t>(index) % std::size(samples)];
    auto texture = [](const char* art) -> Texture* {
        Sprite* sprite = Sprites::Load(art);
        return sprite ? sprite->texture() : nullptr;
    };
    NativeAdParts parts;
    if (Texture* t = texture(s.image)) parts.images.push_back(t);
    parts.icon = texture(s.icon);
    parts.adChoices = texture("ad_choices");
    parts.headline = s.headline;
    parts.body = s.body;
    parts.callToAction = s.cta;
    return parts;
}

void SimulatedAdNetwork::StartNativeLoad(std::shared_ptr<NativeAdLoader> loader, const AdRequest& request) {
    // Art and reachability are main-thread state: gather them at the call.
    const bool reachable = Application::internetReachable();
    bool fail;
    NativeAdParts parts;
    double seconds;
    AdDelivery how;
    {
        std::lock_guard lock(m_mutex);
        ++m_nativeLoads;
        m_lastExtras = request.extras;
        // As in StartLoad, an unreachable network uses up no scripted failure, and a random number
        // is drawn only when neither applies. SDK initialisation plays no part.
        if (!reachable) fail = true;
        else if (m_nativeFailures > 0) {
            fail = true;
            --m_nativeFailures;
        } else {
            fail = !Fills();
        }
        seconds = m_settings.loadSeconds;
        how = m_settings.nativeDelivery;
    }
    if (!fail) {
        std::optional<NativeAdParts> scripted;
        {
            std::lock_guard lock(m_mutex);
            scripted = m_nativeParts;
        }
        parts = scripted ? *scripted : SampleParts(m_sampleIndex++);
    }
    // Holds the loader, so it lives until the report. The callbacks are read when the report runs,
    // so they can be set after the load has begun.
    auto report = [loader, fail, parts, reachable] {
        if (fail) {
            if (loader->onAdFailedToLoad) loader->onAdFailedToLoad(reachable ? "No fill" : "Network not reachable");
        } else if (loader->onAdLoaded) {
            loader->onAdLoaded(std::make_shared<SimulatedNativeAd>(parts));
        }
    };
    RunLater(seconds, [this, how, report] {
        if (how == AdDelivery::MainThread) PostMain(report);
        else report();
    });
}

int SimulatedAdNetwork::NativeLoadCount() const {
    std::lock_guard lock(m_mutex);
    return m_nativeLoads;
}

std::map<std::string, std::string> SimulatedAdNetwork::LastNativeExtras() const {
    std::lock_guard lock(m_mutex);
    return m_lastExtras;
}

// ---- Scripts and queries ----

void SimulatedAdNetwork::ScriptLoadFailure(AdFormat format, AdErrorCode code, int times) {
    std::lock_guard lock(m_mutex);
    // Failures queue up per format, not per unit: two NoFill entries for Interstitial fail the
    // next two reachable loads of whatever interstitial unit, and the third is decided as usual. A
    // request that StartLoad drops takes none.
    for (int i = 0; i < times; ++i) m_loadFailures[format].push_back(code);
}

void SimulatedAdNetwork::ScriptDisplayFailure(AdFormat format) {
    std::lock_guard lock(m_mutex);
    m_displayFailure[format] = true;
}

void SimulatedAdNetwork::ScriptNeverClose() {
    std::lock_guard lock(m_mutex);
    m_neverClose = true;
}

void SimulatedAdNetwork::SetRewardTiming(RewardTiming timing) {
    std::lock_guard lock(m_mutex);
    // Read at the video's end and again at the close; with AfterClose set before the end, the
    // close schedules the reward.
    m_rewardTiming = timing;
}

void SimulatedAdNetwork::SetFocusAroundShow(FocusAroundShow focus) {
    std::lock_guard lock(m_mutex);
    // Applies even to an ad already showing: the loss of focus was decided at the show, the gain
    // is decided at the close.
    m_settings.focus = focus;
}

std::optional<AdFormat> SimulatedAdNetwork::ShowingFormat() const {
    std::lock_guard lock(m_mutex);
    if (!m_showing) return std::nullopt;
    return m_showing->format;
}

bool SimulatedAdNetwork::ClosesByItself() const {
    std::lock_guard lock(m_mutex);
    // False both for an ad that stays open and when none is showing; ShowingFormat tells the two
    // apart.
    return m_showing && m_showing->closable;
}

bool SimulatedAdNetwork::IsBannerCreated() const {
    std::lock_guard lock(m_mutex);
    return m_bannerCreated;
}

bool SimulatedAdNetwork::IsBannerVisible() const {
    std::lock_guard lock(m_mutex);
    return m_bannerCreated && m_bannerLoaded && m_bannerWanted;
}

int SimulatedAdNetwork::LoadCount(const std::string& unit) const {
    std::lock_guard lock(m_mutex);
    // Uses find, not operator[], so asking about an unknown unit does not add it.
    auto it = m_units.find(unit);
    return it == m_units.end() ? 0 : it->second.loads;
}

}  // namespace engine

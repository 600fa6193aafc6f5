// The local game-services stand-in.
#include "engine/services/LocalGameServices.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/loop/MainThread.h"
#include "engine/loop/Player.h"
#include "engine/services/GameServicesScreen.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {

// Answers the game-services calls locally: a call is noted in a list, its outcome comes from a
// scripted value or the settings file, and Deliver runs the callback inline, on a later frame or
// on a worker thread. The call list, scripted values, workers, progress and catalogue are guarded
// by m_mutex, which is not recursive, so methods that take it must not be called with it held.
// Progress and catalogue are read on first use. Screens open on the main thread, and both a tap
// and the back key end in CloseScreen.
struct Settings {
    LocalGameServices::SignIn signIn = LocalGameServices::SignIn::Success;
    LocalGameServices::Delivery delivery = LocalGameServices::Delivery::Immediate;
};

// Starts from the defaults and overrides only what it recognises, so a missing file or an unknown
// word such as "later" leaves success and immediate in place. Nothing is cached: an edited file
// counts at the next read.
Settings ReadSettings() {
    Settings s;
    const auto text = files::ReadAll(LocalGameServices::SettingsFilePath());
    if (!text) return s;
    // With exceptions off, broken JSON comes back as a discarded value, which is_object() rejects
    // just as it does an array or a number.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        Log::Warning("game services: game_services.json is not a JSON object; signing in as usual");
        return s;
    }
    if (auto it = doc.find("signIn"); it != doc.end() && it->is_string()) {
        const std::string v = it->get<std::string>();
        if (v == "failure") s.signIn = LocalGameServices::SignIn::Failure;
        else if (v == "cancelled" || v == "cancel") s.signIn = LocalGameServices::SignIn::Cancelled;
    }
    if (auto it = doc.find("delivery"); it != doc.end() && it->is_string()) {
        const std::string v = it->get<std::string>();
        if (v == "nextFrame") s.delivery = LocalGameServices::Delivery::NextFrame;
        else if (v == "worker") s.delivery = LocalGameServices::Delivery::Worker;
    }
    return s;
}

// Stream formatting keeps six significant digits and drops trailing zeros, so the recorded call
// reads "50" for 50.0 and "33.3333" for 33.333333.
std::string PercentText(double percent) {
    std::ostringstream out;
    out << percent;
    return out.str();
}

}  // namespace

std::filesystem::path LocalGameServices::SettingsFilePath() {
    return std::filesystem::path(Application::persistentDataPath()) / "game_services.json";
}

std::filesystem::path LocalGameServices::AchievementsFilePath() {
    return std::filesystem::path(Application::persistentDataPath()) / "game_services_achievements.json";
}

LocalGameServices::LocalGameServices() {
    MainThread::Pending();  // the queue our threads post to outlives us
    Input::EnsureInstalled();
    // After the input hook, so this frame's back key is known; the screen takes it from the game.
    m_backHook = Player::AddHook(FramePhase::PlatformEvents, [this] {
        // With no screen open the key is left unused, so the game still gets its own back press.
        if (m_screen == Screen::None || !Input::BackKeyPressed()) return;
        Input::UseKey(KeyCode::Escape);
        CloseScreen();
    });
    Player::AddResetHandler([this] { Reset(); });
}

// Destroying a std::thread that is still joinable terminates the process, so this blocks until the
// callbacks have returned.
LocalGameServices::~LocalGameServices() { JoinWorkers(); }

void LocalGameServices::Record(std::string call) {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

std::vector<std::string> LocalGameServices::Calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

void LocalGameServices::ClearCalls() {
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

void LocalGameServices::SetSignIn(std::optional<SignIn> outcome) {
    std::lock_guard lock(m_mutex);
    m_signIn = outcome;
}

void LocalGameServices::SetDelivery(std::optional<Delivery> delivery) {
    std::lock_guard lock(m_mutex);
    m_delivery = delivery;
}

// Call without m_mutex held: it is taken here, and an immediate callback runs before this returns
// and may call back into the object.
void LocalGameServices::Deliver(std::function<void(bool)> done, bool result) {
    if (!done) return;
    Delivery delivery;
    {
        std::lock_guard lock(m_mutex);
        // value_or needs its argument first, so the settings file is read here even when a
        // scripted delivery decides.
        delivery = m_delivery.value_or(ReadSettings().delivery);
    }
    switch (delivery) {
        case Delivery::Immediate: done(result); break;
        case Delivery::NextFrame: MainThread::Post([done = std::move(done), result] { done(result); }); break;
        case Delivery::Worker: {
            std::lock_guard lock(m_mutex);
            m_workers.emplace_back([done = std::move(done), result] { done(result); });
            break;
        }
    }
}

// The threads are moved out under the lock and joined outside it: a callback on a worker may
// itself need m_mutex, for instance through IsAuthenticated(), and joining with the lock held
// would then never end.
void LocalGameServices::JoinWorkers() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        workers.swap(m_workers);
    }
    for (std::thread& w : workers)
        if (w.joinable()) w.join();
}

void LocalGameServices::Activate() { Record("Activate"); }

bool LocalGameServices::IsAuthenticated() {
    Record("IsAuthenticated");
    return m_authenticated.load();
}

void LocalGameServices::Authenticate(std::function<void(bool)> done) {
    Record("Authenticate");
    SignIn outcome;
    {
        std::lock_guard lock(m_mutex);
        outcome = m_signIn.value_or(ReadSettings().signIn);
    }
    // The callback carries one bool, so failure and cancellation look the same to the caller.
    const bool ok = outcome == SignIn::Success;
    if (outcome == SignIn::Cancelled) Log::Info("game services: the player cancelled the sign-in");
    // Stored before delivery, so a callback that asks IsAuthenticated() sees the new state. A
    // failed or cancelled attempt also signs out a player who was signed in.
    m_authenticated.store(ok);
    Deliver(std::move(done), ok);
}

void LocalGameServices::LoadProgress() {
    if (m_progress) return;
    // Filled before the file is read, so a missing or unreadable file counts as loaded with
    // nothing in it, and callers may dereference m_progress without a check.
    m_progress.emplace();
    const auto text = files::ReadAll(AchievementsFilePath());
    if (!text) return;
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    const auto it = doc.is_object() ? doc.find("achievements") : doc.end();
    if (!doc.is_object() || it == doc.end() || !it->is_object()) {
        Log::Warning("game services: unreadable achievements file; starting with none");
        return;
    }
    for (const auto& [id, entry] : it->items())
        if (entry.is_object() && entry.contains("percent") && entry["percent"].is_number())
            (*m_progress)[id] = entry["percent"].get<double>();
}

// Returns a copy, so the caller can walk it without the lock while other threads report progress.
std::map<std::string, double> LocalGameServices::Progress() {
    std::lock_guard lock(m_mutex);
    LoadProgress();
    return *m_progress;
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double percent,
                                       std::function<void(bool)> done) {
    Record("ReportProgress " + achievementId + " " + PercentText(percent));
    // NaN would defeat the comparisons in clamp and max below, so a percent that is not finite is
    // refused.
    bool ok = m_authenticated.load() && !achievementId.empty() && std::isfinite(percent);
    if (ok) {
        // Achievements() takes m_mutex itself and so has to run before the lock below. An empty
        // catalogue accepts any id.
        const auto& known = Achievements();
        ok = known.empty() || std::any_of(known.begin(), known.end(),
                                          [&](const CatalogEntry& e) { return e.id == achievementId; });
        if (!ok) Log::Warning("game services: no achievement " + achievementId);
    }
    if (ok) {
        std::lock_guard lock(m_mutex);
        LoadProgress();
        double& stored = (*m_progress)[achievementId];
        // With 40 stored, a report of 25 leaves 40 and a report of 150 stores 100.
        stored = std::max(stored, std::clamp(percent, 0.0, 100.0));  // progress never goes back
        nlohmann::json out;
        out["achievements"] = nlohmann::json::object();
        for (const auto& [id, p] : *m_progress) out["achievements"][id] = {{"percent", p}};
        ok = files::WriteAtomic(AchievementsFilePath(), out.dump(1));
    }
    Deliver(std::move(done), ok);
}

// Needs m_mutex held. The catalogue is filled once and Reset leaves it alone, which lets the
// getters below return references that outlast the lock.
void LocalGameServices::LoadCatalog() {
    if (m_catalogLoaded) return;
    // Set before the read, so a missing file is warned about once and not looked for again.
    m_catalogLoaded = true;
    const auto path = std::filesystem::path(Application::dataPath()) / "settings" / "GameServices.json";
    const auto text = files::ReadAll(path);
    const auto doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_object()) {
        Log::Warning("game services: settings/GameServices.json is missing or not a JSON object");
        return;
    }
    // A missing or non-array member leaves its list empty; members absent from an entry become "".
    auto read = [&](const char* key, std::vector<CatalogEntry>& out) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_array()) return;
        for (const auto& e : *it)
            if (e.is_object())
                out.push_back({e.value("id", ""), e.value("title", ""), e.value("description", "")});
    };
    read("achievements", m_achievements);
    read("leaderboards", m_leaderboards);
    if (doc.contains("player") && doc["player"].is_string()) m_player = doc["player"].get<std::string>();
}

const std::vector<LocalGameServices::CatalogEntry>& LocalGameServices::Achievements() {
    std::lock_guard lock(m_mutex);
    LoadCatalog();
    return m_achievements;
}

const std::vector<LocalGameServices::CatalogEntry>& LocalGameServices::Leaderboards() {
    std::lock_guard lock(m_mutex);
    LoadCatalog();
    return m_leaderboards;
}

const std::string& LocalGameServices::PlayerName() {
    std::lock_guard lock(m_mutex);
    LoadCatalog();
    return m_player;
}

void LocalGameServices::ShowAchievementsUI() {
    Record("ShowAchievementsUI");
    OpenScreen(Screen::Achievements);
}

void LocalGameServices::ShowLeaderboardUI() {
    Record("ShowLeaderboardUI");
    OpenScreen(Screen::Leaderboard);
}

void LocalGameServices::OpenScreen(Screen screen) {
    // The screens are UI: a call from another thread opens them on the main thread.
    if (!MainThread::IsCurrent()) {
        MainThread::Post([this, screen] { OpenScreen(screen); });
        return;
    }
    if (GameObject* old = m_screenObject.get()) Destroy(old);
    // Read before m_screen changes: going straight from one screen to the other must not send a
    // second focus loss, since closing sends a single focus gain.
    const bool wasOpen = m_screen != Screen::None;

    GameServicesScreenContent content;
    if (screen == Screen::Achievements) {
        const auto progress = Progress();
        const auto& all = Achievements();
        // Pointers into the catalogue, in its order. Stored progress for an id the catalogue lacks
        // is not shown.
        std::vector<const CatalogEntry*> unlocked;
        for (const CatalogEntry& e : all)
            if (auto it = progress.find(e.id); it != progress.end() && it->second >= 100) unlocked.push_back(&e);
        content.heading = "ACHIEVEMENTS";
        content.summary = PlayerName() + "  \xc2\xb7  " + std::to_string(unlocked.size()) + " of " +
                          std::to_string(all.size()) + " unlocked";
        // Nine unlocked achievements give seven rows and "+2 more unlocked".
        constexpr size_t kRows = 7;
        for (size_t i = 0; i < unlocked.size() && i < kRows; ++i)
            content.rows.push_back({unlocked[i]->title, unlocked[i]->description});
        if (unlocked.size() > kRows) content.more = "+" + std::to_string(unlocked.size() - kRows) + " more unlocked";
    } else {
        content.leaderboard = true;
        content.heading = "LEADERBOARDS";
        content.summary = PlayerName();
        for (const CatalogEntry& e : Leaderboards()) content.rows.push_back({e.title, PlayerName() + ": no score yet"});
    }
    m_screen = screen;
    m_screenObject = GameServicesScreen::Build(content, [this] { CloseScreen(); });
    // The platform's screen takes the app out of focus until it closes.
    if (!wasOpen) Player::InjectFocus(false);
}

void LocalGameServices::CloseScreen() {
    // A second close does nothing, so focus is not given back twice.
    if (m_screen == Screen::None) return;
    // Cleared before the focus event, so a focus handler already sees no screen.
    m_screen = Screen::None;
    if (GameObject* go = m_screenObject.get()) Destroy(go);
    m_screenObject = nullptr;
    Player::InjectFocus(true);
}

void LocalGameServices::Reset() {
    // Joined before the queue is cleared, since a worker still running could post after it, and
    // before the lock, since JoinWorkers takes it too.
    JoinWorkers();
    MainThread::Clear();  // what the joined threads posted belongs to the run that ended
    std::lock_guard lock(m_mutex);
    m_calls.clear();
    m_signIn.reset();
    m_delivery.reset();
    m_authenticated.store(false);
    // The next use reads the file again, so achievements outlive the run.
    m_progress.reset();
    m_screen = Screen::None;
    m_screenObject = nullptr;
}

}  // namespace engine

// Local stand-in for the game-services platform: sign-in that succeeds, fails or is cancelled as
// a settings file (or a test) says, callbacks delivered at once, on a later frame or from a thread
// of its own, every call recorded, achievements kept in a small file, and the platform's screens
// drawn over the game.
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/services/GameServices.h"

namespace engine {

class LocalGameServices : public GameServicesPlatform {
public:
    enum class SignIn { Success, Failure, Cancelled };
    enum class Delivery { Immediate, NextFrame, Worker };
    enum class Screen { None, Achievements, Leaderboard };

    struct CatalogEntry {
        std::string id, title, description;
    };

    // <persistentDataPath>/game_services.json, read at each sign-in:
    //   {"signIn": "success" | "failure" | "cancelled", "delivery": "immediate" | "nextFrame" | "worker"}
    // Missing file or members: success, immediate.
    static std::filesystem::path SettingsFilePath();
    // <persistentDataPath>/game_services_achievements.json: {"achievements": {id: {"percent", "time"}}}.
    static std::filesystem::path AchievementsFilePath();

    LocalGameServices();
    ~LocalGameServices() override;

    void Activate() override;
    bool IsAuthenticated() override;
    void Authenticate(std::function<void(bool)> done) override;
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI() override;
    void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) override;

    // Test scripting: these win over the settings file until cleared (nullopt).
    void SetSignIn(std::optional<SignIn> outcome);
    void SetDelivery(std::optional<Delivery> delivery);

    // Every call in order: "Activate", "IsAuthenticated", "Authenticate", "ShowAchievementsUI",
    // "ShowLeaderboardUI", "ReportProgress <id> <percent>". Safe from any thread.
    std::vector<std::string> Calls() const;
    void ClearCalls();

    // Stored progress by id (percent), read from the file on first use.
    std::map<std::string, double> Progress();
    // The achievements and leaderboards the service knows (assets/settings/GameServices.json).
    const std::vector<CatalogEntry>& Achievements();
    const std::vector<CatalogEntry>& Leaderboards();
    const std::string& PlayerName();

    Screen screenShown() const { return m_screen; }
    GameObject* screenObject() const { return m_screenObject.get(); }
    // Closes the screen as a tap would (the back key and taps come here).
    void CloseScreen();

    // A new run: signed out, no scripting, no calls, no screen; waits for its delivery threads.
    void Reset();
    // Waits for the delivery threads started so far (tests).
    void JoinWorkers();

private:
    void Record(std::string call);
    void Deliver(std::function<void(bool)> done, bool result);
    void OpenScreen(Screen screen);
    void LoadCatalog();
    void LoadProgress();  // with m_mutex held

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::optional<SignIn> m_signIn;
    std::optional<Delivery> m_delivery;
    std::atomic<bool> m_authenticated{false};
    std::vector<std::thread> m_workers;
    std::optional<std::map<std::string, double>> m_progress;

    bool m_catalogLoaded = false;
    std::vector<CatalogEntry> m_achievements, m_leaderboards;
    std::string m_player = "Player";

    Screen m_screen = Screen::None;
    Ref<GameObject> m_screenObject;
    int m_backHook = 0;
};

}  // namespace engine

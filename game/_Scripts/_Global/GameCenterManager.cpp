// Game services.
#include "_Scripts/_Global/GameCenterManager.h"

#include <utility>

#include "_Scripts/_Global/GameData.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

using namespace engine;

namespace {
GameCenterManager::Platform& Installed() {
    static GameCenterManager::Platform platform;
    return platform;
}

void Activate() {
    if (auto& f = Installed().activate) f();
}
bool IsAuthenticated() {
    auto& f = Installed().isAuthenticated;
    return f ? f() : false;
}
void Authenticate(std::function<void(bool)> done) {
    if (auto& f = Installed().authenticate) f(std::move(done));
    else if (done) done(false);
}
void ShowAchievementsScreen() {
    if (auto& f = Installed().showAchievements) f();
}
void ShowLeaderboardScreen() {
    if (auto& f = Installed().showLeaderboard) f();
}
}  // namespace

void GameCenterManager::SetPlatform(Platform platform) { Installed() = std::move(platform); }

void GameCenterManager::Start() {
    Activate();
    if (PlayerPrefs::GetInt(kFailKey, 0) != 0) return;
    GameData::Instance()->protectedFocusAds = true;
    Authenticate([](bool success) { PlayerPrefs::SetInt(kFailKey, success ? 0 : 1); });
}

void GameCenterManager::ShowAchieveMent() {
    GameData::Instance()->protectedFocusAds = true;
    if (IsAuthenticated()) {
        ShowAchievementsScreen();
        return;
    }
    Authenticate([](bool success) {
        if (!success) {
            Log::Info("Failed to authenticate");
            return;
        }
        PlayerPrefs::SetInt(kFailKey, 0);
        ShowAchievementsScreen();
    });
}

void GameCenterManager::ShowLeaderBoard() {
    GameData::Instance()->protectedFocusAds = true;
    if (IsAuthenticated()) {
        ShowLeaderboardScreen();
        return;
    }
    Log::Info("Social not authenticated");
    Authenticate([](bool success) {
        if (!success) {
            Log::Info("Failed to authenticate");
            return;
        }
        PlayerPrefs::SetInt(kFailKey, 0);
        Log::Info("Authenticated, checking achievements");
        ShowLeaderboardScreen();
    });
}

void GameCenterManager::ProgressAchievement(const std::string& achievementId) {
    if (!IsAuthenticated()) return;
    if (auto& f = Installed().reportProgress) f(achievementId, 100.0);
}

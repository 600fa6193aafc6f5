// Game services, over whichever platform engine::GameServices has installed.
#include "_Scripts/_Global/GameCenterManager.h"

#include <functional>
#include <utility>

#include "_Scripts/_Global/GameData.h"
#include "engine/core/Log.h"
#include "engine/loop/MainThread.h"
#include "engine/services/GameServices.h"
#include "engine/storage/Prefs.h"

using namespace engine;

namespace {

// The platform may answer from a thread of its own; what the answer does (the stored marker,
// the log, opening a screen) happens on the main thread, in the order it was asked for.
std::function<void(bool)> OnMainThread(std::function<void(bool)> work) {
    return [work = std::move(work)](bool success) {
        if (MainThread::IsCurrent()) work(success);
        else MainThread::Post([work, success] { work(success); });
    };
}

// Signs in, then opens a screen; the leaderboard's way also logs around the sign-in.
void ShowScreen(void (GameServicesPlatform::*show)(), bool logged) {
    GameData::Instance()->protectedFocusAds = true;
    GameServicesPlatform& platform = GameServices::Current();
    if (platform.IsAuthenticated()) {
        (platform.*show)();
        return;
    }
    if (logged) Log::Info("Social not authenticated");
    platform.Authenticate(OnMainThread([show, logged](bool success) {
        if (!success) {
            Log::Info("Failed to authenticate");
            return;
        }
        PlayerPrefs::SetInt(GameCenterManager::kFailKey, 0);
        if (logged) Log::Info("Authenticated, checking achievements");
        (GameServices::Current().*show)();
    }));
}

}  // namespace

void GameCenterManager::Start() {
    GameServicesPlatform& platform = GameServices::Current();
    platform.Activate();
    if (PlayerPrefs::GetInt(kFailKey, 0) != 0) return;
    GameData::Instance()->protectedFocusAds = true;
    platform.Authenticate(OnMainThread([](bool success) { PlayerPrefs::SetInt(kFailKey, success ? 0 : 1); }));
}

void GameCenterManager::ShowAchieveMent() { ShowScreen(&GameServicesPlatform::ShowAchievementsUI, false); }

void GameCenterManager::ShowLeaderBoard() { ShowScreen(&GameServicesPlatform::ShowLeaderboardUI, true); }

void GameCenterManager::ProgressAchievement(const std::string& achievementId) {
    GameServicesPlatform& platform = GameServices::Current();
    if (!platform.IsAuthenticated()) return;
    platform.ReportProgress(achievementId, 100.0, [](bool) {});
}

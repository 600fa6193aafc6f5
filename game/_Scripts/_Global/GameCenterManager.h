// Sign-in to the game-services platform, achievement reports and the platform's achievement and
// leaderboard screens.
#pragma once

#include <functional>
#include <string>

#include "Quillvane/QVSingleton.h"
#include "_Scripts/_Global/GameData.h"

class GameCenterManager : public QVSingleton<GameCenterManager> {
public:
    // The game-services platform as the game calls it. Until the online-services build installs
    // the real one, a local stand-in answers: nobody is signed in and every sign-in fails.
    struct Platform {
        std::function<void()> activate;
        std::function<bool()> isAuthenticated;
        std::function<void(std::function<void(bool)>)> authenticate;
        std::function<void()> showAchievements;
        std::function<void()> showLeaderboard;
        std::function<void(const std::string& id, double percent)> reportProgress;
    };
    // Members left empty fall back to the stand-in; SetPlatform({}) restores it (tests).
    static void SetPlatform(Platform platform);

    static constexpr const char* kFailKey = GameData::PrefKey::GameCenterFail;

    // First frame: activation, then a sign-in unless the last start-up's sign-in failed.
    void Start() override;
    void Init() {}
    void ShowLeaderBoard();
    void ShowAchieveMent();
    // Complete (100 %) when signed in; dropped otherwise.
    void ProgressAchievement(const std::string& achievementId);
};

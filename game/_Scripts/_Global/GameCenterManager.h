// Sign-in to the game-services platform, achievement reports and the platform's achievement and
// leaderboard screens.
#pragma once

#include <string>

#include "Quillvane/QVSingleton.h"
#include "_Scripts/_Global/GameData.h"

class GameCenterManager : public QVSingleton<GameCenterManager> {
public:
    static constexpr const char* kFailKey = GameData::PrefKey::GameCenterFail;

    // First frame: activation, then a sign-in unless the last start-up's sign-in failed.
    void Start() override;
    void Init() {}
    void ShowLeaderBoard();
    void ShowAchieveMent();
    // Complete (100 %) when signed in; dropped otherwise.
    void ProgressAchievement(const std::string& achievementId);
};

// The game-services platform as the game calls it (sign-in, achievements, the platform's
// screens), with the installed platform; the local stand-in answers until another is installed.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameServicesPlatform {
public:
    virtual ~GameServicesPlatform() = default;
    // Builds the default client configuration, initialises the plug-in with it and makes it the
    // social platform.
    virtual void Activate() = 0;
    virtual bool IsAuthenticated() = 0;
    // The callback runs where the platform delivers it (at once, later on the main thread, or on
    // a thread of its own).
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ReportProgress(const std::string& achievementId, double percent,
                                std::function<void(bool success)> done) = 0;
};

class LocalGameServices;

class GameServices {
public:
    // The installed platform, else the local stand-in.
    static GameServicesPlatform& Current();
    // nullptr goes back to the local stand-in.
    static void Install(std::shared_ptr<GameServicesPlatform> platform);
    static LocalGameServices& Local();
};

}  // namespace engine

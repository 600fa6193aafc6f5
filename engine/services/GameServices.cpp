// Which game-services platform answers: the installed one, else the local stand-in.
#include "engine/services/GameServices.h"

#include <utility>

#include "engine/services/LocalGameServices.h"

namespace engine {
namespace {
std::shared_ptr<GameServicesPlatform>& Installed() {
    static std::shared_ptr<GameServicesPlatform> platform;
    return platform;
}
}  // namespace

GameServicesPlatform& GameServices::Current() {
    if (GameServicesPlatform* p = Installed().get()) return *p;
    return Local();
}

void GameServices::Install(std::shared_ptr<GameServicesPlatform> platform) { Installed() = std::move(platform); }

LocalGameServices& GameServices::Local() {
    static LocalGameServices local;
    return local;
}

}  // namespace engine

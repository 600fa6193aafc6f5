// The local game-services stand-in's achievement and leaderboard screens, drawn over the game
// with the engine's UI: what is unlocked, the player's line of each board, closed by a tap.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

struct GameServicesScreenContent {
    struct Row {
        std::string title, detail;
    };
    bool leaderboard = false;
    std::string heading, summary;
    std::vector<Row> rows;
    std::string more;  // a last line under the rows ("+3 more"), or ""
};

class GameServicesScreen {
public:
    // Sorting order of the screen's canvas: over every canvas of the game.
    static constexpr int kSortingOrder = 30000;
    // Builds the screen at the root of the active scene (kept across loads); a tap anywhere runs
    // `onTap`.
    static GameObject* Build(const GameServicesScreenContent& content, std::function<void()> onTap);
};

}  // namespace engine

// The editor's level check: the markers a level needs, and a solver that plays the board by the
// play controller's own walk rules.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/input/Gestures.h"

class TileManager;
class GameManager;

class MapCheck {
public:
    MapCheck() = delete;

    // Empty when the board holds exactly one start and one goal, on different cells, and at most
    // one gift; else what is wrong.
    static std::string CheckMarkers(const TileManager& board);

    struct Solution {
        std::vector<engine::SwipeDirection> moves;  // the inputs, in order, from the level start
        int tiles = 0;                               // tiles walked in all
        // Seconds of play at the controller's walking speed: each tile, and the input release
        // after each move.
        double seconds = 0;
    };
    // The quickest way to clear the level laid out on the board (the gift first when there is one),
    // moving exactly as the play controller would from the arrows it offers; nothing when the level
    // cannot be cleared. Plans with `play`'s walk on the board's cells and leaves both as found.
    static std::optional<Solution> Solve(TileManager& board, GameManager& play);

    // A Time level gives 3 s a column. Its quickest clear must leave the player this long to
    // choose before each move, or only a player who never stops to think can win it.
    static constexpr double kChoiceSeconds = 1.0;
    static double CountdownSeconds(int columns) { return 3.0 * columns; }
    static bool FitsCountdown(const Solution& s, int columns, double choiceSeconds = kChoiceSeconds) {
        return s.seconds + choiceSeconds * static_cast<double>(s.moves.size()) <= CountdownSeconds(columns);
    }

    // The first-run tutorial asks for a swipe up and then a swipe down: the start must be open
    // upwards, and the walk up must end, without clearing the level, where the cat offers Down.
    static bool SuitsFirstRunTutorial(TileManager& board, GameManager& play);
};

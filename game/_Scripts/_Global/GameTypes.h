// The enumerations that the board, the screens, the popups and the game-wide state share.
#pragma once

#include <cstdint>

enum class GameMode : int32_t { Normal = 0, DarkMode = 1, Time = 2, Christmas = 3 };

// What stands on a maze cell; also the map editor's brush.
enum class TileType : int32_t { None = 0, Start = 1, End = 2, Gift = 3 };

// The kind of a hint payout.
enum class BonusType : int32_t { DailyBonus = 0, FreeFish = 1, OrvaneFreeFish = 2, DailyWatchedAd = 3, ChapterAd = 4, None = 5 };

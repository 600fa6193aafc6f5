// Game-wide state shared by the screens, the board, the play controller and the editor, and the
// progress record "UserData" that keeps it between runs.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "_Scripts/_Global/GameTypes.h"
#include "engine/core/Random.h"

class Static {
public:
    Static() = delete;

    static inline GameMode s_gameMode = GameMode::Normal;
    static inline int32_t s_selectedChapter = 0;  // 0-based
    static inline int32_t s_selectdLevel = 0;     // 1-based within the chapter
    static inline TileType s_selectedTile = TileType::None;
    static inline bool s_isTitle = true;
    // Highest cleared level per chapter (0: none). Loading writes into these in place, so
    // references to them stay good.
    static inline std::array<int32_t, 5> s_mode1LastLevel{};
    static inline std::array<int32_t, 5> s_mode2LastLevel{};
    static inline std::array<int32_t, 5> s_mode3LastLevel{};
    static inline int32_t s_mode4LastLevel = 0;
    static inline bool s_userDataLoaded = false;
    static inline std::string s_dailyBonusTime = "0";  // game-clock second, decimal text
    static inline int32_t s_hintCount = 0;
    // Carried through the record unchanged; nothing in the game sets them.
    static inline bool s_isOpenMode1LastChapter = false;
    static inline bool s_isOpenMode2LastChapter = false;
    static inline bool s_isOpenMode3LastChapter = false;
    static inline int32_t s_shownAdsCount1 = 0;
    static inline int32_t s_shownAdsCount2 = 0;
    static inline int32_t s_shownAdsCount3 = 0;

    static constexpr const char* kUserDataKey = "UserData";
    static constexpr int64_t kDailyBonusInterval = 86400;

    // Stores the record (Base64 of its compact JSON) under "UserData"; false when it is not on
    // disk yet (it is kept and goes with the next save).
    static bool SaveUserData();
    // Reads the stored record over the fields. Never throws: a damaged record, or a damaged
    // value in it, is read as missing (the field keeps its value) with an error in the log.
    static void LoadUserData();
    // Whether LoadUserData has run since the start (or the last ResetToInitialValues): before
    // it, a save would write the initial values over the stored record.
    static bool IsUserDataLoaded() { return s_userDataLoaded; }
    // The record's JSON text for the current fields.
    static std::string UserDataJson();

    // Whole seconds since 2015-01-01 00:00:00 UTC (negative before it).
    static int64_t NowTime();
    static int64_t GameClockSeconds(std::chrono::system_clock::time_point utc);
    // Replaces the device clock (tests); an empty function restores it.
    static void SetUtcClock(std::function<std::chrono::system_clock::time_point()> clock);
    // The same clock as a UTC time point, with its fractions.
    static std::chrono::system_clock::time_point UtcNow();

    // Due once the clock has reached the stored second; text that is not a decimal integer
    // counts as 0. Compared without subtracting, so no value can overflow.
    static bool IsDailyBonusDue();
    static bool IsDailyBonusDue(int64_t now);

    // Draws the items out of the input in random order: the input is left empty.
    template <class T>
    static std::vector<T> ShuffleList(std::vector<T>& inputList) {
        std::vector<T> result;
        result.reserve(inputList.size());
        while (!inputList.empty()) {
            const auto count = static_cast<int32_t>(std::min<size_t>(inputList.size(), INT32_MAX));
            const auto index = static_cast<size_t>(engine::Random::Range(0, count));
            result.push_back(std::move(inputList[index]));
            inputList.erase(inputList.begin() + static_cast<std::ptrdiff_t>(index));
        }
        return result;
    }

    // Every field back to its value at start-up (a fresh process; tests).
    static void ResetToInitialValues();
};

// The player's settings and small counters. Stored properties have no copy in memory: each get
// reads the preferences store and each set writes it (and saves at once).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "Quillvane/QVSingleton.h"

class GameData : public QVSingleton<GameData> {
public:
    // Every preference key of the game, with the type it is stored as. Stored booleans are
    // ints: a set stores 1 or 0, a get is true only for exactly 1.
    struct PrefKey {
        // Read and written here.
        static constexpr const char* isNotificationOn = "isNotificationOn";  // int, default 0
        static constexpr const char* IsSound = "IsSound";                    // int, default 1
        static constexpr const char* DailyWatchAdTime = "DailyWatchAdTime";  // scrambled text, "0"
        static constexpr const char* DailyWatchAdCount = "DailyWatchAdCount";  // scrambled text, 0
        static constexpr const char* IsEffect = "IsEffect";                  // int, default 1
        static constexpr const char* IsJoyPad = "IsJoyPad";                  // int, default 0
        static constexpr const char* IsFootPrint = "IsFootPrint";            // int, default 0
        static constexpr const char* IsFirstTime = "IsFirstTime";            // int, default 1
        static constexpr const char* IsDoneTutorial1 = "IsDoneTutorial1";    // int, default 0
        static constexpr const char* IsDoneTutorial2 = "IsDoneTutorial2";    // int, default 0
        static constexpr const char* IsReviewed = "IsReviewed";              // int: the answered review id, 0
        static constexpr const char* ReviewPlayCount = "ReviewPlayCount";    // int, default 0
        static constexpr const char* StipulationAllowedEU = "StipulationAllowedEU";  // int, default 0
        // Used directly by other classes.
        static constexpr const char* UserData = "UserData";                  // text: the progress record
        static constexpr const char* StipulationAllowed = "StipulationAllowed";  // int: Korean agreements given
        static constexpr const char* GameCenterFail = "GameCenterFail";      // int: last start-up sign-in failed
        static constexpr const char* FirstInstall = "FirstInstall";          // text: ticks of the first start's UTC date
        static constexpr const char* StrictRetentionDay1 = "StrictRetentionDay1";  // int: event sent
        static constexpr const char* StrictRetentionDay2 = "StrictRetentionDay2";
        static constexpr const char* StrictRetentionDay3 = "StrictRetentionDay3";
        static constexpr const char* StrictRetentionDay7 = "StrictRetentionDay7";
        static constexpr const char* OrvaneGiftTime = "OrvaneGiftTime";      // text: game-clock second + 86400
    };

    // Country codes read as EU, in the order they are compared.
    static constexpr std::array<std::string_view, 28> kEUCountryCodes = {
        "GR", "NL", "DK", "DE", "LV", "RO", "LU", "LT", "MT", "BE", "BG", "SE", "ES", "SK",
        "SI", "IE", "EE", "GB", "AT", "IT", "CZ", "HR", "CY", "PT", "PL", "FR", "FI", "HU"};

    GameData();
    void Awake() override;

    // Set while an outside screen (ad, game services) is or was just in front of the game.
    // Written from the ad SDK's thread too.
    std::atomic<bool> protectedFocusAds{false};

    // How many rewarded videos the watched-ad ladder pays a day; in memory only.
    int32_t DailyWatchAdMaxCount() const { return m_dailyWatchAdMaxCount; }
    void SetDailyWatchAdMaxCount(int32_t value) { m_dailyWatchAdMaxCount = value; }

    bool IsNotificationOn() const;
    void SetIsNotificationOn(bool value);  // no explicit save
    bool IsSound() const;
    void SetIsSound(bool value);
    // The ladder's next reset moment (game-clock seconds as text), stored scrambled.
    std::string DailyWatchAdTime() const;
    void SetDailyWatchAdTime(std::string_view value);
    // Videos paid since the ladder's last reset, stored scrambled.
    int32_t DailyWatchAdCount() const;
    void SetDailyWatchAdCount(int32_t value);
    bool IsEffect() const;
    void SetIsEffect(bool value);
    bool IsJoyPad() const;
    void SetIsJoyPad(bool value);
    bool IsFootPrint() const;
    void SetIsFootPrint(bool value);
    bool IsFirstTime() const;
    void SetIsFirstTime(bool value);
    bool IsDoneTutorial1() const;
    void SetIsDoneTutorial1(bool value);
    bool IsDoneTutorial2() const;
    void SetIsDoneTutorial2(bool value);
    // Answered for the current remote review id: raising the id remotely asks again.
    bool IsReviewed() const;
    void SetIsReviewed(bool value);
    int32_t ReviewPlayCount() const;
    void SetReviewPlayCount(int32_t value);
    // Always true outside the EU; inside, true once the consent was stored.
    bool IsAcceptedStipulationEU() const;
    void SetIsAcceptedStipulationEU(bool value);

    bool IsLocaleEU() const;

private:
    int32_t m_dailyWatchAdMaxCount;
};

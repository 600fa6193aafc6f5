// The player's settings and counters in the preferences store.
#include "_Scripts/_Global/GameData.h"

#include <cctype>
#include <stdexcept>

#include "Quillvane/QVCipher.h"
#include "Quillvane/QVMisc.h"
#include "Quillvane/QVNative.h"
#include "_Scripts/_Global/ConfigManager.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"

using engine::PlayerPrefs;

namespace {

// Converts the player's settings to and from the ints and strings of the preferences store. Plain
// switches pass through GetFlag and SetFlag, where the getter's second argument decides what a
// player sees before the first set. The two daily ad values pass through a scrambling pair that
// logs failures instead of throwing them on. The review and consent answers have rules of their
// own: one depends on an id held by ConfigManager, the other on the device's country code.
bool GetFlag(const char* key, int32_t defaultValue) { return PlayerPrefs::GetInt(key, defaultValue) == 1; }

void SetFlag(const char* key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
    PlayerPrefs::Save();
}

// The unscrambled text under `key`; "0" when nothing was stored (kept as "-1") and when the
// stored text cannot be unscrambled (logged: a damaged value must not stop the ladder).
std::string ReadScrambled(const char* key) {
    // The "-1" default marks an absent key, so that case returns before any unscrambling is tried.
    const std::string stored = PlayerPrefs::GetString(key, "-1");
    if (stored == "-1") return "0";
    try {
        return QVCipher::DecryptXOR(stored);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("GameData: ") + key + " could not be read: " + e.what());
        return "0";
    }
}

// If scrambling throws, SetString is not reached and the previously stored text stays in place.
void WriteScrambled(const char* key, std::string_view text) {
    try {
        PlayerPrefs::SetString(key, QVCipher::EncryptXOR(text));
        PlayerPrefs::Save();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("GameData: ") + key + " could not be stored: " + e.what());
    }
}

}  // namespace

// The daily maximum is not stored, so each start begins at 5 again.
GameData::GameData() : m_dailyWatchAdMaxCount(5) {}

void GameData::Awake() { QVSingleton<GameData>::Awake(); }

bool GameData::IsNotificationOn() const { return GetFlag(PrefKey::isNotificationOn, 0); }
void GameData::SetIsNotificationOn(bool value) { PlayerPrefs::SetInt(PrefKey::isNotificationOn, value ? 1 : 0); }

bool GameData::IsSound() const { return GetFlag(PrefKey::IsSound, 1); }
void GameData::SetIsSound(bool value) { SetFlag(PrefKey::IsSound, value); }

std::string GameData::DailyWatchAdTime() const { return ReadScrambled(PrefKey::DailyWatchAdTime); }
void GameData::SetDailyWatchAdTime(std::string_view value) { WriteScrambled(PrefKey::DailyWatchAdTime, value); }

int32_t GameData::DailyWatchAdCount() const {
    // Two fallbacks end in 0: an absent or damaged entry arrives as "0", and text that does not
    // parse as a 32-bit integer takes value_or(0).
    return QVMisc::ParseInt32(ReadScrambled(PrefKey::DailyWatchAdCount)).value_or(0);
}
void GameData::SetDailyWatchAdCount(int32_t value) { WriteScrambled(PrefKey::DailyWatchAdCount, std::to_string(value)); }

bool GameData::IsEffect() const { return GetFlag(PrefKey::IsEffect, 1); }
void GameData::SetIsEffect(bool value) { SetFlag(PrefKey::IsEffect, value); }

bool GameData::IsJoyPad() const { return GetFlag(PrefKey::IsJoyPad, 0); }
void GameData::SetIsJoyPad(bool value) { SetFlag(PrefKey::IsJoyPad, value); }

bool GameData::IsFootPrint() const { return GetFlag(PrefKey::IsFootPrint, 0); }
void GameData::SetIsFootPrint(bool value) { SetFlag(PrefKey::IsFootPrint, value); }

bool GameData::IsFirstTime() const { return GetFlag(PrefKey::IsFirstTime, 1); }
void GameData::SetIsFirstTime(bool value) { SetFlag(PrefKey::IsFirstTime, value); }

bool GameData::IsDoneTutorial1() const { return GetFlag(PrefKey::IsDoneTutorial1, 0); }
void GameData::SetIsDoneTutorial1(bool value) { SetFlag(PrefKey::IsDoneTutorial1, value); }

bool GameData::IsDoneTutorial2() const { return GetFlag(PrefKey::IsDoneTutorial2, 0); }
void GameData::SetIsDoneTutorial2(bool value) { SetFlag(PrefKey::IsDoneTutorial2, value); }

bool GameData::IsReviewed() const {
    // With id 1 answered, the store holds 1; once the remote id becomes 2 the comparison fails and
    // the player counts as not asked. Since 0 stands for no answer, the id has to be nonzero.
    return PlayerPrefs::GetInt(PrefKey::IsReviewed, 0) == ConfigManager::Instance()->REVIEW_POPUP_ID;
}
void GameData::SetIsReviewed(bool value) {
    // Stores the id in force at this moment, so an answer given before new remote values are
    // copied in counts for the old id.
    PlayerPrefs::SetInt(PrefKey::IsReviewed, value ? ConfigManager::Instance()->REVIEW_POPUP_ID : 0);
    PlayerPrefs::Save();
}

int32_t GameData::ReviewPlayCount() const { return PlayerPrefs::GetInt(PrefKey::ReviewPlayCount, 0); }
void GameData::SetReviewPlayCount(int32_t value) {
    PlayerPrefs::SetInt(PrefKey::ReviewPlayCount, value);
    PlayerPrefs::Save();
}

bool GameData::IsAcceptedStipulationEU() const {
    // The locale is checked on each call, and outside the listed countries the stored answer is
    // not consulted.
    if (!IsLocaleEU()) return true;
    return GetFlag(PrefKey::StipulationAllowedEU, 0);
}
void GameData::SetIsAcceptedStipulationEU(bool value) { SetFlag(PrefKey::StipulationAllowedEU, value); }

bool GameData::IsLocaleEU() const {
    std::string code = QVNative::Instance()->UserLocaleCountryCode();
    // The table is in capitals, so "de" has to become "DE" to match. The cast to unsigned char is
    // needed because toupper is undefined for negative char values.
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The whole code must match; an empty or three-letter code finds no entry and gives false.
    for (std::string_view eu : kEUCountryCodes)
        if (code == eu) return true;
    return false;
}

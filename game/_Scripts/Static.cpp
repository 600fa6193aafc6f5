// Game-wide state and the progress record.
#include "_Scripts/Static.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "Quillvane/QVMisc.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/text/Base64.h"
#include "engine/text/NumberRead.h"
#include "engine/text/Utf.h"

namespace {

using ordered_json = nlohmann::ordered_json;

// 2015-01-01 00:00:00 UTC in Unix seconds.
constexpr int64_t kGameEpoch = 1420070400;

// An empty function means the device clock, which is why NowTime and UtcNow test it before
// calling. The local static is built on first use, so it does not depend on initialisation order
// between source files.
std::function<std::chrono::system_clock::time_point()>& UtcClock() {
    static std::function<std::chrono::system_clock::time_point()> clock;
    return clock;
}

// Only logs; keeping the current value is up to the caller, which must leave its field unwritten.
void Damaged(const std::string& what) { engine::Log::Error("UserData: " + what + "; keeping the current value"); }

// A JSON number as a 32-bit int, truncated toward zero; none for any other value.
std::optional<int32_t> ReadInt(const ordered_json& v) { return engine::JsonInt32(v); }

// Present and not null: a missing or null key leaves its field alone without complaint.
const ordered_json* Member(const ordered_json& record, const char* key) {
    // The record must be a JSON object, which LoadUserData checks first. The returned pointer
    // points into the record and is good only while that lives unchanged.
    auto it = record.find(key);
    if (it == record.end() || it->is_null()) return nullptr;
    return &*it;
}

void ReadString(const ordered_json& record, const char* key, std::string& field) {
    const ordered_json* v = Member(record, key);
    if (!v) return;
    if (v->is_string()) field = v->get<std::string>();
    else Damaged(std::string(key) + " is not a string");
}

// The field is written only after a successful conversion, so a stored text such as "abc" leaves
// the previous count in place.
void ReadNumber(const ordered_json& record, const char* key, int32_t& field) {
    const ordered_json* v = Member(record, key);
    if (!v) return;
    if (auto n = ReadInt(*v)) field = *n;
    else Damaged(std::string(key) + " is not a 32-bit number");
}

// Strict about the type: a stored 0 or 1 is a number, so it is reported and the flag stays as it
// was.
void ReadBool(const ordered_json& record, const char* key, bool& field) {
    const ordered_json* v = Member(record, key);
    if (!v) return;
    if (v->is_boolean()) field = v->get<bool>();
    else Damaged(std::string(key) + " is not a boolean");
}

// Stored elements overwrite entries from index 0; entries past them keep their values. A value
// that is not an array of at most five 32-bit numbers is read as missing as a whole.
void ReadArray(const ordered_json& record, const char* key, std::array<int32_t, 5>& field) {
    const ordered_json* v = Member(record, key);
    if (!v) return;
    // The size test also keeps next[i] below within its five entries. Shorter arrays are accepted:
    // [3,7] read over 1,1,1,1,1 gives 3,7,1,1,1.
    if (!v->is_array() || v->size() > field.size()) {
        Damaged(std::string(key) + " is not an array of at most 5 numbers");
        return;
    }
    // Elements go into a copy that replaces the field only at the end, so [4,"x"] changes nothing
    // instead of leaving the 4 behind.
    std::array<int32_t, 5> next = field;
    for (size_t i = 0; i < v->size(); ++i) {
        auto n = ReadInt((*v)[i]);
        if (!n) {
            Damaged(std::string(key) + " holds an element that is not a 32-bit number");
            return;
        }
        next[i] = *n;
    }
    field = next;
}

ordered_json ArrayJson(const std::array<int32_t, 5>& a) {
    ordered_json out = ordered_json::array();
    for (int32_t v : a) out.push_back(v);
    return out;
}

}  // namespace

// The ordered JSON type keeps keys in insertion order, so equal fields give equal text. The key
// names must match those in LoadUserData: a key renamed on one side only is treated as missing
// there, without any log entry.
std::string Static::UserDataJson() {
    ordered_json record = ordered_json::object();
    record["DailyBonusTime"] = s_dailyBonusTime;
    record["Mode1LastLevel"] = ArrayJson(s_mode1LastLevel);
    record["Mode2LastLevel"] = ArrayJson(s_mode2LastLevel);
    record["Mode3LastLevel"] = ArrayJson(s_mode3LastLevel);
    record["Mode4LastLevel"] = s_mode4LastLevel;
    record["IsOpenMode1LastChapter"] = s_isOpenMode1LastChapter;
    record["IsOpenMode2LastChapter"] = s_isOpenMode2LastChapter;
    record["IsOpenMode3LastChapter"] = s_isOpenMode3LastChapter;
    record["HintCount"] = s_hintCount;
    record["ShownAdsCount1"] = s_shownAdsCount1;
    record["ShownAdsCount2"] = s_shownAdsCount2;
    record["ShownAdsCount3"] = s_shownAdsCount3;
    // Compact, standard escaping; invalid UTF-8 in the time text becomes U+FFFD rather than
    // an exception.
    return record.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// Writes whatever the fields hold at this moment and does not check that a load came first;
// callers can ask IsUserDataLoaded.
bool Static::SaveUserData() { return engine::PlayerPrefs::SetString(kUserDataKey, QVMisc::EncodeBase64(UserDataJson())); }

void Static::LoadUserData() {
    // Set before anything can fail or return early, so an absent or damaged record also counts as
    // loaded and does not hold back later saves that check the flag.
    s_userDataLoaded = true;
    try {
        const std::string stored = engine::PlayerPrefs::GetString(kUserDataKey, "");
        // Nothing stored, as on a first run, is normal: the fields keep their values and no error
        // is logged.
        if (stored.empty()) return;
        const auto bytes = engine::Base64Decode(stored);
        if (!bytes) {
            engine::Log::Error("UserData: the stored record is not Base64; progress left as it was");
            return;
        }
        if (!engine::IsValidUtf8(*bytes)) {
            engine::Log::Error("UserData: the stored record is not UTF-8; progress left as it was");
            return;
        }
        // With exceptions switched off, a syntax error yields a discarded value, which is not an
        // object. The next test therefore catches broken text as well as valid JSON of another
        // kind, such as an array.
        const ordered_json record = ordered_json::parse(*bytes, nullptr, false);
        if (!record.is_object()) {
            engine::Log::Error("UserData: the stored record is not a JSON object; progress left as it was");
            return;
        }
        // Each call deals with one key by itself, so a damaged value costs only that field and the
        // following ones are still read.
        ReadString(record, "DailyBonusTime", s_dailyBonusTime);
        ReadArray(record, "Mode1LastLevel", s_mode1LastLevel);
        ReadArray(record, "Mode2LastLevel", s_mode2LastLevel);
        ReadArray(record, "Mode3LastLevel", s_mode3LastLevel);
        ReadNumber(record, "Mode4LastLevel", s_mode4LastLevel);
        ReadBool(record, "IsOpenMode1LastChapter", s_isOpenMode1LastChapter);
        ReadBool(record, "IsOpenMode2LastChapter", s_isOpenMode2LastChapter);
        ReadBool(record, "IsOpenMode3LastChapter", s_isOpenMode3LastChapter);
        ReadNumber(record, "HintCount", s_hintCount);
        ReadNumber(record, "ShownAdsCount1", s_shownAdsCount1);
        ReadNumber(record, "ShownAdsCount2", s_shownAdsCount2);
        ReadNumber(record, "ShownAdsCount3", s_shownAdsCount3);
    } catch (const std::exception& e) {
        // Loading must never take the game down.
        engine::Log::Error(std::string("UserData: could not be read: ") + e.what());
    }
}

// One day after the epoch gives 86400. Because of the truncation, half a second before the epoch
// gives 0 and 1.5 seconds before it gives -1.
int64_t Static::GameClockSeconds(std::chrono::system_clock::time_point utc) {
    using namespace std::chrono;
    const system_clock::time_point epoch{seconds(kGameEpoch)};
    // duration_cast truncates toward zero, as the game clock does.
    return duration_cast<seconds>(utc - epoch).count();
}

int64_t Static::NowTime() {
    const auto& clock = UtcClock();
    return GameClockSeconds(clock ? clock() : std::chrono::system_clock::now());
}

// Uses the same replaceable clock as NowTime, so a clock set through SetUtcClock moves both
// together.
std::chrono::system_clock::time_point Static::UtcNow() {
    const auto& clock = UtcClock();
    return clock ? clock() : std::chrono::system_clock::now();
}

void Static::SetUtcClock(std::function<std::chrono::system_clock::time_point()> clock) { UtcClock() = std::move(clock); }

bool Static::IsDailyBonusDue() { return IsDailyBonusDue(NowTime()); }

// With 86400 stored, the bonus is not due at 86399 and is due at 86400. The initial "0" is due at
// once, unless the clock stands before 2015 and now is negative.
bool Static::IsDailyBonusDue(int64_t now) {
    // stored - now < 1, written as stored <= now.
    const int64_t stored = QVMisc::ParseInt64(s_dailyBonusTime).value_or(0);
    return stored <= now;
}

// Touches only the fields in memory: the stored record and a clock set through SetUtcClock stay as
// they are.
void Static::ResetToInitialValues() {
    // Makes IsUserDataLoaded false again, so the initial values set below are not taken for loaded
    // progress.
    s_userDataLoaded = false;
    s_gameMode = GameMode::Normal;
    s_selectedChapter = 0;
    s_selectdLevel = 0;
    s_selectedTile = TileType::None;
    s_isTitle = true;
    // Filled in place, so references to these arrays held elsewhere stay valid and see the zeros.
    s_mode1LastLevel.fill(0);
    s_mode2LastLevel.fill(0);
    s_mode3LastLevel.fill(0);
    s_mode4LastLevel = 0;
    s_dailyBonusTime = std::string("0");  // move-assigned: g++ 12 warns falsely on assigning a literal
    s_hintCount = 0;
    s_isOpenMode1LastChapter = s_isOpenMode2LastChapter = s_isOpenMode3LastChapter = false;
    s_shownAdsCount1 = s_shownAdsCount2 = s_shownAdsCount3 = 0;
}

// Local remote-configuration stand-in.
#include "engine/services/RemoteConfig.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/text/NumberRead.h"
#include "engine/loop/MainThread.h"
#include "engine/loop/Player.h"
#include "engine/storage/Files.h"

namespace engine {

using json = nlohmann::json;

// Keeps three layers of values: defaults, the last successful fetch, and the activated set, which
// GetValue searches before the defaults. FetchAsync fills the fetched layer from the server file
// and ActivateAsync copies it over the activated one, so a fetched value stays unseen until then.
// Both layers and the fetch info go to a state file and are read back when the default instance is
// built; defaults and scripted settings live in memory only. A pending fetch holds this state
// weakly, so it can tell that its instance is gone.
struct RemoteConfig::State {
    nlohmann::ordered_json defaults = nlohmann::ordered_json::object();
    json fetched = json::object();    // values of the last successful fetch
    bool hasFetched = false;
    json activated = json::object();  // the current remote values
    int64_t activatedFetchTimeMs = -1;
    ConfigInfo info;
    std::optional<FetchFailureReason> scriptedFailure;
    int64_t scriptedThrottleEndMs = 0;
    bool missingInfo = false;
};

namespace {

int64_t NowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

const char* StatusName(LastFetchStatus s) {
    switch (s) {
        case LastFetchStatus::Success: return "success";
        case LastFetchStatus::Failure: return "failure";
        case LastFetchStatus::Pending: return "pending";
    }
    return "pending";
}

const char* ReasonName(FetchFailureReason r) {
    switch (r) {
        case FetchFailureReason::Invalid: return "invalid";
        case FetchFailureReason::Throttled: return "throttled";
        case FetchFailureReason::Error: return "error";
    }
    return "invalid";
}

// Reads back what StatusName writes; any other word in an edited file counts as pending.
LastFetchStatus StatusFrom(const std::string& s) {
    if (s == "success") return LastFetchStatus::Success;
    if (s == "failure") return LastFetchStatus::Failure;
    return LastFetchStatus::Pending;
}

FetchFailureReason ReasonFrom(const std::string& s) {
    if (s == "throttled") return FetchFailureReason::Throttled;
    if (s == "error") return FetchFailureReason::Error;
    return FetchFailureReason::Invalid;
}

std::string Field(const json& j, const char* key, std::string fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// A time in milliseconds; a value that is not a 64-bit number (an edited file) reads as the fallback.
int64_t Field(const json& j, const char* key, int64_t fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    const std::optional<int64_t> n = JsonInt64(*it);
    if (!n) Log::Warning(std::string("RemoteConfig: the kept state's \"") + key + "\" is not a 64-bit number");
    return n.value_or(fallback);
}

// Each member has its own fallback, so one bad entry does not cost the others.
void LoadState(RemoteConfig::State& s) {
    auto text = files::ReadAll(RemoteConfig::StateFilePath());
    if (!text) return;
    const json j = json::parse(*text, nullptr, false);
    if (!j.is_object()) {
        Log::Warning("RemoteConfig: the kept state is damaged; starting without fetched values");
        return;
    }
    // The member's presence marks a fetch as done, even when it is an empty object; SaveState
    // writes it under the same rule.
    if (auto it = j.find("fetched"); it != j.end() && it->is_object()) {
        s.fetched = *it;
        s.hasFetched = true;
    }
    if (auto it = j.find("activated"); it != j.end() && it->is_object()) s.activated = *it;
    // The fallbacks differ on purpose of the comparison in ActivateAsync: with both times missing,
    // -1 against 0 still makes the kept fetch count as not yet activated.
    s.activatedFetchTimeMs = Field(j, "activatedFetchTimeMs", -1);
    s.info.fetchTimeMs = Field(j, "fetchTimeMs", 0);
    s.info.lastFetchStatus = StatusFrom(Field(j, "lastFetchStatus", "pending"));
    s.info.lastFetchFailureReason = ReasonFrom(Field(j, "lastFetchFailureReason", "invalid"));
    s.info.throttledEndTimeMs = Field(j, "throttledEndTimeMs", 0);
}

void SaveState(const RemoteConfig::State& s) {
    nlohmann::ordered_json j;
    if (s.hasFetched) j["fetched"] = s.fetched;
    j["activated"] = s.activated;
    j["activatedFetchTimeMs"] = s.activatedFetchTimeMs;
    j["fetchTimeMs"] = s.info.fetchTimeMs;
    j["lastFetchStatus"] = StatusName(s.info.lastFetchStatus);
    j["lastFetchFailureReason"] = ReasonName(s.info.lastFetchFailureReason);
    j["throttledEndTimeMs"] = s.info.throttledEndTimeMs;
    // Bytes that are not valid UTF-8 are written as U+FFFD; the default handler would throw.
    files::WriteAtomic(RemoteConfig::StateFilePath(), j.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
}

std::unique_ptr<RemoteConfig>& Current() {
    static std::unique_ptr<RemoteConfig> current;
    return current;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

int64_t ClampToInt64(double d) {
    // NaN is caught first, since the sign test below would turn it into INT64_MIN.
    if (std::isnan(d)) return 0;
    if (const std::optional<int64_t> n = DoubleToInt64(d)) return *n;
    return d > 0 ? INT64_MAX : INT64_MIN;
}

}  // namespace

std::string FormatDateTime(int64_t unixMillis) {
    // Floor to whole seconds, also before 1970.
    int64_t secs = unixMillis / 1000;
    // Division truncates toward zero, so -1500 ms gives -1 with a remainder of -500; one less
    // makes it -2, which prints as 1969-12-31 23:59:58.
    if (unixMillis % 1000 < 0) --secs;
    const auto t = static_cast<std::time_t>(secs);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return "?";
    // Even the largest 64-bit millisecond count gives a nine-digit year, 24 characters in all,
    // which fits.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

int64_t ConfigValue::LongValue() const {
    if (m_value.is_boolean()) return m_value.get<bool>() ? 1 : 0;
    // Asked before is_number_integer(), which is also true for unsigned numbers. A value above
    // INT64_MAX is capped rather than wrapped to a negative one.
    if (m_value.is_number_unsigned()) {
        const auto u = m_value.get<uint64_t>();
        return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
    }
    if (m_value.is_number_integer()) return m_value.get<int64_t>();
    if (m_value.is_number_float()) return ClampToInt64(m_value.get<double>());
    if (m_value.is_string()) {
        std::string_view s = Trim(m_value.get_ref<const std::string&>());
        // std::from_chars accepts a leading minus but no plus, so "+5" would otherwise read as 0.
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        int64_t v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole text has to be the number. "12abc" stops early and "99999999999999999999" is
        // out of range, so both give 0, whereas a JSON number that large is capped.
        if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return v;
    }
    return 0;
}

double ConfigValue::DoubleValue() const {
    if (m_value.is_boolean()) return m_value.get<bool>() ? 1 : 0;
    if (m_value.is_number()) return m_value.get<double>();
    if (m_value.is_string()) {
        const std::string s(Trim(m_value.get_ref<const std::string&>()));
        // std::stod throws on text without a number, such as "", and on an out-of-range one such
        // as "1e999"; both end in the 0 below.
        try {
            size_t used = 0;
            const double d = std::stod(s, &used);
            // "1.5x" uses three of four characters and is refused.
            if (used == s.size()) return d;
        } catch (const std::exception&) {
        }
    }
    return 0;
}

bool ConfigValue::BooleanValue() const {
    if (m_value.is_boolean()) return m_value.get<bool>();
    // Any number but zero is true, so 2 is true while the string "2" is not in the list below and
    // gives false.
    if (m_value.is_number()) return m_value.get<double>() != 0;
    if (m_value.is_string()) {
        std::string s(Trim(m_value.get_ref<const std::string&>()));
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s == "1" || s == "true" || s == "t" || s == "yes" || s == "y" || s == "on";
    }
    return false;
}

std::string ConfigValue::StringValue() const {
    if (m_value.is_string()) return m_value.get<std::string>();
    if (m_value.is_null()) return "";
    // Other kinds come out as compact JSON, such as true or [1,2]. Strings have returned above, so
    // they carry no quotes.
    return m_value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Builds the instance from the state file on first use and again after a reset. Activated values
// therefore survive a reset, while defaults must be set anew, and a reference kept from before the
// reset is no longer valid.
RemoteConfig& RemoteConfig::DefaultInstance() {
    // The static initialiser runs once, so one reset handler is registered however often the
    // instance is rebuilt.
    static const bool hooked = [] {
        Player::AddResetHandler([] { RemoteConfig::ResetDefaultInstance(); });
        return true;
    }();
    (void)hooked;
    auto& current = Current();
    if (!current) {
        auto state = std::make_shared<State>();
        LoadState(*state);
        current = std::make_unique<RemoteConfig>(std::move(state));
    }
    return *current;
}

void RemoteConfig::ResetDefaultInstance() { Current().reset(); }

std::filesystem::path RemoteConfig::ServerFilePath() {
    return std::filesystem::path(Application::persistentDataPath()) / "remote_config.json";
}

std::filesystem::path RemoteConfig::StateFilePath() {
    return std::filesystem::path(Application::persistentDataPath()) / "remote_config_state.json";
}

Task<std::monostate> RemoteConfig::SetDefaultsAsync(const nlohmann::ordered_json& defaults) {
    // Replaces the whole set rather than merging; anything but an object clears it.
    m_state->defaults = defaults.is_object() ? defaults : nlohmann::ordered_json::object();
    return Task<std::monostate>::FromResult({});
}

Task<std::monostate> RemoteConfig::FetchAsync() {
    TaskCompletionSource<std::monostate> done;
    // The "network" answers at the end of the frame; a reset before then drops the answer.
    std::weak_ptr<State> weak = m_state;
    MainThread::Post([weak, done]() mutable {
        auto s = weak.lock();
        if (!s) return;
        // Leaves the fetched values and their fetch time alone, so a failed fetch does not disturb
        // what an earlier one brought.
        auto fail = [&](FetchFailureReason reason, const std::string& why) {
            s->info.lastFetchStatus = LastFetchStatus::Failure;
            s->info.lastFetchFailureReason = reason;
            if (reason == FetchFailureReason::Throttled) s->info.throttledEndTimeMs = s->scriptedThrottleEndMs;
            SaveState(*s);
            done.SetError(why);
        };
        // A scripted failure wins before the server file is looked at.
        if (s->scriptedFailure) {
            fail(*s->scriptedFailure, "fetch failed (scripted)");
            return;
        }
        // No server file at all is a successful fetch of no values; one that cannot be read or
        // parsed is a failure.
        json values = json::object();
        const auto path = ServerFilePath();
        if (files::Exists(path)) {
            auto text = files::ReadAll(path);
            values = text ? json::parse(*text, nullptr, false) : json();
            if (!values.is_object()) {
                Log::Warning("RemoteConfig: remote_config.json is not a JSON object; the fetch failed");
                fail(FetchFailureReason::Error, "the server's answer is not a JSON object");
                return;
            }
        }
        s->fetched = std::move(values);
        s->hasFetched = true;
        s->info.fetchTimeMs = NowMillis();
        s->info.lastFetchStatus = LastFetchStatus::Success;
        // State is complete and saved before the result is set, so a continuation can activate the
        // new values straight away.
        SaveState(*s);
        done.SetResult({});
    });
    return done.task();
}

Task<bool> RemoteConfig::ActivateAsync() {
    State& s = *m_state;
    bool changed = false;
    // The fetch time tells whether this fetch was activated before, so a second call without a new
    // fetch changes nothing and returns false.
    if (s.hasFetched && s.activatedFetchTimeMs != s.info.fetchTimeMs) {
        // Compared before the copy. A new fetch with the same values is marked as activated and
        // saved, yet the result is false.
        changed = s.activated != s.fetched;
        s.activated = s.fetched;
        s.activatedFetchTimeMs = s.info.fetchTimeMs;
        SaveState(s);
    }
    return Task<bool>::FromResult(changed);
}

std::optional<ConfigInfo> RemoteConfig::Info() const {
    if (m_state->missingInfo) return std::nullopt;
    return m_state->info;
}

ConfigValue RemoteConfig::GetValue(std::string_view key) const {
    const std::string k(key);
    if (auto it = m_state->activated.find(k); it != m_state->activated.end()) return {*it, ValueSource::RemoteValue};
    // The copy from ordered_json to json sorts an object's keys, so a default object does not keep
    // the order it was given in.
    if (auto it = m_state->defaults.find(k); it != m_state->defaults.end())
        return {json(*it), ValueSource::DefaultValue};
    return {};
}

// Holds for each following fetch until called with nullopt. The end time is used only when the
// reason is Throttled.
void RemoteConfig::ScriptFetchFailure(std::optional<FetchFailureReason> reason, int64_t throttleEndMs) {
    m_state->scriptedFailure = reason;
    m_state->scriptedThrottleEndMs = throttleEndMs;
}

void RemoteConfig::SimulateMissingInfo(bool missing) { m_state->missingInfo = missing; }

}  // namespace engine

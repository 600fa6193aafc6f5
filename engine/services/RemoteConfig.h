// Local stand-in for the remote-configuration SDK. Defaults are registered per run; a fetch reads
// <data>/remote_config.json (the developer-editable "server") a frame later; activation makes the
// last successful fetch current. Fetched and activated values are kept on disk, so a value
// fetched in one run is what a later run activates.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/loop/Task.h"

namespace engine {

enum class ValueSource { StaticValue, DefaultValue, RemoteValue };

// One configuration value with the SDK's conversions.
class ConfigValue {
public:
    ConfigValue() = default;
    ConfigValue(nlohmann::json value, ValueSource source) : m_value(std::move(value)), m_source(source) {}

    ValueSource source() const { return m_source; }
    // Numbers truncated and clamped to 64 bits, booleans 1 or 0, decimal text parsed; else 0.
    int64_t LongValue() const;
    double DoubleValue() const;
    // Booleans as they are, numbers other than 0, and the texts 1, true, t, yes, y, on
    // (any case); else false.
    bool BooleanValue() const;
    // Text as it is; anything else as compact JSON; nothing as the empty text.
    std::string StringValue() const;

private:
    nlohmann::json m_value;
    ValueSource m_source = ValueSource::StaticValue;
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

// About the last fetch that finished (in any run): Pending until one ever has.
struct ConfigInfo {
    int64_t fetchTimeMs = 0;  // Unix milliseconds of the last successful fetch; 0: never
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    int64_t throttledEndTimeMs = 0;
};

// "yyyy-MM-dd HH:mm:ss" in UTC.
std::string FormatDateTime(int64_t unixMillis);

class RemoteConfig {
public:
    // Main thread only. Do not keep the reference across a reset.
    static RemoteConfig& DefaultInstance();
    // Forgets everything held in memory, as a new run does: the next DefaultInstance reads the
    // state kept on disk again. The frame loop's reset calls it.
    static void ResetDefaultInstance();

    // <persistentDataPath>/remote_config.json: a JSON object of key to value.
    static std::filesystem::path ServerFilePath();
    // <persistentDataPath>/remote_config_state.json: fetched and activated values, fetch status.
    static std::filesystem::path StateFilePath();

    // Replaces this run's defaults (a JSON object); completed at once.
    Task<std::monostate> SetDefaultsAsync(const nlohmann::ordered_json& defaults);
    // Reads the server file at the end of the frame. A missing file is a server that defines
    // nothing; a file that is not a JSON object fails the fetch with the reason Error.
    Task<std::monostate> FetchAsync();
    // Makes the last successful fetch current; true when that changed the current values.
    Task<bool> ActivateAsync();
    std::optional<ConfigInfo> Info() const;
    // The activated value of the key, else its default, else an empty static value.
    ConfigValue GetValue(std::string_view key) const;

    // Scripting for tests: fetches fail with this reason until cleared (nullopt); a
    // throttled failure reports `throttleEndMs`. And a service that has no fetch information.
    void ScriptFetchFailure(std::optional<FetchFailureReason> reason, int64_t throttleEndMs = 0);
    void SimulateMissingInfo(bool missing);

    struct State;
    explicit RemoteConfig(std::shared_ptr<State> state) : m_state(std::move(state)) {}

private:
    std::shared_ptr<State> m_state;
};

}  // namespace engine

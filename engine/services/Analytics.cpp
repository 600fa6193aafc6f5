// Local analytics stand-in.
#include "engine/services/Analytics.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The event log is kept to about this size (the older events in "<file>.1").
constexpr uint64_t kEventLogMaxBytes = 1024 * 1024;

// The mutex guards the file alone. The two atomics are read and written without it, so the
// collection switch can be tested without waiting for an append in progress.
struct State {
    std::mutex mutex;  // serialises appends to the log file
    std::unique_ptr<BoundedFile> file;  // for the data folder in use
    std::atomic<bool> collecting{true};
    std::atomic<DependencyStatus> dependencies{DependencyStatus::Available};
};

State& S() {
    static State state;
    return state;
}

int64_t NowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) { S().collecting = enabled; }
bool Analytics::IsAnalyticsCollectionEnabled() { return S().collecting; }

// Worked out afresh on each call, so LogEvent notices a change of data folder and opens the file
// there.
std::filesystem::path Analytics::LogFilePath() {
    return std::filesystem::path(Application::persistentDataPath()) / "analytics_events.jsonl";
}

void Analytics::LogEvent(std::string_view name) { LogEvent(name, std::vector<Parameter>{}); }

void Analytics::LogEvent(std::string_view name, std::string_view parameterName, std::string_view value) {
    LogEvent(name, {Parameter{std::string(parameterName), std::string(value)}});
}

// A plain int converts equally well to this overload and to the double one, which makes the call
// ambiguous, so callers pass an int64_t.
void Analytics::LogEvent(std::string_view name, std::string_view parameterName, int64_t value) {
    LogEvent(name, {Parameter{std::string(parameterName), value}});
}

void Analytics::LogEvent(std::string_view name, std::string_view parameterName, double value) {
    LogEvent(name, {Parameter{std::string(parameterName), value}});
}

void Analytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    State& s = S();
    // Tested before the line is built, so a dropped event costs no JSON work. An event already
    // past this point is still written if collection is switched off meanwhile.
    if (!s.collecting) return;
    nlohmann::ordered_json line;
    line["time"] = NowMillis();
    line["event"] = std::string(name);
    // Starts as an object, since an event without parameters would otherwise log null in place of
    // {}.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Each value keeps its own JSON type, and for a repeated name the last value wins.
    for (const Parameter& p : parameters) std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    line["params"] = std::move(params);
    // Indent -1 puts the object on one line and line breaks inside strings are escaped, so one
    // event is one line, such as one ending in "event":"level","params":{"n":3}}. Invalid UTF-8 is
    // replaced, where the default handler would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    // Taken once the text is ready, so the lock covers only the path check and the append.
    std::lock_guard lock(s.mutex);
    const std::filesystem::path path = LogFilePath();
    // Reopened at each event, so that a test or a player removing the file is followed.
    if (!s.file || s.file->path() != path) s.file = std::make_unique<BoundedFile>(path, kEventLogMaxBytes, false);
    if (!s.file->Append(text)) Log::Warning("Analytics: could not append to the event log");
}

Task<DependencyStatus> Analytics::CheckAndFixDependenciesAsync() {
    return Task<DependencyStatus>::FromResult(S().dependencies.load());
}

void Analytics::SetDependencyStatus(DependencyStatus status) { S().dependencies = status; }

// Puts back the initial values given in State, so the two places must agree. The log file and its
// contents stay as they are.
void Analytics::Reset() {
    State& s = S();
    s.collecting = true;
    s.dependencies = DependencyStatus::Available;
}

}  // namespace engine

// Local stand-in for the analytics SDK: events appended as JSON lines to a log file in the data
// folder, a collection switch, and the check of the SDK's dependencies that start-up asks for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/loop/Task.h"

namespace engine {

// Whether the services' native parts are usable on this device.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* ToString(DependencyStatus status);

class Analytics {
public:
    struct Parameter {
        std::string name;
        std::variant<int64_t, double, std::string> value;
    };

    // On by default, as the SDK is; while off, events are dropped.
    static void SetAnalyticsCollectionEnabled(bool enabled);
    static bool IsAnalyticsCollectionEnabled();

    // Safe from any thread (ad events arrive on the ad SDK's thread).
    static void LogEvent(std::string_view name);
    static void LogEvent(std::string_view name, std::string_view parameterName, std::string_view value);
    static void LogEvent(std::string_view name, std::string_view parameterName, int64_t value);
    static void LogEvent(std::string_view name, std::string_view parameterName, double value);
    static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);

    // <persistentDataPath>/analytics_events.jsonl: one {"time","event","params"} object a line,
    // kept to about 1 MiB (the events before that in analytics_events.jsonl.1).
    static std::filesystem::path LogFilePath();

    // Completes on the main thread with the status that SetDependencyStatus chose (Available
    // unless a test says otherwise).
    static Task<DependencyStatus> CheckAndFixDependenciesAsync();
    static void SetDependencyStatus(DependencyStatus status);

    // Back to the start-up state: collection on, dependencies available (tests).
    static void Reset();
};

}  // namespace engine

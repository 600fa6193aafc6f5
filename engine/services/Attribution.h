// Local stand-in for the attribution SDK: events with string parameters, in order, appended as
// JSON lines to a log in the data folder; and the advertising identifier the device hands out.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Attribution {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    // Safe from any thread.
    static void SendEvent(std::string_view name, const Parameters& parameters);
    // <persistentDataPath>/attribution_events.jsonl: one {"time","event","params"} object a line.
    static std::filesystem::path LogFilePath();
};

class AdvertisingId {
public:
    // The id arrives a frame later on the main thread, as the device's asynchronous lookup does.
    // It is a random version-4 UUID kept in the data folder, so it stays the same across runs.
    static void RequestAdvertisingIdentifierAsync(std::function<void(const std::string& id)> done);
    static std::string Current();
};

}  // namespace engine

// The remote configuration's files: the kept state and the served values, read as a new run
// reads them, and every value through the SDK's conversions.
#include <fstream>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/services/RemoteConfig.h"

// Puts the same input bytes into the state file and the served-values file, drops the shared
// instance, and lets the next access set up a new one. When the input also parses as a JSON
// object, it serves as the defaults too, and each member is read through the value conversions and
// again by its key.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::DataFolder();
    using engine::RemoteConfig;
    const std::string_view text = fuzz::Text(data, size);
    std::ofstream(RemoteConfig::StateFilePath(), std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    std::ofstream(RemoteConfig::ServerFilePath(), std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    RemoteConfig::ResetDefaultInstance();
    RemoteConfig& config = RemoteConfig::DefaultInstance();
    (void)config.Info();
    // With exceptions turned off, malformed input gives a discarded value; is_object is false for
    // it, so the block is skipped.
    const nlohmann::json values = nlohmann::json::parse(text, nullptr, false);
    if (values.is_object()) {
        config.SetDefaultsAsync(nlohmann::ordered_json::parse(text, nullptr, false));
        for (const auto& item : values.items()) {
            const engine::ConfigValue v(item.value(), engine::ValueSource::RemoteValue);
            (void)v.LongValue();
            (void)v.DoubleValue();
            (void)v.BooleanValue();
            (void)v.StringValue();
            (void)config.GetValue(item.key()).LongValue();
        }
    }
    return 0;
}

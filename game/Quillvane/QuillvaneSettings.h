// The kit's settings asset: cipher key strings and iOS build flags, loaded once from the assets.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

class QuillvaneSettings : public engine::Object {
public:
    // A change listener. Copies share one identity, so registering the same callback twice
    // lists it twice and unregistering removes one of them.
    class OnChangeCallback {
    public:
        OnChangeCallback() = default;
        OnChangeCallback(std::function<void()> fn);  // NOLINT(google-explicit-constructor)
        void operator()() const {
            if (m_fn) m_fn();
        }
        bool operator==(const OnChangeCallback& other) const { return m_id == other.m_id; }

    private:
        std::function<void()> m_fn;
        uint64_t m_id = 0;
    };

    // The resource name; the file is <assets>/<SettingsPath>/<name><SettingsAssetExtension>.
    static constexpr std::string_view SettingsAssetName = "QuillvaneSettings";
    static constexpr std::string_view SettingsPath = "settings";
    static constexpr std::string_view SettingsAssetExtension = ".json";

    // Serialised fields, in file order. The key strings are per-build configuration: never log them.
    std::string rijndaelKey;
    std::string rijndaelIV;
    std::string xorKey;
    bool iOSEnableModules = false;
    bool iOSFlagObjC = false;
    bool iOSFrameworkSqlite3 = false;
    bool iOSFrameworkLibZ = false;
    bool iOSBitcodeDisable = false;

    // The loaded asset, else a fresh in-memory one with empty keys (never saved).
    static QuillvaneSettings& Instance();
    // The loaded asset, or none when there is no "QuillvaneSettings" resource or file.
    static QuillvaneSettings* NullableInstance();
    // Forgets the loaded asset so that the next use loads it again (tests, settings reloads).
    static void ResetInstance();

    static const std::string& RijndaelKey();
    static void SetRijndaelKey(std::string_view value);
    static const std::string& RijndaelIV();
    static void SetRijndaelIV(std::string_view value);
    static const std::string& XorKey();
    static void SetXorKey(std::string_view value);
    static bool IOSEnableModules();
    static void SetIOSEnableModules(bool value);
    static bool IOSFlagObjC();
    static void SetIOSFlagObjC(bool value);
    static bool IOSFrameworkSqlite3();
    static void SetIOSFrameworkSqlite3(bool value);
    static bool IOSFrameworkLibZ();
    static void SetIOSFrameworkLibZ(bool value);
    static bool IOSBitCodeDisabled();
    static void SetIOSBitCodeDisabled(bool value);

    static void RegisterChangeEventCallback(const OnChangeCallback& callback);
    static void UnregisterChangeEventCallback(const OnChangeCallback& callback);

    // Reads the fields of a settings text; none when it is not a JSON object.
    static std::unique_ptr<QuillvaneSettings> FromJson(std::string_view text);

private:
    static void SettingsChanged();
    static engine::Ref<QuillvaneSettings> instance;
    static std::vector<OnChangeCallback>& onChangeCallbacks();
};

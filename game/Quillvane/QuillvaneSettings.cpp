// The kit's settings asset.
#include "Quillvane/QuillvaneSettings.h"

#include <atomic>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/storage/Files.h"

// Loads the settings asset on first use and serves its fields through static getters and setters.
// Each of those goes through Instance, which takes the cached asset, else what NullableInstance
// finds as a resource or file, else a default one in memory. OwnedAsset holds the assets made
// here, while instance refers to the current one, whoever owns it. A setter that changes a field
// ends in SettingsChanged, which runs the registered callbacks; nothing here writes a change back
// to the file.
engine::Ref<QuillvaneSettings> QuillvaneSettings::instance;

namespace {

// The asset this class loaded from file or made in memory. Never destroyed at exit: engine
// objects must not outlive the engine's object registry, whose end comes first.
std::unique_ptr<QuillvaneSettings>& OwnedAsset() {
    static auto* asset = new std::unique_ptr<QuillvaneSettings>();
    return *asset;
}

template <class V>
void SetAndNotify(V& field, const V& value, void (*changed)()) {
    // Setting the value a field already has calls nobody. Otherwise the field is written first, so
    // callbacks that read the settings see the new value.
    if (field == value) return;
    field = value;
    changed();
}

}  // namespace

QuillvaneSettings::OnChangeCallback::OnChangeCallback(std::function<void()> fn) : m_fn(std::move(fn)) {
    // Ids start at 1 and copies keep theirs, while a default-built callback has 0, so all of those
    // compare equal. Two callbacks built from the same function differ: to unregister, pass the
    // registered object or a copy of it, as a fresh one matches nothing.
    static std::atomic<uint64_t> next{1};
    m_id = next++;
}

std::vector<QuillvaneSettings::OnChangeCallback>& QuillvaneSettings::onChangeCallbacks() {
    static std::vector<OnChangeCallback> callbacks;
    return callbacks;
}

std::unique_ptr<QuillvaneSettings> QuillvaneSettings::FromJson(std::string_view text) {
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object, so
    // it ends in nullptr just as a top-level array does.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return nullptr;
    auto settings = std::make_unique<QuillvaneSettings>();
    // Each field is read when present with its own type; anything else keeps the default.
    // Only field names are ever logged, never their values.
    auto text_field = [&](const char* name, std::string& out) {
        auto it = json.find(name);
        if (it == json.end()) return;
        if (it->is_string()) out = it->get<std::string>();
        else engine::Log::Error(std::string("QuillvaneSettings: field '") + name + "' is not a text");
    };
    auto flag_field = [&](const char* name, bool& out) {
        auto it = json.find(name);
        if (it == json.end()) return;
        // A number isn't taken as a flag: "iOSFlagObjC": 1 logs an error and leaves the field
        // false.
        if (it->is_boolean()) out = it->get<bool>();
        else engine::Log::Error(std::string("QuillvaneSettings: field '") + name + "' is not a boolean");
    };
    text_field("rijndaelKey", settings->rijndaelKey);
    text_field("rijndaelIV", settings->rijndaelIV);
    text_field("xorKey", settings->xorKey);
    flag_field("iOSEnableModules", settings->iOSEnableModules);
    flag_field("iOSFlagObjC", settings->iOSFlagObjC);
    flag_field("iOSFrameworkSqlite3", settings->iOSFrameworkSqlite3);
    flag_field("iOSFrameworkLibZ", settings->iOSFrameworkLibZ);
    flag_field("iOSBitcodeDisable", settings->iOSBitcodeDisable);
    return settings;
}

QuillvaneSettings* QuillvaneSettings::NullableInstance() {
    // Once Instance has made its in-memory asset, this returns that one too. A miss is not
    // remembered: until then, each call looks up the resource and the file again.
    if (QuillvaneSettings* loaded = instance.get()) return loaded;
    const std::string name(SettingsAssetName);
    // A resource registered under the name (a build or a test may provide one), else the file.
    QuillvaneSettings* found = engine::Resources::Load<QuillvaneSettings>(name);
    if (!found) {
        const auto file = std::filesystem::path(engine::Application::dataPath()) / SettingsPath /
                          (name + std::string(SettingsAssetExtension));
        if (auto text = engine::files::ReadAll(file)) {
            if (auto parsed = FromJson(*text)) {
                OwnedAsset() = std::move(parsed);
                found = OwnedAsset().get();
            } else {
                engine::Log::Error("QuillvaneSettings: the settings file is not a JSON object");
            }
        }
    }
    instance = found;
    return found;
}

QuillvaneSettings& QuillvaneSettings::Instance() {
    if (QuillvaneSettings* loaded = NullableInstance()) return *loaded;
    OwnedAsset() = std::make_unique<QuillvaneSettings>();
    instance = OwnedAsset().get();
    return *OwnedAsset();
}

void QuillvaneSettings::ResetInstance() {
    // Cleared first so that instance never refers to a destroyed asset. References that Instance
    // or the string getters gave into an owned asset dangle after the reset.
    instance = nullptr;
    OwnedAsset().reset();
}

const std::string& QuillvaneSettings::RijndaelKey() { return Instance().rijndaelKey; }
// The std::string copy gives SetAndNotify the same type for both arguments, which its template
// needs. With no asset loaded yet, a setter loads or creates one first.
void QuillvaneSettings::SetRijndaelKey(std::string_view v) { SetAndNotify(Instance().rijndaelKey, std::string(v), &SettingsChanged); }
const std::string& QuillvaneSettings::RijndaelIV() { return Instance().rijndaelIV; }
void QuillvaneSettings::SetRijndaelIV(std::string_view v) { SetAndNotify(Instance().rijndaelIV, std::string(v), &SettingsChanged); }
const std::string& QuillvaneSettings::XorKey() { return Instance().xorKey; }
void QuillvaneSettings::SetXorKey(std::string_view v) { SetAndNotify(Instance().xorKey, std::string(v), &SettingsChanged); }
bool QuillvaneSettings::IOSEnableModules() { return Instance().iOSEnableModules; }
void QuillvaneSettings::SetIOSEnableModules(bool v) { SetAndNotify(Instance().iOSEnableModules, v, &SettingsChanged); }
bool QuillvaneSettings::IOSFlagObjC() { return Instance().iOSFlagObjC; }
void QuillvaneSettings::SetIOSFlagObjC(bool v) { SetAndNotify(Instance().iOSFlagObjC, v, &SettingsChanged); }
bool QuillvaneSettings::IOSFrameworkSqlite3() { return Instance().iOSFrameworkSqlite3; }
void QuillvaneSettings::SetIOSFrameworkSqlite3(bool v) { SetAndNotify(Instance().iOSFrameworkSqlite3, v, &SettingsChanged); }
bool QuillvaneSettings::IOSFrameworkLibZ() { return Instance().iOSFrameworkLibZ; }
void QuillvaneSettings::SetIOSFrameworkLibZ(bool v) { SetAndNotify(Instance().iOSFrameworkLibZ, v, &SettingsChanged); }
bool QuillvaneSettings::IOSBitCodeDisabled() { return Instance().iOSBitcodeDisable; }
void QuillvaneSettings::SetIOSBitCodeDisabled(bool v) { SetAndNotify(Instance().iOSBitcodeDisable, v, &SettingsChanged); }

void QuillvaneSettings::RegisterChangeEventCallback(const OnChangeCallback& callback) {
    onChangeCallbacks().push_back(callback);
}

void QuillvaneSettings::UnregisterChangeEventCallback(const OnChangeCallback& callback) {
    auto& list = onChangeCallbacks();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == callback) {
            // erase invalidates the iterator, so the loop must end here; a callback that isn't
            // listed leaves the list as it is.
            list.erase(it);
            return;
        }
}

void QuillvaneSettings::SettingsChanged() {
    // Index loop over a list that callbacks must not change while it runs.
    auto& list = onChangeCallbacks();
    for (size_t i = 0; i < list.size(); ++i) list[i]();
}

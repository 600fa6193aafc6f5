// Build constants, read from the build's settings file.
#include "_Scripts/_Global/Define.h"

#include <filesystem>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

// The values that come from the settings file, in declaration order.
#define QP_DEFINE_SETTINGS(X) \
    X(ServerUrl) \
    X(PromoUrl) \
    X(SupportEmail) \
    X(GoogleProjectID) \
    X(PushServiceID) \
    X(DownLink) \
    X(AdNetworkAppId) \
    X(AdNetworkBannerKey) \
    X(AdNetworkInterstitialKey) \
    X(AdNetworkInterstitialInHouseKey) \
    X(AdNetworkVideoKey) \
    X(AdNetworkInterstitialBackKey) \
    X(AdNetworkNativeKey) \
    X(MediationSdkKey) \
    X(MediationBannerKey) \
    X(MediationIntVideoKey) \
    X(MediationIntLightKey) \
    X(MediationRewardKey) \
    X(MoreGameUrl) \
    X(LEADER_BOARD_LEVEL) \
    X(ACHIEVEMENT_NORMAL1_1) \
    X(ACHIEVEMENT_NORMAL1_2) \
    X(ACHIEVEMENT_NORMAL1_3) \
    X(ACHIEVEMENT_NORMAL1_4) \
    X(ACHIEVEMENT_NORMAL1_5) \
    X(ACHIEVEMENT_NORMAL2_1) \
    X(ACHIEVEMENT_NORMAL2_2) \
    X(ACHIEVEMENT_NORMAL3_1) \
    X(ACHIEVEMENT_NORMAL3_2) \
    X(ACHIEVEMENT_NORMAL4_1) \
    X(ACHIEVEMENT_NORMAL4_2) \
    X(ACHIEVEMENT_NORMAL5_1) \
    X(ACHIEVEMENT_NORMAL5_2) \
    X(ACHIEVEMENT_DARK1_1) \
    X(ACHIEVEMENT_DARK1_2) \
    X(ACHIEVEMENT_DARK1_3) \
    X(ACHIEVEMENT_DARK1_4) \
    X(ACHIEVEMENT_DARK1_5) \
    X(ACHIEVEMENT_DARK2_1) \
    X(ACHIEVEMENT_DARK2_2) \
    X(ACHIEVEMENT_DARK3_1) \
    X(ACHIEVEMENT_DARK3_2) \
    X(ACHIEVEMENT_DARK4_1) \
    X(ACHIEVEMENT_DARK4_2) \
    X(ACHIEVEMENT_DARK5_1) \
    X(ACHIEVEMENT_DARK5_2) \
    X(ACHIEVEMENT_TIME1_1) \
    X(ACHIEVEMENT_TIME1_2) \
    X(ACHIEVEMENT_TIME1_3) \
    X(ACHIEVEMENT_TIME1_4) \
    X(ACHIEVEMENT_TIME1_5) \
    X(ACHIEVEMENT_TIME2_1) \
    X(ACHIEVEMENT_TIME2_2) \
    X(ACHIEVEMENT_TIME3_1) \
    X(ACHIEVEMENT_TIME3_2) \
    X(ACHIEVEMENT_TIME4_1) \
    X(ACHIEVEMENT_TIME4_2) \
    X(ACHIEVEMENT_TIME5_1) \
    X(ACHIEVEMENT_TIME5_2)

namespace {

// Turns one JSON settings file into text constants that can be read from anywhere. A single macro
// list produces both this table of names to look up and the accessor bodies at the end, so the two
// cannot drift apart. The first accessor that needs a setting triggers Load; later calls search
// the same unchanging map, which is why references can be handed out. The application id is added
// by hand because it only feeds the review link and has no accessor.
constexpr const char* kSettingNames[] = {
#define QP_NAME(name) #name,
    QP_DEFINE_SETTINGS(QP_NAME)
#undef QP_NAME
    "ApplicationId",
};

// The review link is stored ready-made because its accessor returns a reference and so needs a
// string that outlives the call.
struct Values {
    std::unordered_map<std::string, std::string> byName;
    std::string reviewUrl;
};

// Loaded once, on first use; ids and keys are never logged, only the names of missing ones.
const Values& Load() {
    static const Values values = [] {
        Values v;
        const auto path = std::filesystem::path(engine::Application::dataPath()) / "settings" / "Define.json";
        // Starts as null, so an unreadable file and malformed text both fail the is_object() test
        // below.
        nlohmann::json json;
        if (auto text = engine::files::ReadAll(path)) json = nlohmann::json::parse(*text, nullptr, false);
        if (!json.is_object()) {
            engine::Log::Error("Define: settings/Define.json is missing or not a JSON object");
            // With an empty object the loop still runs and logs each name as missing.
            json = nlohmann::json::object();
        }
        for (const char* name : kSettingNames) {
            auto it = json.find(name);
            // Only JSON text counts: "PushServiceID": "123" is kept, while an unquoted 123 is
            // logged and left out.
            if (it != json.end() && it->is_string()) v.byName[name] = it->get<std::string>();
            else engine::Log::Error(std::string("Define: no text value for ") + name);
        }
        v.reviewUrl = "market://details?id=" + v.byName["ApplicationId"];
        return v;
    }();
    return values;
}

// A name not in the map yields the shared empty string, which is static so that the returned
// reference stays valid.
const std::string& Setting(const char* name) {
    static const std::string empty;
    const auto& byName = Load().byName;
    auto it = byName.find(name);
    return it == byName.end() ? empty : it->second;
}

}  // namespace

const std::string& Define::GameTitle() {
    static const std::string title = "QUORREL : PIPKIN";
    return title;
}

const std::string& Define::ReviewUrl() { return Load().reviewUrl; }

const std::string& Define::AdNetworkNativeBannerKey() { return AdNetworkNativeKey(); }

// The # operator turns the name into its own lookup key: ServerUrl becomes Define::ServerUrl()
// returning Setting("ServerUrl").
#define QP_ACCESSOR(name) \
    const std::string& Define::name() { return Setting(#name); }
// Each listed name also needs its declaration in the class, or this expansion does not compile.
QP_DEFINE_SETTINGS(QP_ACCESSOR)
#undef QP_ACCESSOR

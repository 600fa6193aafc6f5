// A popup world whose ad network fills at once: the ad manager started on it, helpers to let
// the network's threads and the frames catch up, and the recorded ad events.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "_Scripts/_Global/AdsManager.h"
#include "_Scripts/_Global/ConfigManager.h"
#include "_Scripts/_Global/Define.h"
#include "engine/services/Attribution.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "popup_fixture.h"

namespace ads_test {

class AdsWorld : public popup_test::PopupWorld {
protected:
    engine::SimulatedAdNetwork& net = engine::SimulatedAdNetwork::Instance();
    AdsManager* ads = nullptr;

    // Fills every load at once; nothing closes or pays unless the test says so.
    static engine::AdNetworkSettings Instant() {
        engine::AdNetworkSettings s = engine::AdNetworkSettings::Demo();
        s.initSeconds = 0;
        s.loadSeconds = 0;
        s.closeAfterSeconds = 0;
        s.autoCloseSeconds = -1;
        s.rewardedAutoCloseSeconds = -1;
        return s;
    }

    void StartAds(const engine::AdNetworkSettings& s = Instant(), int screen = 1) {
        net.Reset(s);
        Build(screen);
        ads = AdsManager::Instance();
        Settle();
    }

    // Lets the network deliver everything and the frames run.
    void Settle(int frames = 2) {
        for (int i = 0; i < frames; ++i) {
            net.Flush();
            world->Frames(1);
        }
        net.Flush();
    }
    void RunSeconds(double seconds) {
        const int frames = static_cast<int>(seconds / world->frameSeconds() + 0.5);
        for (int i = 0; i < frames; ++i) {
            net.Flush();
            world->Frames(1);
        }
    }

    // A touch down and up on the middle of an object, one frame each, as the player taps.
    void TapObject(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        engine::Vec3 corners[4];
        go->rectTransform()->GetWorldCorners(corners);
        const engine::Vec2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        engine::Input::InjectPointer(engine::PointerPhase::Down, at);
        world->Frames(1);
        engine::Input::InjectPointer(engine::PointerPhase::Up, at);
        world->Frames(1);
    }

    static std::vector<nlohmann::ordered_json> Lines(const std::filesystem::path& file) {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
    static std::vector<std::string> Names(const std::vector<nlohmann::ordered_json>& events) {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e["event"].get<std::string>());
        return out;
    }
    static std::vector<std::string> AttributionNames() { return Names(Lines(engine::Attribution::LogFilePath())); }
    static std::vector<std::string> AnalyticsNames() { return Names(Lines(engine::Analytics::LogFilePath())); }
    static int Count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
};

}  // namespace ads_test

// A popup world for tests: the hub with its four screens, the popups of the game scene as the
// scene builds them, an event system, a fixed UTC clock, and helpers to press buttons, tap the
// screen and press the back key.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Quillvane/QVAutoLoader.h"
#include "_Scripts/ObjectController.h"
#include "_Scripts/Static.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_Utils/Switch.h"
#include "_Scripts/_Global/GameData.h"
#include "_Scripts/_Popup/PopupController.h"
#include "_Scripts/_Utils/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "scenes/PopupScene.h"
#include "support/HeadlessWorld.h"

namespace popup_test {

// 2024-03-01 10:00:00 UTC, the day the tests play on.
inline std::chrono::system_clock::time_point TestDay() {
    using namespace std::chrono;
    return sys_days{year{2024} / March / 1} + hours{10};
}

class PopupWorld : public testing_support::WorldTest {
protected:
    PopupSceneObjects scene;
    ObjectController* hub = nullptr;
    PopupController* popups = nullptr;
    std::chrono::system_clock::time_point now = TestDay();

    void SetUp() override {
        WorldTest::SetUp();
        // The object registry has to be in place before the resource registry, or the art that
        // resources keep outlives it at exit.
        engine::DestroyImmediate(engine::GameObject::Create("First"));
        Static::ResetToInitialValues();
        engine::Analytics::Reset();
        engine::Random::InitState(7);
        Static::SetUtcClock([this] { return now; });
        GameData::Instance()->SetIsFirstTime(false);
        // Claimed for today, so the hub's first frame opens no bonus unless a test clears it.
        Static::s_dailyBonusTime = std::to_string(Static::NowTime() + 3600);
    }
    void TearDown() override {
        Static::SetUtcClock({});
        WorldTest::TearDown();
    }

    Switch* switcher = nullptr;

    // The hub with its screens (only `screen` shown), the event system, a bare board with its
    // screen switcher (the back key asks it about transitions) and the popups.
    void Build(int screen = 0) {
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject* boardGo = engine::GameObject::Create("Board");
        auto* board = boardGo->AddComponent<TileManager>();
        board->m_maxBoardSize = 5;
        switcher = boardGo->AddComponent<Switch>();
        board->m_switcher = switcher;
        engine::GameObject* hubGo = engine::GameObject::Create("Hub");
        hub = hubGo->AddComponent<ObjectController>();
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* canvas = engine::GameObject::Create("Canvas" + std::to_string(i), hubGo->transform());
            canvas->SetActive(i == screen);
            hub->m_canvas.push_back(canvas);
        }
        scene = BuildPopups();
        popups = scene.popups.get();
        engine::Audio::NullLog().Clear();
        world->Frames(1);
    }

    void Advance(int64_t seconds) { now += std::chrono::seconds(seconds); }

    template <class T>
    static T* PopupIn(QVAutoLoader* holder) {
        engine::GameObject* child = holder ? holder->child.get() : nullptr;
        return child ? child->GetComponent<T>() : nullptr;
    }
    static bool Open(const engine::Ref<QVAutoLoader>& holder) { return holder && holder->gameObject()->activeSelf(); }
    static engine::Button* FindButton(engine::GameObject* root, const std::string& name) {
        for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true))
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }
    static std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->text : "<none>"; }

    // A tap at a point of the 750 x 1334 reference screen (y up from the bottom), in the next frame.
    void Tap(engine::Vec2 at) {
        engine::Input::InjectPointer(engine::PointerPhase::Down, at);
        engine::Input::InjectPointer(engine::PointerPhase::Up, at);
        world->Frames(1);
    }
    // The back key, released in the next frame.
    void Back() {
        engine::Input::InjectKey(engine::KeyCode::Escape, true);
        world->Frames(1);
        engine::Input::InjectKey(engine::KeyCode::Escape, false);
        world->Frames(1);
    }

    std::vector<std::string> SoundLines() const { return engine::Audio::NullLog().Lines(); }
    bool Played(const std::string& line) const {
        for (const std::string& l : SoundLines())
            if (l.rfind(line, 0) == 0) return true;
        return false;
    }

    // The analytics events written so far, one JSON object each.
    static std::vector<nlohmann::json> AnalyticsEvents() {
        std::vector<nlohmann::json> out;
        std::ifstream in(engine::Analytics::LogFilePath());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

}  // namespace popup_test

// A board world for play tests: the board scene, a hub with its four screens, the popup holders,
// the sound channels, ASCII mazes and scripted input.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Quillvane/QVAutoLoader.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/Mouse.h"
#include "_Scripts/ObjectController.h"
#include "_Scripts/Static.h"
#include "_Scripts/Tile.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_Global/GameData.h"
#include "_Scripts/_Popup/PopupController.h"
#include "_Scripts/_Popup/PopupFail.h"
#include "_Scripts/_Popup/PopupResult.h"
#include "_Scripts/_Utils/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/input/Physics2D.h"
#include "engine/loop/Time.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Text.h"
#include "scenes/BoardScene.h"
#include "scenes/EditorScene.h"
#include "support/HeadlessWorld.h"

namespace board_test {

using engine::SwipeDirection;

// A maze drawn as text, top row first: cells at odd places, '|' and '-' walls between them,
// 'S' the cat's start, 'G' the goal, 'F' the gift, '.' a plain cell.
//   +-+-+
//   |S .|
//   + +-+
//   |.  G|  (and so on)
inline nlohmann::json Maze(const std::vector<std::string>& art, int bSize = -1) {
    const int rows = static_cast<int>(art.size() - 1) / 2;
    const int cols = static_cast<int>(art[0].size() - 1) / 2;
    auto at = [&](int line, int col) -> char {
        const std::string& s = art[static_cast<size_t>(line)];
        return static_cast<size_t>(col) < s.size() ? s[static_cast<size_t>(col)] : ' ';
    };
    nlohmann::json mapData = nlohmann::json::array();
    for (int r = 0; r < rows; ++r) {  // r counted from the bottom
        const int line = 2 * (rows - 1 - r) + 1;
        nlohmann::json row = nlohmann::json::array();
        for (int c = 0; c < cols; ++c) {
            const int x = 2 * c + 1;
            int type = 0;
            switch (at(line, x)) {
                case 'S': type = 1; break;
                case 'G': type = 2; break;
                case 'F': type = 3; break;
                default: break;
            }
            auto wall = [&](char ch) { return ch == ' ' ? 0 : 1; };
            row.push_back({type, wall(at(line, x - 1)), wall(at(line, x + 1)), wall(at(line - 1, x)),
                           wall(at(line + 1, x))});
        }
        mapData.push_back(row);
    }
    return {{"bSize", bSize > 0 ? bSize : cols}, {"mapData", mapData}};
}

// The level-end popups' templates, reduced to their caption; the tutorial popup's, bare.
template <class Popup>
void RegisterLevelEndTemplate(const char* path) {
    if (engine::Resources::Load<engine::Prefab>(path)) return;
    engine::Resources::RegisterPrefab(
        path,
        [](engine::GameObject& root) {
            engine::GameObject* text = engine::GameObject::CreateUI("TextLevel", root.transform());
            root.AddComponent<Popup>()->m_textLevel = text->AddComponent<engine::Text>();
        },
        true);
}

inline void RegisterPopupTemplates() {
    RegisterLevelEndTemplate<PopupResult>("Test/PopupResult");
    RegisterLevelEndTemplate<PopupFail>("Test/PopupFail");
    if (!engine::Resources::Load<engine::Prefab>("Test/PopupTutorial"))
        engine::Resources::RegisterPrefab("Test/PopupTutorial", [](engine::GameObject& root) { root.SetName("Tutorial"); }, true);
}

class BoardWorld : public testing_support::WorldTest {
protected:
    BoardSceneObjects scene;
    TileManager* board = nullptr;
    GameManager* play = nullptr;
    Mouse* cat = nullptr;
    ObjectController* hub = nullptr;
    PopupController* popups = nullptr;
    int poolColumns = 12;  // the default pool is 50 x 60; most tests need far less

    void SetUp() override {
        WorldTest::SetUp();
        // The object registry has to be in place before the resource registry, or the art that
        // resources keep outlives it at exit.
        engine::DestroyImmediate(engine::GameObject::Create("First"));
        Static::ResetToInitialValues();
        engine::Analytics::Reset();
        engine::Random::InitState(7);
        engine::Application::SetScreenSize(1080, 1900);  // no taller than 1.775 x its width: camera k = 1
        // Past the first-run tutorial unless a test says otherwise.
        GameData::Instance()->SetIsFirstTime(false);
        GameData::Instance()->SetIsDoneTutorial1(true);
        GameData::Instance()->SetIsDoneTutorial2(true);
        Static::s_selectdLevel = 7;
    }

    // Builds the board scene with the hub, the popups and the sound channels, and runs the
    // board's first frame. `editorCells` fills the pool with the editor's cells (with their wall
    // images) in place of the game's.
    void Build(bool editorCells = false) {
        RegisterPopupTemplates();
        scene = BoardScene::Build();
        board = scene.board.get();
        play = scene.play.get();
        cat = scene.cat.get();
        board->m_maxBoardSize = poolColumns;
        if (editorCells) {
            EditorPrefabs::Register();
            board->m_tileObject = engine::Resources::Load<engine::Prefab>(EditorPrefabs::kTile);
        }

        engine::GameObject* hubGo = engine::GameObject::Create("Hub");
        hub = hubGo->AddComponent<ObjectController>();
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* screen = engine::GameObject::Create("Canvas" + std::to_string(i), hubGo->transform());
            screen->SetActive(i == 3);
            hub->m_canvas.push_back(screen);
        }
        engine::GameObject* popupGo = engine::GameObject::Create("Popups");
        popups = popupGo->AddComponent<PopupController>();
        popups->m_popupReult = Holder("ResultHolder", "Test/PopupResult");
        popups->m_popupFail = Holder("FailHolder", "Test/PopupFail");
        popups->m_popupTutorial = Holder("TutorialHolder", "Test/PopupTutorial");

        engine::GameObject* soundGo = engine::GameObject::Create("Sound");
        auto* sound = soundGo->AddComponent<SoundManager>();
        sound->m_fxSound = soundGo->AddComponent<engine::AudioSource>();
        sound->m_fxSound2 = soundGo->AddComponent<engine::AudioSource>();
        for (const char* clip : {"Step", "Hint"})
            sound->m_fxAudioClips.push_back(engine::AudioClips::Add(
                std::make_unique<engine::AudioClip>(clip, 8000, 1, std::vector<int16_t>(800, 0))));
        engine::Audio::NullLog().Clear();
        world->Frames(1);
    }

    QVAutoLoader* Holder(const std::string& name, const char* templ) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetActive(false);
        auto* holder = go->AddComponent<QVAutoLoader>();
        holder->templateForLoad = engine::Resources::Load<engine::Prefab>(templ);
        return holder;
    }

    void Load(const nlohmann::json& map) { board->LoadGameMap(map); }

    Tile* At(int c, int r) const { return (*board->m_tiles)[static_cast<size_t>(r)][static_cast<size_t>(c)].get(); }
    Tile* CatCell() const { return board->CatTile(); }
    engine::Vec2 CatPos() const {
        Tile* t = CatCell();
        return t ? t->m_pos : engine::Vec2{-1, -1};
    }

    // A quick swipe across the middle of the screen, delivered in the next frame.
    void Swipe(SwipeDirection d) {
        engine::Vec2 from{540, 950}, by{0, 0};
        switch (d) {
            case SwipeDirection::Left: by = {-160, 0}; break;
            case SwipeDirection::Right: by = {160, 0}; break;
            case SwipeDirection::Up: by = {0, 160}; break;
            case SwipeDirection::Down: by = {0, -160}; break;
            default: break;
        }
        engine::Input::InjectPointer(engine::PointerPhase::Down, from);
        engine::Input::InjectPointer(engine::PointerPhase::Move, from + by);
        engine::Input::InjectPointer(engine::PointerPhase::Up, from + by);
        world->Frames(1);
    }

    // Presses and releases a key over two frames.
    void Key(engine::KeyCode key) {
        engine::Input::InjectKey(key, true);
        world->Frames(1);
        engine::Input::InjectKey(key, false);
        world->Frames(1);
    }

    // Runs until input is free again (the move and its 0.1 s release); false on a time-out.
    bool Settle(double maxSeconds = 30) {
        return world->RunUntil([&] { return !play->m_isMoving; }, maxSeconds);
    }

    bool ResultShown() const { return popups->m_popupReult->gameObject()->activeSelf(); }
    bool FailShown() const { return popups->m_popupFail->gameObject()->activeSelf(); }
    // The "Level {0}" caption of the level-end popup a holder built.
    std::string Caption(QVAutoLoader* holder) const {
        engine::GameObject* popup = holder->child.get();
        engine::Text* text = nullptr;
        if (auto* result = popup ? popup->GetComponent<PopupResult>() : nullptr) text = result->m_textLevel.get();
        if (auto* fail = popup ? popup->GetComponent<PopupFail>() : nullptr) text = fail->m_textLevel.get();
        return text ? text->text : std::string("<none>");
    }

    int StepSounds() const {
        int n = 0;
        for (const auto& line : engine::Audio::NullLog().Lines())
            if (line.rfind("play Step", 0) == 0) ++n;
        return n;
    }

    // The analytics events written so far, one JSON object each.
    std::vector<nlohmann::json> AnalyticsEvents() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(engine::Analytics::LogFilePath());
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

}  // namespace board_test

// A world with the real game scene loaded: its screens, switcher, board and popups, with helpers
// to tap buttons, wait for transitions and play levels by keys.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "_Scripts/ButtonChapter.h"
#include "_Scripts/CanvasChapter.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/LevelCell.h"
#include "_Scripts/_Utils/LevelListAdapter.h"
#include "_Scripts/Mouse.h"
#include "Quillvane/QVAutoLoader.h"
#include "_Scripts/ObjectController.h"
#include "_Scripts/_Popup/PopupController.h"
#include "_Scripts/_Popup/PopupResult.h"
#include "_Scripts/Static.h"
#include "_Scripts/Tile.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_Global/GameData.h"
#include "_Scripts/_Utils/SoundManager.h"
#include "_Scripts/_Utils/Switch.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Text.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"
#include "support/HeadlessWorld.h"

namespace screens_test {

class GameWorld : public testing_support::WorldTest {
protected:
    GameSceneObjects scene;

    // The open result popup, if any.
    PopupResult* Result() const {
        QVAutoLoader* holder = PopupController::Instance()->m_popupReult.get();
        if (!holder || !holder->gameObject()->activeSelf() || !holder->child) return nullptr;
        return holder->child->GetComponent<PopupResult>();
    }

    void SetUp() override {
        WorldTest::SetUp();
        // The object registry first, so resources kept for the run never outlive it.
        engine::DestroyImmediate(engine::GameObject::Create("First"));
        Static::ResetToInitialValues();
        engine::Analytics::Reset();
        engine::Random::InitState(11);
        RegisterAllScenes();
    }

    // A store past the first-run tutorial, with the daily bonus claimed a moment ago.
    static void Returning() {
        GameData* data = GameData::Instance();
        data->SetIsFirstTime(false);
        data->SetIsDoneTutorial1(true);
        data->SetIsDoneTutorial2(true);
        Static::s_dailyBonusTime = std::to_string(Static::NowTime() + 3600);
        Static::SaveUserData();
    }

    // Loads "GameScene" and runs its first frames.
    void LoadGame() {
        engine::SceneManager::LoadScene(scenes::kGame);
        world->Frames(2);
        scene = GameScene::Last();
        ASSERT_TRUE(scene.hub);
    }

    ObjectController* hub() const { return scene.hub.get(); }
    Switch* switcher() const { return scene.switcher.get(); }
    GameManager* play() const { return scene.play.get(); }

    // The active main screen, -1 when none or several.
    int Screen() const {
        int found = -1;
        for (int i = 0; i < 4; ++i)
            if (engine::GameObject* s = scene.screens[static_cast<size_t>(i)].get(); s && s->activeSelf()) {
                if (found >= 0) return -1;
                found = i;
            }
        return found;
    }

    void Press(engine::Button* b) {
        ASSERT_NE(b, nullptr);
        b->onClick.Invoke();
    }

    // Runs until the transition has ended; false when it never does.
    bool Settled(double maxSeconds = 5) {
        return world->RunUntil([&] { return !switcher()->m_isSwitching; }, maxSeconds);
    }

    std::string Music() const {
        SoundManager* s = SoundManager::Instance();
        engine::AudioSource* bg = s ? s->m_bgSound.get() : nullptr;
        return bg && bg->clip() ? bg->clip()->name() : "";
    }

    // Taps a chapter button: a touch down and up on it, as the gesture stream delivers them.
    void TapChapter(GameMode mode, int chapter) {
        auto& buttons = scene.chapterButtons[static_cast<size_t>(mode)];
        ASSERT_LT(static_cast<size_t>(chapter), buttons.size());
        TapObject(buttons[static_cast<size_t>(chapter)]->gameObject());
    }

    // A tap at the centre of a UI object, through the pointer and the gesture stream.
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

    void Key(engine::KeyCode key) {
        engine::Input::InjectKey(key, true);
        world->Frames(1);
        engine::Input::InjectKey(key, false);
        world->Frames(1);
    }

    bool Idle(double maxSeconds = 10) {
        return world->RunUntil([&] { return play() && !play()->m_isMoving; }, maxSeconds);
    }

    // The directions that walk the cat from where it stands to the first cell of `target`, found
    // by trying every way open from each stop (the board's own walk planning), breadth first.
    std::vector<engine::SwipeDirection> Solve(TileType target) {
        using engine::SwipeDirection;
        TileManager* board = scene.board.get();
        GameManager* gm = play();
        std::vector<SwipeDirection> none;
        if (!board || !gm) return none;
        Tile* start = board->CatTile();
        std::map<Tile*, std::pair<Tile*, SwipeDirection>> from{{start, {nullptr, SwipeDirection::None}}};
        std::deque<Tile*> todo{start};
        Tile* found = nullptr;
        while (!todo.empty() && !found) {
            Tile* t = todo.front();
            todo.pop_front();
            for (int side = 0; side < 4 && !found; ++side) {
                if (t->m_isWall[static_cast<size_t>(side)]) continue;
                const SwipeDirection d = gm->m_dirList[static_cast<size_t>(side)];
                GameManager::WalkPlan plan = gm->PlanWalk(t, d, true);
                if (plan.tiles.empty()) continue;
                Tile* end = plan.tiles.back();
                if (from.count(end)) continue;
                from[end] = {t, d};
                if (end->m_tileType == target) found = end;
                else todo.push_back(end);
            }
        }
        std::vector<SwipeDirection> path;
        for (Tile* t = found; t && from[t].first; t = from[t].first) path.insert(path.begin(), from[t].second);
        return path;
    }

    static engine::KeyCode KeyFor(engine::SwipeDirection d) {
        switch (d) {
            case engine::SwipeDirection::Left: return engine::KeyCode::LeftArrow;
            case engine::SwipeDirection::Right: return engine::KeyCode::RightArrow;
            case engine::SwipeDirection::Up: return engine::KeyCode::UpArrow;
            default: return engine::KeyCode::DownArrow;
        }
    }

    void PlayTo(TileType target) {
        const auto path = Solve(target);
        ASSERT_FALSE(path.empty()) << "no way to " << static_cast<int>(target);
        for (auto d : path) {
            Key(KeyFor(d));
            ASSERT_TRUE(Idle());
        }
    }

    // Plays the loaded level to its goal by arrow keys, by way of the gift when there is one.
    void PlayToGoal() {
        ASSERT_TRUE(Idle());
        if (scene.board->m_hasGiftOnBoard) PlayTo(TileType::Gift);
        PlayTo(TileType::End);
    }

    // Analytics events of a name, as "param=value".
    std::vector<std::string> Events(const std::string& name) const {
        std::vector<std::string> out;
        std::ifstream in(engine::Analytics::LogFilePath());
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_object() || j.value("event", "") != name) continue;
            std::string entry;
            if (j.contains("params") && j["params"].is_object())
                for (auto& [k, v] : j["params"].items()) entry += k + "=" + (v.is_string() ? v.get<std::string>() : v.dump());
            out.push_back(entry);
        }
        return out;
    }
};

}  // namespace screens_test

// The headless board the board benchmarks run on: simulated clock, temporary data folder and
// prefs, the reference phone screen, and the board scene built with its pool of 3,000 cells.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "_Scripts/Static.h"
#include "_Scripts/_Global/GameData.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/Player.h"
#include "engine/storage/Prefs.h"
#include "scenes/BoardScene.h"

struct BoardBenchWorld {
    std::filesystem::path data;
    BoardSceneObjects scene;

    // `beforeFirstFrame` adds what a benchmark needs in the scene before the board's first frame.
    explicit BoardBenchWorld(const std::string& folder, const std::function<void(BoardSceneObjects&)>& beforeFirstFrame = {}) {
        using namespace engine;
        Log::SetConsole(false);
        // The object registry has to be in place before the resource registry, or the art that
        // resources keep outlives it at exit.
        DestroyImmediate(GameObject::Create("First"));
        data = std::filesystem::temp_directory_path() / folder;
        std::filesystem::create_directories(data);
        Player::Reset();
        Player::SetClock(std::make_unique<SimulatedClock>(1.0 / 60.0));
        Application::SetPersistentDataPath(data);
        Application::SetScreenSize(1080, 1920);
        PlayerPrefs::Close();
        PlayerPrefs::Open(data / "prefs.db");
        GameData::Instance()->SetIsFirstTime(false);
        Static::ResetToInitialValues();
        Random::InitState(1);
        scene = BoardScene::Build();
        if (beforeFirstFrame) beforeFirstFrame(scene);
        Player::Step();  // the board's first frame: the pool of 3,000 cells
    }
    ~BoardBenchWorld() {
        engine::Player::Reset();
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    BoardBenchWorld(const BoardBenchWorld&) = delete;
    BoardBenchWorld& operator=(const BoardBenchWorld&) = delete;
};

// The map editor's maze carver on the largest board (50 x 60): carve, place the markers, draw the
// solution line and queue the wall lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "_Scripts/Static.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/Tile.h"
#include "_Scripts/_ForEditor/MazeGenerator.h"
#include "_Scripts/_Global/GameData.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/loop/Player.h"
#include "engine/storage/Prefs.h"
#include "scenes/BoardScene.h"

using namespace engine;

namespace {

struct EditorBoard {
    std::filesystem::path data;
    BoardSceneObjects scene;
    MazeGenerator* generator = nullptr;

    EditorBoard() {
        Log::SetConsole(false);
        data = std::filesystem::temp_directory_path() / "qp-bench-editor";
        std::filesystem::create_directories(data);
        Player::Reset();
        Player::SetClock(std::make_unique<SimulatedClock>(1.0 / 60.0));
        Application::SetPersistentDataPath(data);
        Application::SetScreenSize(1080, 1920);
        PlayerPrefs::Close();
        PlayerPrefs::Open(data / "prefs.db");
        Static::ResetToInitialValues();
        Random::InitState(1);
        scene = BoardScene::Build();
        scene.board->m_isEditor = true;
        generator = GameObject::Create("MazeGenerator")->AddComponent<MazeGenerator>();
        Player::Step();  // the board's first frame: the pool of 3,000 cells
        scene.board->m_boardSize = 50;
    }
    ~EditorBoard() {
        Player::Reset();
        PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
};

void BM_MakeMaze50x60(benchmark::State& state) {
    EditorBoard w;
    TileManager* board = w.scene.board.get();
    for (auto _ : state) {
        state.PauseTiming();
        board->ResetTiles();  // a carve needs a fresh board: the visited marks stay until a reset
        Player::Step();       // and the editor runs frames between two presses
        state.ResumeTiming();
        w.generator->MakeMaze();
    }
    state.counters["cells"] = static_cast<double>(board->m_tiles->size() * (*board->m_tiles)[0].size());
}
BENCHMARK(BM_MakeMaze50x60)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace


BENCHMARK_MAIN();

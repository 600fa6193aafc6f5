// The map editor's maze carver on the largest board (50 x 60): carve, place the markers, draw the
// solution line and queue the wall lines.
#include <benchmark/benchmark.h>

#include "_Scripts/TileManager.h"
#include "_Scripts/Tile.h"
#include "_Scripts/_ForEditor/MazeGenerator.h"
#include "engine/loop/Player.h"
#include "bench/BoardBenchWorld.h"
#include "scenes/BoardScene.h"
#include "scenes/EditorScene.h"

using namespace engine;

namespace {

struct EditorBoard : BoardBenchWorld {
    MazeGenerator* generator = nullptr;

    EditorBoard()
        : BoardBenchWorld("qp-bench-editor", [](BoardSceneObjects& scene) {
              scene.board->m_isEditor = true;
              EditorPrefabs::Register();
              scene.board->m_tileObject = Resources::Load<Prefab>(EditorPrefabs::kTile);
              GameObject::Create("MazeGenerator")->AddComponent<MazeGenerator>();
          }) {
        generator = MazeGenerator::Instance();
        scene.board->m_boardSize = 50;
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

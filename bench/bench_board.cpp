// The board's hot paths on the largest board (50 x 60): laying out a level from its map, planning
// one walk across the board and the route search.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include <nlohmann/json.hpp>

#include "_Scripts/GameManager.h"
#include "_Scripts/Tile.h"
#include "_Scripts/TileManager.h"
#include "bench/BoardBenchWorld.h"
#include "engine/core/Random.h"
#include "scenes/BoardScene.h"

using namespace engine;
using nlohmann::json;

namespace {

constexpr int kColumns = 50, kRows = 60;

// A perfect maze (one route between any two cells) carved by a seeded depth-first walk, with the
// start at the bottom left and the goal at the top right.
json CarvedMaze(uint32_t seed) {
    RandomSource random(seed);
    std::vector<std::array<int, 5>> cells(kColumns * kRows, {0, 1, 1, 1, 1});
    std::vector<bool> seen(cells.size(), false);
    const int dc[4] = {-1, 1, 0, 0}, dr[4] = {0, 0, 1, -1}, back[4] = {1, 0, 3, 2};
    std::vector<int> stack{0};
    seen[0] = true;
    while (!stack.empty()) {
        const int at = stack.back(), c = at % kColumns, r = at / kColumns;
        int options[4], n = 0;
        for (int s = 0; s < 4; ++s) {
            const int nc = c + dc[s], nr = r + dr[s];
            if (nc >= 0 && nc < kColumns && nr >= 0 && nr < kRows && !seen[nr * kColumns + nc]) options[n++] = s;
        }
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        const int s = options[random.Range(0, n)];
        const int next = (r + dr[s]) * kColumns + c + dc[s];
        cells[at][1 + s] = 0;
        cells[next][1 + back[s]] = 0;
        seen[next] = true;
        stack.push_back(next);
    }
    cells[0][0] = 1;
    cells[cells.size() - 1][0] = 2;
    json rows = json::array();
    for (int r = 0; r < kRows; ++r) {
        json row = json::array();
        for (int c = 0; c < kColumns; ++c) row.push_back(cells[r * kColumns + c]);
        rows.push_back(row);
    }
    return {{"bSize", kColumns}, {"mapData", rows}};
}

// The bottom row is one corridor from the left edge to the right; everything else is walled.
json CrossingCorridor() {
    json rows = json::array();
    for (int r = 0; r < kRows; ++r) {
        json row = json::array();
        for (int c = 0; c < kColumns; ++c) {
            const bool corridor = r == 0;
            const int type = r == 0 && c == 0 ? 1 : (r == kRows - 1 && c == 0 ? 2 : 0);
            row.push_back({type, corridor && c > 0 ? 0 : 1, corridor && c < kColumns - 1 ? 0 : 1, 1, 1});
        }
        rows.push_back(row);
    }
    return {{"bSize", kColumns}, {"mapData", rows}};
}

struct BoardWorld : BoardBenchWorld {
    BoardWorld() : BoardBenchWorld("qp-bench-board") {}
};

void BM_LoadGameMap50Columns(benchmark::State& state) {
    BoardWorld w;
    const json map = CarvedMaze(11);
    w.scene.board->LoadGameMap(map);
    for (auto _ : state) w.scene.board->LoadGameMap(map);
    state.counters["cells"] = static_cast<double>(w.scene.board->m_tiles->size() * (*w.scene.board->m_tiles)[0].size());
}
BENCHMARK(BM_LoadGameMap50Columns)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Level after level: two different mazes in turn, so wall images change between loads.
void BM_LoadGameMap50ColumnsAlternating(benchmark::State& state) {
    BoardWorld w;
    const json maps[2] = {CarvedMaze(11), CarvedMaze(12)};
    size_t i = 0;
    for (auto _ : state) w.scene.board->LoadGameMap(maps[i++ & 1]);
}
BENCHMARK(BM_LoadGameMap50ColumnsAlternating)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_PlanWalkAcrossTheBoard(benchmark::State& state) {
    BoardWorld w;
    w.scene.board->LoadGameMap(CrossingCorridor());
    GameManager* play = w.scene.play.get();
    Tile* start = (*w.scene.board->m_tiles)[0][0].get();
    size_t steps = 0;
    for (auto _ : state) {
        GameManager::WalkPlan plan = play->PlanWalk(start, SwipeDirection::Right, true);
        steps = plan.tiles.size();
        benchmark::DoNotOptimize(plan);
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_PlanWalkAcrossTheBoard)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_FindPath50x60Maze(benchmark::State& state) {
    BoardWorld w;
    w.scene.board->LoadGameMap(CarvedMaze(11));
    size_t length = 0;
    for (auto _ : state) {
        std::vector<Tile*> route = w.scene.board->FindPath();
        length = route.size();
        benchmark::DoNotOptimize(route);
    }
    state.counters["route"] = static_cast<double>(length);
}
BENCHMARK(BM_FindPath50x60Maze)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

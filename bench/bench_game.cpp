// The whole game headless: the CPU spent from process start until the title screen takes taps
// (splash, start-up, animation, the game scene's load and first frame), one frame of the game
// scene with a 50-column level on the board, and the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "_Scripts/GameManager.h"
#include "_Scripts/Static.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_Global/GameData.h"
#include "_Scripts/_Utils/Switch.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/loop/Player.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Prefs.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"

using namespace engine;

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

double PeakRssMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// A fresh store in a folder of its own, as a first install has.
void FreshData() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qp-bench-game-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Application::SetPersistentDataPath(dir);
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir / "prefs.db");
}

struct Run {
    bool started = false;
    double startUpCpu = 0;  // process start to an interactive title
    int startUpFrames = 0;
};

Run& TheRun() {
    static Run run;
    return run;
}

// Starts the game as main does and runs frames until the title takes taps: the game scene is
// active, its first frame has run and no transition covers it.
void StartGame() {
    Run& run = TheRun();
    if (run.started) return;
    run.started = true;
    Log::SetConsole(false, false);
    FreshData();
    Player::SetClock(std::make_unique<SimulatedClock>(1.0 / 60.0));
    Renderer::Init(Renderer::Mode::Headless, 750, 1334);
    Audio::Init(Audio::Mode::Null);
    RegisterAllScenes();
    SceneManager::LoadScene(scenes::kSplash);
    auto interactive = [] {
        const Scene* s = SceneManager::GetActiveScene();
        if (!s || s->name() != scenes::kGame) return false;
        const GameSceneObjects& g = GameScene::Last();
        return g.start && g.start->isActiveAndEnabled() && g.switcher && !g.switcher->m_isSwitching &&
               g.board && g.board->started();
    };
    while (!interactive() && run.startUpFrames < 3000) {
        Player::Step();
        ++run.startUpFrames;
    }
    run.startUpCpu = CpuSeconds();
    std::fprintf(stderr, "start-up: %.3f s CPU from process start, %d frames\n", run.startUpCpu, run.startUpFrames);
}

void BM_StartUpToTitle(benchmark::State& state) {
    StartGame();
    int frames = 0;
    for (auto _ : state) frames = TheRun().startUpFrames;
    benchmark::DoNotOptimize(frames);
    state.counters["cpu_ms_from_process_start"] = benchmark::Counter(TheRun().startUpCpu * 1000.0);
    state.counters["frames"] = TheRun().startUpFrames;
    state.counters["peak_MB"] = PeakRssMB();
}
BENCHMARK(BM_StartUpToTitle)->Iterations(1);

// A perfect maze of `columns` columns, carved depth first.
nlohmann::json Maze(int columns) {
    const int rows = static_cast<int>(std::lround(columns * 1.2f));
    std::vector<std::array<int, 5>> cells(static_cast<size_t>(columns * rows), {0, 1, 1, 1, 1});
    std::vector<bool> seen(cells.size(), false);
    RandomSource rnd(5);
    const int dc[4] = {-1, 1, 0, 0}, dr[4] = {0, 0, 1, -1}, opposite[4] = {1, 0, 3, 2};
    std::vector<int> stack{0};
    seen[0] = true;
    while (!stack.empty()) {
        const int cur = stack.back(), c = cur % columns, r = cur / columns;
        int options[4], n = 0;
        for (int d = 0; d < 4; ++d) {
            const int nc = c + dc[d], nr = r + dr[d];
            if (nc >= 0 && nc < columns && nr >= 0 && nr < rows && !seen[static_cast<size_t>(nr * columns + nc)])
                options[n++] = d;
        }
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        const int d = options[rnd.Range(0, n)];
        const int next = (r + dr[d]) * columns + (c + dc[d]);
        cells[static_cast<size_t>(cur)][static_cast<size_t>(1 + d)] = 0;
        cells[static_cast<size_t>(next)][static_cast<size_t>(1 + opposite[d])] = 0;
        seen[static_cast<size_t>(next)] = true;
        stack.push_back(next);
    }
    cells.front()[0] = 1;
    cells.back()[0] = 2;
    nlohmann::json data = nlohmann::json::array();
    for (int r = 0; r < rows; ++r) {
        nlohmann::json row = nlohmann::json::array();
        for (int c = 0; c < columns; ++c) row.push_back(cells[static_cast<size_t>(r * columns + c)]);
        data.push_back(row);
    }
    return {{"bSize", columns}, {"mapData", data}};
}

// The game screen with a 50-column level, as a level cell leaves it.
void OpenWideLevel() {
    static bool open = false;
    if (open) return;
    open = true;
    StartGame();
    const GameSceneObjects& g = GameScene::Last();
    GameData::Instance()->SetIsFirstTime(false);
    g.screens[0]->SetActive(false);
    g.screens[3]->SetActive(true);
    Static::s_gameMode = GameMode::Normal;
    Static::s_selectdLevel = 1;
    g.board->LoadGameMap(Maze(50));
    for (int i = 0; i < 120; ++i) Player::Step();
}

void BM_GameSceneFrame50(benchmark::State& state) {
    OpenWideLevel();
    for (auto _ : state) Player::Step();
    state.counters["columns"] = GameScene::Last().board->m_boardSize;
    state.counters["peak_MB"] = PeakRssMB();
}
BENCHMARK(BM_GameSceneFrame50)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same frame drawn by the software renderer, for reference (the headless run draws only for
// a capture; a window draws every frame).
void BM_GameSceneFrame50Drawn(benchmark::State& state) {
    OpenWideLevel();
    Renderer::SetDrawEveryFrame(true);
    for (auto _ : state) Player::Step();
    Renderer::SetDrawEveryFrame(false);
    state.counters["peak_MB"] = PeakRssMB();
}
BENCHMARK(BM_GameSceneFrame50Drawn)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();

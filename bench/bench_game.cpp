// The whole game headless: the CPU spent from process start until the title screen takes taps
// (splash, start-up, animation, the game scene's load and first frame), one frame of the game
// scene with a 50-column level on the board, the drawn frames of that level (the cat walking,
// with the daily-bonus popup on top, only the cat's idle loop changing), and the process's peak
// resident memory.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/TempFolder.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/Mouse.h"
#include "_Scripts/_Popup/PopupController.h"
#include "engine/ui/Image.h"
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
    static const TempFolder folder{std::filesystem::temp_directory_path() / ("qp-bench-game-" + std::to_string(::getpid()))};
    const std::filesystem::path& dir = folder.path;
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


// The level's screen with nothing over it: the start-up's popups closed.
void ClosePopups() {
    if (PopupController* pc = PopupController::Instance()) {
        if (GameObject* go = pc->m_popupBonus ? pc->m_popupBonus->gameObject() : nullptr) go->SetActive(false);
        if (GameObject* go = pc->m_popupAdWatchBonus ? pc->m_popupAdWatchBonus->gameObject() : nullptr)
            go->SetActive(false);
    }
    for (int i = 0; i < 30; ++i) Player::Step();
}

// Each frame's time, reported as the median and the 90th percentile in milliseconds.
class FrameTimes {
public:
    template <class F>
    void Time(F&& step) {
        auto t0 = std::chrono::steady_clock::now();
        step();
        Add(std::chrono::steady_clock::now() - t0);
    }
    void Add(std::chrono::steady_clock::duration d) { m_ms.push_back(std::chrono::duration<double, std::milli>(d).count()); }
    void Report(benchmark::State& state) {
        if (m_ms.empty()) return;
        std::sort(m_ms.begin(), m_ms.end());
        state.counters["median_ms"] = m_ms[m_ms.size() / 2];
        state.counters["p90_ms"] = m_ms[m_ms.size() * 9 / 10];
    }

private:
    std::vector<double> m_ms;
};

// Keeps the cat walking: when it stands, back the way it came, else the next way round.
class CatWalker {
public:
    void Step() {
        GameManager* gm = GameScene::Last().play.get();
        if (!gm) return;
        if (!gm->m_isMoving) {
            if (m_moved) m_dir ^= 1;  // 0/1 left/right, 2/3 down/up: the opposite way
            else m_dir = (m_dir + 1) % 4;
            Press(*gm, m_dir);
            m_pressed = true;
        }
        Player::Step();
        if (m_pressed) m_moved = gm->m_isMoving;
        m_pressed = false;
        ++m_frames;
        if (gm->m_isMoving) ++m_walking;
    }
    double walkingShare() const { return m_frames ? static_cast<double>(m_walking) / m_frames : 0; }

private:
    static void Press(GameManager& gm, int dir) {
        switch (dir) {
            case 0: gm.OnJoyPadLeft(); break;
            case 1: gm.OnJoyPadRight(); break;
            case 2: gm.OnJoyPadDown(); break;
            default: gm.OnJoyPadUp(); break;
        }
    }
    int m_dir = 0;
    bool m_moved = false, m_pressed = false;
    int m_frames = 0, m_walking = 0;
};

// A drawn frame of the 50-column level while the cat walks (the software back end draws every
// frame, as a window does).
void BM_FrameWalking50(benchmark::State& state) {
    OpenWideLevel();
    ClosePopups();
    Renderer::SetDrawEveryFrame(true);
    CatWalker walker;
    FrameTimes times;
    for (auto _ : state) times.Time([&] { walker.Step(); });
    times.Report(state);
    state.counters["walking_share"] = walker.walkingShare();
    Renderer::SetDrawEveryFrame(false);
}
BENCHMARK(BM_FrameWalking50)->Unit(benchmark::kMillisecond)->Iterations(600);

// The same with the daily-bonus popup open on top (its burst turning).
void BM_FrameWalking50BonusPopup(benchmark::State& state) {
    OpenWideLevel();
    ClosePopups();
    if (PopupController* pc = PopupController::Instance()) pc->ShowBonus(BonusType::DailyBonus, 5, nullptr);
    for (int i = 0; i < 90; ++i) Player::Step();  // opened
    Renderer::SetDrawEveryFrame(true);
    CatWalker walker;
    FrameTimes times;
    for (auto _ : state) times.Time([&] { walker.Step(); });
    times.Report(state);
    state.counters["walking_share"] = walker.walkingShare();
    Renderer::SetDrawEveryFrame(false);
    ClosePopups();
}
BENCHMARK(BM_FrameWalking50BonusPopup)->Unit(benchmark::kMillisecond)->Iterations(600);

// A frame in which only the standing cat's loop turned to its next picture; the frames between,
// with nothing changed, are not timed.
void BM_FrameIdleLoop50(benchmark::State& state) {
    OpenWideLevel();
    ClosePopups();
    GameManager* gm = GameScene::Last().play.get();
    for (int i = 0; i < 600 && gm && gm->m_isMoving; ++i) Player::Step();
    Renderer::SetDrawEveryFrame(true);
    FrameTimes times;
    Image* cat = GameScene::Last().board->m_start->GetComponent<Mouse>()->m_pipkin->GetComponent<Image>();
    for (auto _ : state) {
        const Sprite* before = cat->sprite.get();
        for (int i = 0; i < 60; ++i) {
            auto t0 = std::chrono::steady_clock::now();
            Player::Step();
            auto t1 = std::chrono::steady_clock::now();
            if (cat->sprite.get() != before) {
                state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
                times.Add(t1 - t0);
                break;
            }
        }
    }
    times.Report(state);
    Renderer::SetDrawEveryFrame(false);
}
BENCHMARK(BM_FrameIdleLoop50)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

}  // namespace

BENCHMARK_MAIN();

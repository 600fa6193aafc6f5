// One headless frame of the game scene as a player meets the ads: Normal 1-1 cleared, its result
// popup open with a native ad of the simulated network in it and the bottom banner shown.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/TempFolder.h"
#include "_Scripts/LevelCell.h"
#include "_Scripts/NativeAdObject.h"
#include "_Scripts/Static.h"
#include "_Scripts/TileManager.h"
#include "_Scripts/_Global/AdsManager.h"
#include "_Scripts/_Global/GameData.h"
#include "_Scripts/_Popup/PopupController.h"
#include "_Scripts/_Popup/PopupResult.h"
#include "Quillvane/QVAutoLoader.h"
#include "_Scripts/_Utils/Switch.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/loop/Player.h"
#include "engine/render/Renderer.h"
#include "engine/services/SimulatedAdNetwork.h"
#include "engine/storage/Prefs.h"
#include "scenes/GameScene.h"
#include "scenes/Scenes.h"

using namespace engine;

namespace {

void Frames(int n) {
    for (int i = 0; i < n; ++i) Player::Step();
}

template <class T>
T* PopupIn(const Ref<QVAutoLoader>& holder) {
    GameObject* child = holder ? holder->child.get() : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}

// The game started as main starts it, on a fresh store and the demo ad network, up to the
// result popup of Normal 1-1 with its native ad shown and the banner up. False if it never got
// there.
bool OpenResultWithAds(std::string& why) {
    Log::SetConsole(false, false);
    static const TempFolder folder{std::filesystem::temp_directory_path() / ("qp-bench-ads-" + std::to_string(::getpid()))};
    const std::filesystem::path& dir = folder.path;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Application::SetPersistentDataPath(dir);
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir / "prefs.db");
    Player::SetClock(std::make_unique<SimulatedClock>(1.0 / 60.0));
    SimulatedAdNetwork::Instance().ResetFromFile();
    Renderer::Init(Renderer::Mode::Headless, 750, 1334);
    Audio::Init(Audio::Mode::Null);
    RegisterAllScenes();
    SceneManager::LoadScene(scenes::kSplash);
    for (int i = 0; i < 3000; ++i) {
        const Scene* s = SceneManager::GetActiveScene();
        if (s && s->name() == scenes::kGame && GameScene::Last().board && GameScene::Last().board->started()) break;
        Player::Step();
    }
    const GameSceneObjects& g = GameScene::Last();
    if (!g.board) return why = "the game scene never started", false;
    Frames(60);
    if (PopupController* pc = PopupController::Instance())
        for (const Ref<QVAutoLoader>& holder : {pc->m_popupBonus, pc->m_popupAdWatchBonus})
            if (holder) holder->gameObject()->SetActive(false);

    // Normal 1-1 on the game screen, as its level cell opens it.
    GameData::Instance()->SetIsFirstTime(false);
    g.screens[0]->SetActive(false);
    g.screens[3]->SetActive(true);
    Static::s_gameMode = GameMode::Normal;
    Static::s_selectedChapter = 0;
    Static::s_selectdLevel = 1;
    const auto map = Resources::LoadText(*LevelCell::MapResourceName(GameMode::Normal, 0, 1));
    if (!map) return why = "Normal 1-1 is missing", false;
    g.board->LoadGameMap(nlohmann::json::parse(*map));
    AdsManager* ads = AdsManager::Instance();
    ads->ShowBanner();
    Frames(120);

    // The level's clear opens the result popup; its native view takes the ad the network sent.
    PopupController* pc = PopupController::Instance();
    if (!pc || !pc->m_popupReult) return why = "no result popup", false;
    pc->m_popupReult->gameObject()->SetActive(true);
    Frames(180);  // the popup's entrance and the ad's arrival
    auto* result = PopupIn<PopupResult>(pc->m_popupReult);
    auto* native = result ? dynamic_cast<NativeAdObject*>(result->m_native.get()) : nullptr;
    if (!native || !native->m_isShownNativeAd) return why = "the result popup shows no native ad", false;
    if (!SimulatedAdNetwork::Instance().IsBannerVisible()) return why = "the banner is not shown", false;
    if (SimulatedAdNetwork::Instance().ShowingFormat()) return why = "a full-screen ad covers the popup", false;
    return true;
}

bool Ready(benchmark::State& state) {
    static std::string why;
    static const bool ready = OpenResultWithAds(why);
    if (!ready) state.SkipWithError(why.c_str());
    return ready;
}

void BM_GameSceneFrameResultWithAds(benchmark::State& state) {
    if (!Ready(state)) return;
    for (auto _ : state) Player::Step();
}
BENCHMARK(BM_GameSceneFrameResultWithAds)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same frame drawn by the software renderer, for reference (a window draws every frame).
void BM_GameSceneFrameResultWithAdsDrawn(benchmark::State& state) {
    if (!Ready(state)) return;
    Renderer::SetDrawEveryFrame(true);
    for (auto _ : state) Player::Step();
    Renderer::SetDrawEveryFrame(false);
}
BENCHMARK(BM_GameSceneFrameResultWithAdsDrawn)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();

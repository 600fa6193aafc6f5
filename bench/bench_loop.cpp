// The frame loop's own cost: a frame over a large idle scene with running tweens and waiting
// routines, and cloning a small template.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/loop/Player.h"
#include "engine/loop/Routine.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Builds a world by hand for each benchmark and steps or clones in it, with Player::Reset before
// and after so that nothing carries over. The frame benchmark puts all its objects, tweens and
// routines in place before the timed loop; the cloning one grows its world while being timed.
struct Idle : Behaviour {
    void Update() override {}
};

// One wait lasts 60,000 frames at 1/60 s each, and the loop then waits again, so the routine never
// finishes during a run.
Routine WaitLong() {
    while (true) co_await WaitForSeconds{1000.0};
}

struct Host : Behaviour {};

void BM_FrameIdleSceneWithTweensAndRoutines(benchmark::State& state) {
    Player::Reset();
    Player::SetClock(std::make_unique<SimulatedClock>(1.0 / 60.0));
    GameObject* root = GameObject::Create("root");
    for (int i = 0; i < 3000; ++i) {
        GameObject* go = GameObject::Create("cell", root->transform());
        go->AddComponent<Idle>();
        go->SetActive(false);
    }
    GameObject* movers = GameObject::Create("movers");
    for (int i = 0; i < 100; ++i) {
        GameObject* go = GameObject::Create("mover", movers->transform());
        auto t = tween::Move(go->transform(), {10.0f + i, 5, 0}, 3.0);
        // Without endless loops a 3 s tween would be over after 180 frames, and later iterations
        // would time a scene at rest.
        t->SetLoops(-1, LoopType::Yoyo);
    }
    Host* host = movers->AddComponent<Host>();
    for (int i = 0; i < 50; ++i) host->StartCoroutine(WaitLong());
    Player::Step();
    for (auto _ : state) Player::Step();
    Player::Reset();
}
BENCHMARK(BM_FrameIdleSceneWithTweensAndRoutines)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_InstantiateTenObjectTemplate(benchmark::State& state) {
    Player::Reset();
    Prefab prefab("Ten", [](GameObject& root) {
        Transform* parent = root.transform();
        for (int i = 0; i < 9; ++i) {
            GameObject* c = GameObject::Create("part", parent);
            c->AddComponent<Idle>();
            // Parts 0-2 hang from the root, 3-5 from part 2 and 6-8 from part 5: ten objects,
            // three levels below the root.
            if (i % 3 == 2) parent = c->transform();
        }
    });
    GameObject* holder = GameObject::Create("holder");
    int n = 0;
    for (auto _ : state) {
        GameObject* clone = Instantiate(prefab, holder->transform());
        benchmark::DoNotOptimize(clone);
        // Clones gather under the holder, so it is replaced, untimed, every 256 to bound the
        // scene's size.
        if (++n % 256 == 0) {
            state.PauseTiming();
            DestroyImmediate(holder);
            holder = GameObject::Create("holder");
            state.ResumeTiming();
        }
    }
    Player::Reset();
}
BENCHMARK(BM_InstantiateTenObjectTemplate)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsole(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

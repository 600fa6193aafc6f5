// Cost of one tween frame with a hundred move tweens running (read the median).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/loop/Player.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

void BM_HundredMovesOneFrame(benchmark::State& state) {
    LogCapture quiet(true);
    Player::Reset();
    for (int i = 0; i < 100; ++i) {
        Transform* t = GameObject::Create("mover")->transform();
        // Long enough never to finish while measured.
        tween::Move(t, {10.0f + i, 5, 0}, 1e9)->SetEase(Ease::InOutQuad);
    }
    tween::Update(0, 0);  // start them: their start values are read once, outside the timing
    for (auto _ : state) tween::Update(1.0 / 60, 1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 100);
    Player::Reset();
}
BENCHMARK(BM_HundredMovesOneFrame)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();

// Packing and unpacking the widest board's map, the editor's heaviest codec work.
#include <benchmark/benchmark.h>

#include <string>

#include "_Scripts/_Utils/Zipper.h"

namespace {

// Times the packing and unpacking of one generated board text of 60 rows by 50 cells, each cell
// holding five small numbers picked by row and column arithmetic, so every run works on the same
// input. Both benchmarks build the text before their timed loop, and the unpacking one also packs
// it there.
std::string WidestMap() {
    const int columns = 50, rows = 60;
    std::string s = "{\"bSize\":50,\"mapData\":[";
    for (int r = 0; r < rows; ++r) {
        s += r ? ",[" : "[";
        for (int c = 0; c < columns; ++c) {
            s += c ? ",[" : "[";
            s += std::to_string((r * columns + c) % 7 == 0 ? 3 : 0) + "," + std::to_string((r + c) % 2) + "," +
                 std::to_string((r * c) % 3 == 0) + "," + std::to_string(r % 2) + "," + std::to_string(c % 3 == 1) + "]";
        }
        s += "]";
    }
    return s + "]}";
}

void BM_ZipWidestMap(benchmark::State& state) {
    const std::string map = WidestMap();
    for (auto _ : state) benchmark::DoNotOptimize(Zipper::ZipString(map));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * map.size()));
}
BENCHMARK(BM_ZipWidestMap);

void BM_UnzipWidestMap(benchmark::State& state) {
    const std::string map = WidestMap();
    const std::string packed = Zipper::ZipString(map);
    for (auto _ : state) benchmark::DoNotOptimize(Zipper::UnzipString(packed));
    // Counts unpacked bytes, as the packing benchmark does, so the two rates compare.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * map.size()));
}
BENCHMARK(BM_UnzipWidestMap);

}  // namespace

BENCHMARK_MAIN();

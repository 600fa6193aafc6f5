// Cost of preference reads (served from memory) and of committed preference writes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage/Prefs.h"

namespace {

namespace fs = std::filesystem;

// A store in a fresh temporary folder for the length of one benchmark.
class TempStore {
public:
    TempStore() {
        std::string tmpl = (fs::temp_directory_path() / "qp-bench-XXXXXX").string();
        m_dir = ::mkdtemp(tmpl.data());
        engine::PlayerPrefs::Open(m_dir / "prefs.db");
    }
    ~TempStore() {
        engine::PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

private:
    fs::path m_dir;
};

void BM_PrefsGetInt(benchmark::State& state) {
    TempStore store;
    for (int i = 0; i < 200; ++i) engine::PlayerPrefs::SetInt("key" + std::to_string(i), i);
    for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt("key117"));
}
BENCHMARK(BM_PrefsGetInt);

void BM_PrefsGetStringMissing(benchmark::State& state) {
    TempStore store;
    for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetString("absent", "fallback"));
}
BENCHMARK(BM_PrefsGetStringMissing);

void BM_PrefsSetInt(benchmark::State& state) {
    TempStore store;
    int32_t i = 0;
    for (auto _ : state) engine::PlayerPrefs::SetInt("counter", ++i);
}
BENCHMARK(BM_PrefsSetInt);

}  // namespace

BENCHMARK_MAIN();

#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time on a seed corpus taken from
# the committed files. Fails on any crash, leak or sanitizer report.
# Usage: fuzz.sh [SECONDS_PER_TARGET (default 30)] [TARGET...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"; shift || true
build="$root/build-fuzz"
CC="${CC:-clang}" CXX="${CXX:-clang++}" cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="${CC:-clang}" -DCMAKE_CXX_COMPILER="${CXX:-clang++}" -DQP_FUZZ=ON -DQP_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${QP_JOBS:-$(nproc 2>/dev/null || echo 4)}" --target fuzz_all  # QP_JOBS as in build.sh

# The committed files each reader sees in the game: maps, settings, scripts.
seeds_for() {
  case "$1" in
    board_map|transport) ls "$root"/assets/Resources/Maps/*.txt | head -40 ;;
    mapserver) ls "$root"/assets/Resources/Maps/*.txt | head -10 ;;
    progress_record|remote_config|settings|codecs) ls "$root"/assets/settings/*.json ;;
    script) ls "$root"/docs/screens/*.txt ;;
  esac
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/fuzz/fuzz_*; do targets+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for t in "${targets[@]}"; do
  corpus="$work/$t"
  mkdir -p "$corpus"
  for f in $(seeds_for "$t"); do cp "$f" "$corpus/"; done
  echo "fuzz: $t for ${seconds}s on $(ls "$corpus" | wc -l) seeds"
  (cd "$work" && "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=3072 \
      -print_final_stats=1 "$corpus" 2>"$work/$t.log") || {
    tail -60 "$work/$t.log" >&2
    echo "fuzz: $t failed (its crash input is in the log above)" >&2
    exit 1
  }
  grep -E "stat::number_of_executed_units" "$work/$t.log" || true
done

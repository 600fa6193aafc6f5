#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize: the engine and game tests under ASan+UBSan.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
jobs="$(nproc 2>/dev/null || echo 4)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
if [ "${1:-}" = "--sanitize" ]; then
  bash "$root/scripts/build.sh" "$root/build-sanitize" -DQP_SANITIZE=ON -DQP_BUILD_BENCH=OFF -DQP_BUILD_TESTS=ON
  export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
  ctest --test-dir "$root/build-sanitize" -j "$jobs" --output-on-failure
else
  bash "$root/scripts/build.sh" "$root/build" -DQP_BUILD_TESTS=ON
  ctest --test-dir "$root/build" -j "$jobs" --output-on-failure
fi

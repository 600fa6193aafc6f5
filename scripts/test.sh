#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize: the engine and game tests under ASan+UBSan;
# --tsan: under ThreadSanitizer; --clang-ubsan: ASan+UBSan built with clang (float-cast checks too).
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
elif [ "${1:-}" = "--tsan" ]; then
  # The engine and game tests under ThreadSanitizer.
  bash "$root/scripts/build.sh" "$root/build-tsan" -DQP_TSAN=ON -DQP_BUILD_BENCH=OFF
  # The suppressions are for system libraries built without ThreadSanitizer only. Read from a copy
  # outside the tree: the installed-game test hides the source and build trees from its run.
  supp="$(mktemp)"
  trap 'rm -f "$supp"' EXIT
  cp "$root/tests/tsan.supp" "$supp"
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$supp"
  ctest --test-dir "$root/build-tsan" -j "$jobs" --output-on-failure
elif [ "${1:-}" = "--clang-ubsan" ]; then
  # The sanitizer build with clang, whose UndefinedBehaviorSanitizer also checks float casts.
  CC=clang CXX=clang++ bash "$root/scripts/build.sh" "$root/build-clang-sanitize" -DQP_SANITIZE=ON \
    -DQP_BUILD_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS=-fsanitize=float-cast-overflow
  export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
  ctest --test-dir "$root/build-clang-sanitize" -j "$jobs" --output-on-failure
else
  bash "$root/scripts/build.sh" "$root/build" -DQP_BUILD_TESTS=ON
  ctest --test-dir "$root/build" -j "$jobs" --output-on-failure
fi

#!/usr/bin/env bash
# Configures and builds one build folder. Usage: build.sh DIR [cmake options...] [--target NAME...]
# Without a --target everything is built.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; shift
jobs="${QP_JOBS:-$(nproc 2>/dev/null || echo 4)}"  # QP_JOBS: fewer compilers on a shared machine
configure=() targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--target" ] && [ $# -ge 2 ]; then targets+=(--target "$2"); shift 2
  else configure+=("$1"); shift; fi
done
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" >/dev/null
cmake --build "$dir" -j "$jobs" "${targets[@]}"

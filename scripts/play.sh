#!/usr/bin/env bash
# Sets up, builds and starts the game. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/setup.sh"
# Only the game and what it plays with (its sounds); the tests and benchmarks wait for test.sh.
bash "$root/scripts/build.sh" "$root/build" --target quorrel-pipkin
exec "$root/build/quorrel-pipkin" "$@"

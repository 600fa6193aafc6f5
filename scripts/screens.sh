#!/usr/bin/env bash
# Remakes the screenshots of docs/screens/session.txt, into docs/screens. Usage: screens.sh [GAME]
# (GAME defaults to build/quorrel-pipkin; build it first with scripts/build.sh build).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$(realpath "${1:-$root/build/quorrel-pipkin}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$root/docs/screens"
# A fresh store, and a locale that asks no consent question.
XDG_DATA_HOME="$work/data" XDG_STATE_HOME="$work/state" SDL_AUDIODRIVER=dummy LANGUAGE=en LC_ALL=en_US.UTF-8 \
  "$game" --headless --script session.txt
echo "screens: written to $root/docs/screens"

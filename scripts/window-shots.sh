#!/bin/bash
# Screenshots of the game in a real window under Xvfb (the renderer SDL picks there), written to
# docs/screens/window_*.png: a popup over a level, 30- and 50-column Normal levels, a Dark level
# after its reveal, and the map editor after Make maze. Needs a built game (scripts/build.sh).
#   scripts/window-shots.sh [DISPLAY_NUMBER]      (default 97)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
num=${1:-97}
out="$root/docs/screens"
work=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

Xvfb ":$num" -screen 0 1280x1400x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=":$num" SDL_AUDIODRIVER=dummy
# The game's own assets plus the 50-column maze, with the editor pointed at a private map server.
cp -r "$root/assets" "$work/assets"
cp "$out/maze_50.txt" "$work/assets/Resources/Maps/W_00050.txt"
export QP_ASSETS_DIR="$work/assets"
mkdir -p "$work/shots"

# Runs the game on a script; each "screenshot shots/NAME.png" line, once the game has logged it,
# also captures the window itself into docs/screens/window_NAME.png.
shoot() {
    local script=$1; shift
    (cd "$work" && XDG_DATA_HOME=$(mktemp -d -p "$work") "$root/build/quorrel-pipkin" --verbose --script "$script" "$@" \
        >"$work/game.log" 2>&1) &
    local game=$!
    for name in $(sed -n 's/^screenshot shots\/\([a-z0-9_]*\)\.png.*/\1/p' "$script"); do
        until grep -q "screenshot shots/$name.png" "$work/game.log"; do
            kill -0 "$game" 2>/dev/null || { echo "the game ended before $name" >&2; return 1; }
            sleep 0.1
        done
        local win
        win=$(xdotool search --name "Quorrel Pipkin" | head -1)
        import -window "$win" "$out/window_$name.png"
        echo "docs/screens/window_$name.png"
    done
    wait "$game"
}

shoot "$out/window.txt"

"$root/build/mapserver" --port 0 --db "$work/maps.db" >"$work/mapserver.log" 2>&1 &
pids+=($!)
until grep -q "serving" "$work/mapserver.log"; do sleep 0.1; done
port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/mapserver.log" | head -1)
printf '{"mapServerUrl": "http://127.0.0.1:%s/"}\n' "$port" >"$work/assets/settings/editor.json"
shoot "$out/window-editor.txt" --editor

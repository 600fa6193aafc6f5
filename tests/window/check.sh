#!/usr/bin/env bash
# The game in a real window under Xvfb, with OpenGL and again with the renderer the game picks
# itself, played by scripts to a popup over a level and to a Dark level after its reveal. Each
# window is captured from the X server (the game stopped for the capture) and compared with the
# headless frame of the same moment. Usage: check.sh [BUILD_DIR [OUT_DIR]]; the pictures stay in
# OUT_DIR.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${1:-$root/build}"
out="${2:-$(mktemp -d)}"
game="$build/quorrel-pipkin"
mkdir -p "$out"
for tool in Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "window check: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

# A display of our own: the first free number from 90 that answers.
xvfb=""
trap '[ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true' EXIT
display=""
for n in $(seq 90 140); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 900x1500x24 -nolisten tcp -noreset 2>"$out/xvfb.log" &
  xvfb=$!
  for _ in $(seq 50); do
    DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1 && { display=":$n"; break; }
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$display" ] && break
  kill "$xvfb" 2>/dev/null || true
  xvfb=""
done
[ -n "$display" ] || { echo "window check: no Xvfb display could start" >&2; exit 1; }


status=0
# One window run to the moment, with a renderer named ("opengl") or the one the game picks itself
# ("default": on a machine without a graphics device, the game's own frame), compared with the
# headless frame.
window_run() {
  local moment=$1 renderer=$2
  local tag="${moment}_$renderer"
  sed "s|OUT/|$out/window_${renderer}_|" "$here/$moment.txt" >"$out/window_$tag.txt"
  rm -f "$out/window_${renderer}_$moment.png"
  local driver=()
  [ "$renderer" = default ] || driver=(SDL_RENDER_DRIVER="$renderer")
  env DISPLAY="$display" SDL_VIDEODRIVER=x11 "${driver[@]}" SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$(mktemp -d)" \
    XDG_STATE_HOME="$(mktemp -d)" timeout 240 "$game" --verbose --script "$out/window_$tag.txt" >"$out/window_$tag.log" 2>&1 &
  local pid=$!
  # The game's own capture marks the moment: stop it there and take the window from the server.
  # A loaded machine slows the window's clock well below the wall's, so this waits as long as the
  # run may last (its timeout bounds it).
  for _ in $(seq 6000); do [ -e "$out/window_${renderer}_$moment.png" ] && break; kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
  if [ ! -e "$out/window_${renderer}_$moment.png" ]; then
    echo "window check ($tag): the window run never reached its moment" >&2
    status=1; wait "$pid" || true; return
  fi
  # A run that already ended leaves nothing to capture, which is reported below, not a crash here.
  kill -STOP "$pid" 2>/dev/null || true
  local wid
  wid="$(DISPLAY="$display" xdotool search --onlyvisible --name "Quorrel Pipkin" 2>/dev/null | tail -n1 || true)"
  [ -n "$wid" ] && DISPLAY="$display" import -window "$wid" "$out/x_$tag.png" || true
  kill -CONT "$pid" 2>/dev/null || true
  wait "$pid" || true
  local drew
  drew="$(grep -o "window renderer: .*" "$out/window_$tag.log" | head -n1 || true)"
  if [ -z "$drew" ] || { [ "$renderer" != default ] && [ "$drew" != "window renderer: $renderer" ]; }; then
    echo "window check ($tag): the window did not draw with the renderer asked for: ${drew:-none logged}" >&2
    status=1
  fi
  if [ ! -s "$out/x_$tag.png" ]; then
    echo "window check ($tag): the window could not be captured" >&2
    status=1; return
  fi
  # Small tolerance: the two paths filter art differently and the window runs on the real clock,
  # so edges and what moves (the cat's loop, a turning burst) may part; a wrong blend, a blind
  # shadow or a lost layer part whole areas.
  local size bad total share
  size="$(identify -format '%wx%h' "$out/headless_$moment.png")"
  convert "$out/x_$tag.png" -resize "$size!" -blur 0x1 "$out/x_${tag}_soft.png"
  convert "$out/headless_$moment.png" -blur 0x1 "$out/headless_${moment}_soft.png"
  bad="$(compare -metric AE -fuzz 15% "$out/x_${tag}_soft.png" "$out/headless_${moment}_soft.png" \
           "$out/diff_$tag.png" 2>&1 || true)"
  total="$(identify -format '%[fx:w*h]' "$out/headless_$moment.png")"
  share="$(awk -v b="${bad%% *}" -v t="$total" 'BEGIN { printf "%.2f", 100 * b / t }')"
  echo "window check ($moment, ${drew#window renderer: }): $share % of the pixels differ from the headless frame ($out)"
  if awk -v s="$share" 'BEGIN { exit !(s > 3.0) }'; then
    echo "window check ($tag): over 3 %: see $out/x_$tag.png against $out/headless_$moment.png" >&2
    status=1
  fi
}

for moment in popup dark; do
  sed "s|OUT/|$out/headless_|" "$here/$moment.txt" >"$out/headless_$moment.txt"
  # Both runs start from a fresh store on the ad network's demo settings: the headless run waits
  # out the network's delays on its own clock, so both show the same banner and native ads.
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$(mktemp -d)" XDG_STATE_HOME="$(mktemp -d)" \
    timeout 120 "$game" --headless --script "$out/headless_$moment.txt" >"$out/headless_$moment.log" 2>&1
  for renderer in opengl default; do window_run "$moment" "$renderer"; done
done
exit "$status"

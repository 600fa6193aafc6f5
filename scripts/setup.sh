#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need. Does nothing when all are there.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git ccache clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libssl-dev openssl libbz2-dev libcurl4-openssl-dev libcpp-httplib-dev
  libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  xvfb
  fonts-dejavu-core fonts-dejavu-extra fonts-nanum
  libgl1-mesa-dri libegl-mesa0 libegl1 xdotool imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only those missing).
set -euo pipefail
# fonts-dejavu-core also gives the editor its typeface: DejaVu Sans is compiled
# into the modules at build time (ui_pro/CMakeLists.txt).
packages=(
  build-essential cmake ninja-build pkg-config dpkg-dev
  libx11-dev libxrandr-dev libxinerama-dev libxext-dev libxcursor-dev
  libfreetype-dev libfontconfig1-dev libasound2-dev
  libpng-dev libjpeg-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth openbox fonts-dejavu-core dpf-source clang libclang-rt-dev lld clang-format
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q </dev/null
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null

#!/usr/bin/env bash
# Checks the Debian packages a build needs; installs the missing ones when
# run as root, otherwise names them and fails.
#   scripts/deps.sh play   packages to build and play the game
#   scripts/deps.sh test   those plus what the tests, benchmarks and fuzzers need
set -euo pipefail

play_packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libx11-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libfreetype-dev libfontconfig-dev libpng-dev libimgui-dev
  libogg-dev libvorbis-dev libsoxr-dev
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev ffmpeg
  fonts-ipafont-gothic
)
test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth xdotool imagemagick vim-runtime time
  sound-theme-freedesktop vorbis-tools libspeexdsp-dev
)

wanted=("${play_packages[@]}")
if [[ "${1:-play}" == test ]]; then
  wanted+=("${test_packages[@]}")
fi

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

#!/usr/bin/env bash
# Installs every Debian 12 package Vornex needs to build, play and test.
# Idempotent: installs only what is missing. As root it runs apt-get itself;
# otherwise it prints the exact command to run.
set -euo pipefail

packages=(
  # toolchain (git: scripts/check-format.sh lists the tracked files with it)
  build-essential cmake pkg-config ninja-build git clang-format
  # window, GL, text, images
  libsdl2-dev libepoxy-dev libsdl2-ttf-dev libsdl2-image-dev
  libfontconfig-dev fonts-wqy-microhei libgl1-mesa-dri libegl1 libegl-mesa0
  # math, physics, audio
  libglm-dev libbullet-dev libopenal-dev libsndfile1-dev
  # the course builder's beat and onset detection
  libaubio-dev
  # tweens, scene files, store, CLI, formatting, models
  libtweeny-dev nlohmann-json3-dev libsqlite3-dev libcli11-dev libfmt-dev libtinygltf-dev
  # tests and benchmarks; validating scene files against the schema `vornex schema` writes
  libgtest-dev libgmock-dev libbenchmark-dev python3 python3-jsonschema
  # the scene editor's panels (Dear ImGui; its SDL2 and OpenGL3 backends come as sources in its examples)
  libimgui-dev
  # the window player's test in a real X11 window
  xvfb xdotool
  # fuzzing (scripts/fuzz.sh): clang with libFuzzer and the sanitizer runtimes, and the symbolizer for reports
  clang-14 libclang-rt-14-dev llvm-14
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

cmd=(apt-get install -y --no-install-recommends "${missing[@]}")
if [ "$(id -u)" -eq 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  "${cmd[@]}"
else
  echo "missing packages; run as root:"
  echo "  sudo apt-get update && sudo ${cmd[*]}"
  exit 1
fi

#!/usr/bin/env bash
# Builds the program and the demo game, then plays the demo in a window.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh play
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target brambleway demo
exec build/game/brambleway "$@"

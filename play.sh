#!/usr/bin/env bash
# Builds the game (release) and starts it: in a window when a display is there, otherwise
# the command-line tool's demonstration. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
ddz_setup

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDDZ_BUILD_TESTS=OFF \
    -DDDZ_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(ddz_jobs)" >/dev/null

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$build/app/ddz-game" ]; then
    exec "$build/app/ddz-game" "$@"
fi
exec "$build/tools/ddz_tool/ddz-tool" "$@"

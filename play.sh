#!/usr/bin/env bash
# Installs what playing needs, builds the game (release) and starts it: in a window when a
# display is there, otherwise the game in the terminal (or, with no terminal, the command-line
# tool's demonstration).
#   ./play.sh              the game (with no display: in the terminal, or ddz-tool's demonstration)
#   ./play.sh help         what play.sh, ddz-tool and ddz-game accept
#   ./play.sh tool ARGS    ddz-tool ARGS (classify, beats, search, sim, deal, bench)
#   ./play.sh game ARGS    ddz-game ARGS (--headless, --demo, ...)
#   ./play.sh ARGS         ARGS starting with "-" go to ddz-game, any others to ddz-tool
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
ddz_setup play

build=build/release
game=$build/app/ddz-game
tool=$build/tools/ddz_tool/ddz-tool
log=$build/play-build.log

if [ -f "$build/build.ninja" ]; then
    echo "building ..."
else
    echo "building (first time: a few minutes) ..."
fi
mkdir -p "$build"
if ! { cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDDZ_BUILD_TESTS=OFF \
        -DDDZ_BUILD_BENCH=OFF && cmake --build "$build" -j "$(ddz_jobs)"; } >"$log" 2>&1; then
    echo "play: the build failed; the end of $log:" >&2
    tail -n 20 "$log" >&2
    exit 1
fi

case "${1:-}" in
    help | -h | --help)
        cat <<TEXT
usage: ./play.sh [help | tool ARGS... | game ARGS... | ARGS...]
  ./play.sh             the game in a window; with no display, the game in this terminal
                        (ddz-tool play), or ddz-tool's demonstration when there is no terminal
  ./play.sh tool ARGS   runs $tool
  ./play.sh game ARGS   runs $game
  ./play.sh ARGS        ARGS starting with - go to ddz-game, any others to ddz-tool

TEXT
        "$tool" help
        echo
        "$game" --help
        ;;
    tool)
        shift
        exec "$tool" "$@"
        ;;
    game)
        shift
        exec "$game" "$@"
        ;;
    "")
        if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
            echo "starting the game ..."
            exec "$game"
        fi
        if [ -t 0 ] && [ -t 1 ]; then
            echo "no display found: playing in this terminal instead (./play.sh help lists the rest)"
            exec "$tool" play
        fi
        echo "no display found: running the command-line tool's demonstration instead (./play.sh help lists the rest)"
        exec "$tool"
        ;;
    -*) exec "$game" "$@" ;;
    *) exec "$tool" "$@" ;;
esac

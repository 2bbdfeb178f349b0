#!/usr/bin/env bash
# Builds the Google Benchmark programs (release) and runs them, one after another.
#   ./bench.sh                 every benchmark program
#   ./bench.sh rules match     only those (rules, ai, match, record, moves, engine, table, lobby)
# Further Google Benchmark flags come from DDZ_BENCH_FLAGS, e.g.
#   DDZ_BENCH_FLAGS="--benchmark_filter=Classify --benchmark_repetitions=5" ./bench.sh rules
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
ddz_setup bench

build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDDZ_BUILD_TESTS=OFF \
    -DDDZ_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$(ddz_jobs)" >/dev/null

# One core, so the figures are per core and steady.
pin=""
command -v taskset >/dev/null && taskset -c 1 true 2>/dev/null && pin="taskset -c 1"

areas=("$@")
[ ${#areas[@]} -eq 0 ] && areas=(rules ai match record moves engine table lobby)
for area in "${areas[@]}"; do
    prog="$build/bench/$area/ddz_${area}_bench"
    if [ ! -x "$prog" ]; then
        echo "bench: no benchmark program for '$area' (rules, ai, match, record, moves, engine, table, lobby)" >&2
        exit 2
    fi
    echo "== $area"
    # ${DDZ_BENCH_FLAGS} is split into words on purpose: it holds several flags.
    # shellcheck disable=SC2086
    $pin "$prog" ${DDZ_BENCH_FLAGS:-}
done

#!/usr/bin/env bash
# Installs what the tests need, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs the tests; also builds the fuzz targets and the
# configuration without the game, as the README writes them.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
ddz_setup test

jobs=$(ddz_jobs)
build=build/test

# Fuzz targets first (clang's libFuzzer), each for a short while; the ctest run comes last
# so that its summary closes the output.
if command -v clang++ >/dev/null && [ "${DDZ_SKIP_FUZZ:-0}" != 1 ]; then
    echo "fuzz targets: building with clang, then running each briefly ..."
    CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DDDZ_BUILD_FUZZ=ON -DDDZ_BUILD_TESTS=OFF -DDDZ_BUILD_BENCH=OFF -DDDZ_BUILD_GAME=OFF >/dev/null
    cmake --build build/fuzz -j "$jobs"
    ctest --test-dir build/fuzz -L fuzz -j "$jobs" --output-on-failure
fi

# The match core and the tool alone must keep building without the engine and the screens;
# this build also gives char no sign, as a phone's compiler does, and runs the core's tests.
echo "core only (-DDDZ_BUILD_GAME=OFF), with an unsigned char: building, then ctest ..."
cmake -S . -B build/core -G Ninja -DDDZ_BUILD_GAME=OFF -DDDZ_UNSIGNED_CHAR=ON \
    -DDDZ_BUILD_BENCH=OFF >/dev/null
cmake --build build/core -j "$jobs"
ctest --test-dir build/core -j "$jobs" --output-on-failure

# The phone's processor: the core and its tests cross-built for 64-bit ARM (char is unsigned
# there too) and run under qemu: every test of the match core's folders. The soak runs are
# left to the native builds (under the emulator they would take minutes and add volume, not
# coverage), and the tool's own tests, which start the tool as a child process, need an
# emulator for the child too.
echo "core for 64-bit ARM under qemu: building, then the core's tests (no soak runs) ..."
arm_start=$(date +%s)
cmake -S . -B build/arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
    -DDDZ_BUILD_GAME=OFF -DDDZ_BUILD_BENCH=OFF >/dev/null
cmake --build build/arm64 -j "$jobs"
ctest --test-dir build/arm64/tests/match -j "$jobs" -E soak --output-on-failure
echo "core for 64-bit ARM: $(( $(date +%s) - arm_start )) s"

# The host's callbacks from a second thread under ThreadSanitizer, in a build of its own.
echo "host callbacks under ThreadSanitizer: building, then ctest ..."
cmake -S . -B build/tsan -G Ninja -DDDZ_SANITIZE_THREAD=ON -DDDZ_BUILD_BENCH=OFF >/dev/null
cmake --build build/tsan -j "$jobs" --target ddz_platform_host_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan -j "$jobs" \
    -R '^(HostCallbacksTest|GameThreadQueue)\.' --output-on-failure

echo "everything with the sanitizers: building (first time: several minutes), then ctest ..."
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDDZ_SANITIZE=ON -DDDZ_BUILD_PHONE_LIBRARY=ON >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
ctest --test-dir "$build" -j "$jobs" --output-on-failure || status=$?
# The asset-catalogue tests need the team's asset list, which a plain clone does not have.
if [ -z "${DDZ_ASSETS_DOC:-}" ] && grep -qx 'DDZ_ASSETS_DOC:FILEPATH=' "$build/CMakeCache.txt"; then
    echo "note: the asset-catalogue tests were skipped: no catalogue in this checkout" \
         "(configure with -DDDZ_ASSETS_DOC=<path to ASSETS.md> to run them)"
fi
exit "$status"

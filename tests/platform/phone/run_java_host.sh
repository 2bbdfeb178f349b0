#!/usr/bin/env bash
# Runs the Java test host on a fresh folder: java CLASSES MAIN LIB RESOURCES RUN SANITIZE CXX.
# JNI is checked by the VM (-Xcheck:jni: a pending exception, a bad reference or a wrong
# signature stops the run). A sanitizer build of the library needs its runtime loaded first.
set -euo pipefail
java=$1 classes=$2 main=$3 lib=$4 res=$5 run=$6 sanitize=$7 cxx=$8
rm -rf "$run"
mkdir -p "$run"
preload=""
if [ "$sanitize" = ON ]; then
    preload="$("$cxx" -print-file-name=libasan.so):$("$cxx" -print-file-name=libubsan.so)"
    # The VM handles its own faults through signals, and the leak check cannot run inside it
    # (it stops the VM's threads like a debugger); the native tests check leaks instead.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-}:handle_segv=0:allow_user_segv_handler=1:detect_leaks=0"
fi
start=$(date +%s%N)
set +e
LD_PRELOAD="$preload" "$java" -Xcheck:jni -Djava.awt.headless=true -cp "$classes" "$main" \
    "$lib" "$res" "$run" 2>&1 | tee "$run/java_host.out"
status=${PIPESTATUS[0]}
set -e
echo "java host: $(( ($(date +%s%N) - start) / 1000000 )) ms"
# -Xcheck:jni only warns about some faults; a warning is a failure here.
if grep -q "WARNING in native method" "$run/java_host.out"; then
    echo "java host: the VM warned about a JNI call" >&2
    exit 1
fi
exit "$status"

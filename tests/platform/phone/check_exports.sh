#!/usr/bin/env bash
# The dynamic symbols libddz defines are exactly the listed natives.
set -euo pipefail
lib=$1
list=$2
actual=$(nm -D --defined-only "$lib" | awk '{print $NF}' | sort)
if ! diff <(echo "$actual") <(sort "$list"); then
    echo "libddz exports differ from the list (< exported, > listed)" >&2
    exit 1
fi
echo "libddz exports the $(wc -l < "$list") listed natives and nothing else"

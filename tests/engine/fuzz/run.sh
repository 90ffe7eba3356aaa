#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for SECONDS from the committed
# seed corpus; new inputs go to OUT, never into the tree. The test command
# runs them briefly; run longer by hand, e.g. `tests/engine/fuzz/run.sh 600`.
# Usage: tests/engine/fuzz/run.sh [SECONDS] [OUT] [TARGET...]
set -euo pipefail
src=$(cd "$(dirname "$0")/../../.." && pwd)
seconds=${1:-10}
out=${2:-$src/build/fuzz}
shift $(($# < 2 ? $# : 2))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(temporary_name_fuzz pass_fuzz)
cxx=$(command -v clang++-14 || command -v clang++)
mkdir -p "$out"

# The whole engine for this system, by folder, so that a new source file
# needs no line here.
engine=($(cd "$src" && echo engine/*.cpp engine/internal/*.cpp) engine/platform/fs_posix.cpp
        engine/platform/name_errors.cpp
        engine/platform/state_posix.cpp)
# The fuzz targets are tests of the engine: its internals are theirs too.
flags=(-std=c++20 -g -O1 -I"$src" -DVELMORA_ENGINE_INTERNALS
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)

status=0
for target in "${targets[@]}"; do
    binary=$out/$target
    # Rebuilt when any of its sources is newer.
    if [ ! -x "$binary" ] || [ -n "$(cd "$src" && find "${engine[@]}" engine/*.h engine/internal/*.h \
            engine/platform/*.h "tests/engine/fuzz/$target.cpp" \
            -newer "$binary" 2>/dev/null)" ]; then
        (cd "$src" && "$cxx" "${flags[@]}" "tests/engine/fuzz/$target.cpp" "${engine[@]}" -o "$binary")
    fi
    mkdir -p "$out/corpus-$target"
    log=$out/$target.log
    if "$binary" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
        -artifact_prefix="$out/$target-" "$out/corpus-$target" "$src/tests/engine/fuzz/corpus/$target" \
        >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
        echo "$target: $runs executions, $cov, no finding"
    else
        echo "$target: FINDING, see $log and $out/$target-*"
        tail -40 "$log"
        status=1
    fi
done
exit $status

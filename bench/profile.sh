#!/usr/bin/env bash
# Instruction counts (user space only) of each subject on a small fixture, under
# callgrind, with the top functions of the engine pass and of velmora-cli as a
# whole command. Usage: profile.sh [FILES]
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-20000}

scripts/setup.sh bench
cmake -S . -B build-bench-profile -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BENCHMARKS=ON \
    -DVELMORA_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench-profile -j2 --target velmora_bench velmora-cli >/dev/null
bench=build-bench-profile/bench/velmora_bench
cli=build-bench-profile/tools/velmora-cli/velmora-cli
out=build-bench-profile/callgrind
mkdir -p "$out"

fixture=$(mktemp -d /dev/shm/velmora-profile.XXXXXX)
trap 'rm -rf "$fixture"' EXIT

instructions() { # SUBJECT KIND -> instruction count of the whole process
    rm -rf "$fixture" && mkdir "$fixture"
    if [ "$2" != empty ]; then "$bench" make "$fixture" "$files" "$2"; fi
    valgrind --tool=callgrind --callgrind-out-file="$out/$1.$2" "$bench" run "$1" "$fixture" 2>&1 |
        awk '/Collected/ {print $4}'
}

cli_instructions() { # KIND -> instruction count of velmora-cli FIXTURE lower
    rm -rf "$fixture" && mkdir "$fixture"
    if [ "$1" != empty ]; then "$bench" make "$fixture" "$files" "$1"; fi
    valgrind --tool=callgrind --callgrind-out-file="$out/cli.$1" "$cli" "$fixture" lower 2>&1 >/dev/null |
        awk '/Collected/ {print $4}'
}

start=$(instructions bare-count empty)
printf '%-14s %-6s %14s %16s\n' subject files instructions 'per file (net)'
for pair in engine-pass:mixed bare-pass:mixed engine-pass:lower bare-pass:lower \
            engine-count:mixed bare-count:mixed; do
    subject=${pair%%:*} kind=${pair#*:}
    total=$(instructions "$subject" "$kind")
    printf '%-14s %-6s %14d %16d\n' "$subject" "$kind" "$total" $(( (total - start) / files ))
done
# The whole command, net of its own run on an empty folder (start-up, locale).
cli_start=$(cli_instructions empty)
for kind in mixed lower; do
    total=$(cli_instructions "$kind")
    printf '%-14s %-6s %14d %16d\n' velmora-cli "$kind" "$total" $(( (total - cli_start) / files ))
done
echo
echo "Top functions of the engine pass on mixed-case files (self, inclusive):"
callgrind_annotate "$out/engine-pass.mixed" 2>/dev/null | sed -n '/file:function/,+15p' | cut -c1-150
callgrind_annotate --inclusive=yes "$out/engine-pass.mixed" 2>/dev/null |
    sed -n '/file:function/,+25p' | grep -E 'velmora|malloc|free|new|delete|Hash' | cut -c1-150
echo
echo "velmora-cli on mixed-case files, inclusive (the listings, the check, the rows):"
callgrind_annotate --inclusive=yes "$out/cli.mixed" 2>/dev/null | sed -n '/file:function/,+30p' | cut -c1-150

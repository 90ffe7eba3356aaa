#!/usr/bin/env bash
# velmora-cli under Wine beside the floor of a case change there: a bare loop
# of two MoveFileExW calls per file (bench/bare_loop_win32.cpp), both whole
# processes, in alternating rounds (bare, velmora-cli, bare, ...), each on a
# fresh fixture of empty files named Photo-ABC_0000000.JPG ... made by
# bench/mkfiles.cpp from this side. Every subject must leave every name in
# lower case. Prints the median wall time of each, its rate and the ratio.
# Usage: bash bench/wine_pass.sh [--files N] [--runs R] [--dir DIR]
#   --files  files per fixture, 10000 by default
#   --runs   rounds, 2 by default (a 10,000-file round takes minutes)
#   --dir    where fixtures are made, build-bench-win64/fixture by default
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
files=10000 runs=2 dir=
while [ $# -gt 0 ]; do
    case $1 in
    --files) files=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --dir) dir=$2; shift 2 ;;
    *) echo "usage: bash bench/wine_pass.sh [--files N] [--runs R] [--dir DIR]" >&2; exit 2 ;;
    esac
done

scripts/setup.sh windows
build=$root/build-bench-win64
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_GUI=OFF \
    -DVELMORA_BENCHMARKS=ON -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-x86_64.cmake" \
    >/dev/null
cmake --build "$build" -j 2 --target velmora-cli velmora_bare_loop_win32 >/dev/null
g++ -O2 -o "$build/velmora_mkfiles" bench/mkfiles.cpp
cli=$build/tools/velmora-cli/velmora-cli.exe
bare=$build/bench/velmora_bare_loop_win32.exe
fixture=${dir:-$build/fixture}

# Wine as scripts/test-windows.sh sets it up: a prefix of its own, the server
# started first and stopped at the end, and the records of passes in a
# state folder of this run's.
export WINEPREFIX=$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
    WINEARCH=win64 LC_ALL=C.UTF-8
wine=/usr/lib/wine/wine64
mkdir -p "$WINEPREFIX"
wineserver -k >/dev/null 2>&1 || true
wineserver -p
trap 'wineserver -k || true' EXIT
$wine wineboot --init </dev/null >/dev/null 2>&1
state=$build/state
rm -rf "$state"
mkdir -p "$state"
export LOCALAPPDATA="Z:${state//\//\\}"
$wine reg delete 'HKCU\Volatile Environment' /v LOCALAPPDATA /f </dev/null >/dev/null 2>&1 || true

windows_path() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
declare -A times
run() { # subject exe
    rm -rf "$fixture"
    mkdir -p "$fixture"
    "$build/velmora_mkfiles" "$fixture" "$files"
    local start end left
    start=$(date +%s.%N)
    $wine "$2" "$(windows_path "$fixture")" ${3:-} </dev/null >/dev/null 2>"$build/$1.err" || true
    end=$(date +%s.%N)
    left=$(find "$fixture" -maxdepth 1 -type f -name 'Photo-*' | wc -l)
    lower=$(find "$fixture" -maxdepth 1 -type f -name 'photo-*' | wc -l)
    if [ "$left" -ne 0 ] || [ "$lower" -ne "$files" ]; then
        echo "$1 left $left names unchanged and made $lower of $files" >&2
        exit 1
    fi
    local took
    took=$(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.2f", b - a}')
    times[$1]+="$took "
    echo "round $round $1: $took s" >&2
}
for round in $(seq 1 "$runs"); do
    run bare "$bare"
    run velmora-cli "$cli" lower
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
b=$(median <<<"${times[bare]}")
c=$(median <<<"${times[velmora-cli]}")
awk -v b="$b" -v c="$c" -v n="$files" -v runs="$runs" -v wine="$($wine --version)" 'BEGIN {
    printf "| subject | median s (%d rounds) | files/minute |\n|---|---|---|\n", runs
    printf "| bare loop, 2 MoveFileExW per file | %.1f | %.0f |\n", b, n * 60 / b
    printf "| velmora-cli FOLDER lower | %.1f | %.0f |\n", c, n * 60 / c
    printf "\nvelmora-cli / bare loop: %.2fx, %d files, %s\n", c / b, n, wine
}'

#!/usr/bin/env bash
# Installs what the benchmarks need, builds them in Release into build-bench/
# and prints the table. Arguments go to the driver: --quick, --runs N, --only 1a,5
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh bench

# The windows are built too (VELMORA_GUI=ON): figures 3 and 4 need them.
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCHMARKS=ON \
    -DVELMORA_GUI=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench -j2 --target velmora_bench velmora_bare_loop velmora_mkfiles \
    velmora_window_bench velmora_first_frame velmora_bare_window velmora velmora-cli >/dev/null

work=$(mktemp -d /tmp/velmora-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
bin=build-bench/bench
driver=(/usr/bin/python3 bench/driver.py --bench $bin/velmora_bench --work "$work"
        --window-bench $bin/velmora_window_bench --first-frame $bin/velmora_first_frame
        --bare-window $bin/velmora_bare_window --cli build-bench/tools/velmora-cli/velmora-cli
        --out build-bench/bench-results.md "$@")
if [ "$(id -u)" = 0 ]; then
    # A private mount namespace: the fixtures' mounts vanish with the run.
    unshare --mount --propagation private "${driver[@]}"
else
    echo "Not root: fixtures go to /dev/shm and the ext4 figure is skipped." >&2
    "${driver[@]}"
fi

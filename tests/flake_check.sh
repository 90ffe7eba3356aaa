#!/usr/bin/env bash
# Runs the real-window tests, Qt and Win32, ROUNDS times each (10 unless
# given) with every core kept busy, to bring out the races a quiet machine
# hides. Uses the Linux build that scripts/test.sh leaves in build/ and
# builds the Windows one as scripts/test-windows.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-10}
load=()
for _ in $(seq "$(nproc)"); do
    bash -c 'while :; do :; done' &
    load+=($!)
done
trap 'kill "${load[@]}"' EXIT
ctest --test-dir build -R '_under_xvfb$' --repeat until-fail:"$rounds" --output-on-failure </dev/null
scripts/test-windows.sh -R '_under_xvfb$' --repeat until-fail:"$rounds"

#!/usr/bin/env bash
# The source check against includes planted across each fence, and beside
# them, in a scratch tree of its own: the check script, the format file and
# one planted file per case, so the real tree is never touched.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# file | its include | what the check must say: a fence's words, or "pass"
cases=(
    "engine/planted.cpp|ui/qt/edit.h|the engine includes nothing above it"
    "engine/planted.cpp|forms/Unit1.h|the engine includes nothing above it"
    "engine/planted.cpp|app/version.h|the engine includes nothing above it"
    "engine/planted.cpp|tools/velmora-cli/rows.h|the engine includes nothing above it"
    "engine/planted.cpp|tests/engine/temp_folder.h|the engine includes nothing above it"
    "engine/planted.cpp|testing/qt/window_controls.h|the engine includes nothing above it"
    "engine/platform/planted.cpp|bench/peak_rss.h|the engine includes nothing above it"
    "engine/internal/planted.cpp|art/src/palette.h|the engine includes nothing above it"
    "forms/planted.cpp|ui/qt/edit.h|the window logic knows no toolkit"
    "forms/planted.cpp|ui/win32/controls.h|the window logic knows no toolkit"
    "bench/planted.cpp|tests/ui/window_driver.h|bench/ takes what it shares with the tests from testing/"
    "ui/qt/planted.cpp|testing/qt/window_controls.h|testing/ is for the tests and bench/"
    "app/planted.cpp|testing/qt/window_controls.h|testing/ is for the tests and bench/"
    "testing/qt/planted.h|tests/ui/window_driver.h|testing/ stands below the tests and bench/"
    "ui/qt/planted.cpp|engine/internal/case_map.h|the engine's internals are for the engine and its tests"
    # Beside the fences: what each side may include.
    "engine/planted.cpp|engine/platform/file_system.h|pass"
    "forms/planted.cpp|engine/renaming_pass.h|pass"
    "ui/qt/planted.cpp|forms/Unit1.h|pass"
    "bench/planted.cpp|testing/qt/window_controls.h|pass"
    "bench/planted.cpp|ui/qt/Unit1.h|pass"
    "tests/ui/planted.cpp|testing/qt/window_controls.h|pass"
    "tests/engine/planted.cpp|engine/internal/case_map.h|pass"
)

for row in "${cases[@]}"; do
    IFS='|' read -r file include expected <<<"$row"
    tree="$scratch/tree"
    rm -rf "$tree"
    mkdir -p "$tree/tests/source" "$tree/$(dirname "$file")"
    cp "$top/tests/source/check_sources.sh" "$tree/tests/source/"
    cp "$top/.clang-format" "$tree/"
    printf '#include "%s"\n' "$include" >"$tree/$file"
    output=$(bash "$tree/tests/source/check_sources.sh" 2>&1)
    status=$?
    if [ "$expected" = pass ]; then
        if [ "$status" -ne 0 ]; then
            echo "FAIL: $file including $include was refused: $output"
            failed=1
        fi
    elif [ "$status" -eq 0 ]; then
        echo "FAIL: $file including $include passed the check"
        failed=1
    elif ! grep -qxF "$file:1:#include \"$include\": $expected" <<<"$output"; then
        echo "FAIL: $file including $include: expected '$expected', got: $output"
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "every planted include across a fence was caught"
exit "$failed"

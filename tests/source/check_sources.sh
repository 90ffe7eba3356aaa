#!/usr/bin/env bash
# Fails on a C++ file that clang-format would change, on an include not
# written from the top of the tree, and on an include across a fence: the
# engine's internals from outside the engine and its tests, anything above
# the engine from engine/, a toolkit from forms/, the tests from bench/, and
# the helpers in testing/ from anything but the tests and bench/.
set -uo pipefail
cd "$(dirname "$0")/../.."
format=${CLANG_FORMAT:-clang-format-14}

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print |
                         sed 's|^\./||' | sort)
fi
[ ${#files[@]} -gt 0 ] || { echo "no C++ files found"; exit 1; }

status=0
for file in "${files[@]}"; do
    if ! "$format" --style=file "$file" | cmp -s - "$file"; then
        echo "$file: not formatted; run: $format -i $file"
        status=1
    fi
done

# Quoted includes name a file from the top of the tree; only uic's ui_*.h and
# moc's *.moc, which the build generates beside the source, are bare.
while IFS= read -r hit; do
    echo "$hit: include not written from the top of the tree"
    status=1
done < <(grep -HnE '^\s*#\s*include\s+"[^"/]+"' "${files[@]}" |
         grep -vE '#\s*include\s+"(ui_[A-Za-z0-9_]+\.h|[A-Za-z0-9_]+\.moc)"')

while IFS= read -r hit; do
    echo "$hit: the engine's internals are for the engine and its tests"
    status=1
done < <(grep -HnE '#\s*include\s+"engine/internal/' "${files[@]}" |
         grep -vE '^(engine|tests/engine|tests/windows)/')

# The compiler refuses an internal header only where it includes the guard.
for file in "${files[@]}"; do
    [[ $file == engine/internal/*.h && $file != engine/internal/fence.h ]] || continue
    grep -qE '^#\s*include\s+"engine/internal/fence\.h"' "$file" ||
        { echo "$file: includes no engine/internal/fence.h"; status=1; }
done

# fence FOLDERS INCLUDED WHY: a file under one of FOLDERS (a regular
# expression) includes a file under one of INCLUDED.
fence() {
    while IFS= read -r hit; do
        echo "$hit: $3"
        status=1
    done < <(grep -HnE "^\s*#\s*include\s+\"($2)/" "${files[@]}" | grep -E "^($1)/")
}
fence engine 'ui|forms|app|tools|tests|testing|bench|art' "the engine includes nothing above it"
fence forms ui "the window logic knows no toolkit"
fence bench tests "bench/ takes what it shares with the tests from testing/"
fence 'engine|forms|ui|app|tools|art' testing "testing/ is for the tests and bench/"
fence testing 'tests|bench' "testing/ stands below the tests and bench/"

exit $status

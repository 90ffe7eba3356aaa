#!/usr/bin/env bash
# Fails on a C++ file that clang-format would change, on an include not
# written from the top of the tree, and on the engine's internals included
# from outside the engine and its tests.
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

exit $status

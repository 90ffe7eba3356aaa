#!/usr/bin/env bash
# Names of many scripts, renamed under Wine with the ANSI code pages of
# Western (1252), Japanese (932), Simplified Chinese (936) and Korean (949)
# Windows, by velmora-cli and by the window. After lower and after upper,
# every name on disk is its original with only the ASCII letters changed,
# checked from this side byte for byte against the table below; the folder's
# parent, which holds a name starting with the folder's own, stays as it is.
# The locales are made with localedef into a private folder, and a probe
# checks that Wine really runs with each code page.
# Expects WINEPREFIX, DISPLAY and the rest of Wine's set-up from the caller.
# Usage: names_under_code_pages.sh VELMORA_CLI ACP_PROBE ACP_PROBE_MANIFEST WINDOWS_TESTS WORK
set -euo pipefail
cli=$1 probe=$2 probe_manifest=$3 window_tests=$4 work=$5
wine=/usr/lib/wine/wine64
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# original | after lower | after upper. Each name is written here as its
# UTF-8 bytes; none but ASCII letters may change.
table=(
    "アイス.TXT|アイス.txt|アイス.TXT"
    "三月Photo.JPG|三月photo.jpg|三月PHOTO.JPG"
    "不動産.TXT|不動産.txt|不動産.TXT"
    "データ.txt|データ.txt|データ.TXT"
    "ソニー.TXT|ソニー.txt|ソニー.TXT"
    "乀.txt|乀.txt|乀.TXT"
    "햏.TXT|햏.txt|햏.TXT"
    "写真IMG.JPG|写真img.jpg|写真IMG.JPG"
    "日本語.txt|日本語.txt|日本語.TXT"
    "Ελλάδα.TXT|Ελλάδα.txt|Ελλάδα.TXT"
    "Москва.Txt|Москва.txt|Москва.TXT"
    "🙂Smile.txt|🙂smile.txt|🙂SMILE.TXT"
    "ＡＢＣ.TXT|ＡＢＣ.txt|ＡＢＣ.TXT"
    "abc.TXT|abc.txt|ABC.TXT"
    "Café.TXT|café.txt|CAFé.TXT"
)
# A lone surrogate in WTF-8. Wine can neither make such a name nor reach
# one: it shows it as U+FFFD twice. The file must simply stay as it is.
lone=$'\xED\xA0\x80'Lone.TXT
folder=表         # its last byte in code page 932 is a backslash
outside=表表アイス.TXT

column() { # 0 original, 1 lower, 2 upper
    local row
    for row in "${table[@]}"; do
        IFS='|' read -r -a cells <<<"$row"
        printf '%s\n' "${cells[$1]}"
    done
}
sorted() { LC_ALL=C sort; }
windows_path() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }

make_tree() { # parent
    rm -rf "$1"
    mkdir -p "$1/$folder"
    printf '%s' "$outside" >"$1/$outside"
    while IFS= read -r name; do printf '%s' "$name" >"$1/$folder/$name"; done < <(column 0)
    printf '%s' "$lone" >"$1/$folder/$lone"
}

# The disk from this side: exactly the table's column and the lone name,
# each file holding its original name, and the parent untouched.
check_disk() { # parent column what
    local want got
    want=$( (column "$2" && printf '%s\n' "$lone") | sorted)
    got=$(ls -A "$1/$folder" | sorted)
    [ "$got" = "$want" ] || fail "$3: names on disk differ:
$(diff <(printf '%s\n' "$want") <(printf '%s\n' "$got") || true)"
    while IFS='|' read -r original now; do
        [ "$(cat "$1/$folder/$now" 2>/dev/null)" = "$original" ] ||
            fail "$3: $now does not hold $original"
    done < <(paste -d '|' <(column 0) <(column "$2"))
    [ "$(ls -A "$1" | sorted)" = "$(printf '%s\n' "$folder" "$outside" | sorted)" ] ||
        fail "$3: the parent folder changed: $(ls -A "$1" | tr '\n' ' ')"
    [ "$(cat "$1/$outside")" = "$outside" ] || fail "$3: $outside changed"
}

mkdir -p "$work/locales"
for locale in ja_JP zh_CN ko_KR; do
    [ -d "$work/locales/$locale.UTF-8" ] ||
        localedef -i "$locale" -f UTF-8 "$work/locales/$locale.UTF-8" >/dev/null 2>&1 ||
        [ -d "$work/locales/$locale.UTF-8" ] || { echo "FAIL: no locale $locale" >&2; exit 1; }
done

for case in "1252 C.UTF-8" "932 ja_JP.UTF-8" "936 zh_CN.UTF-8" "949 ko_KR.UTF-8"; do
    read -r cp locale <<<"$case"
    run() { LOCPATH="$work/locales" LANG=$locale LC_ALL=$locale "$@"; }
    acp=$(run $wine "$probe" | tr -d '\r')
    [ "$acp" = "$cp" ] || { fail "$locale: code page $acp, not $cp"; continue; }
    acp=$(run $wine "$probe_manifest" | tr -d '\r')
    [ "$acp" = 65001 ] || fail "$locale: with the manifest, code page $acp, not 65001"

    # velmora-cli, its rows written to a pipe in UTF-8.
    parent=$work/cp$cp/cli
    make_tree "$parent"
    for mode in lower upper; do
        index=$([ $mode = lower ] && echo 1 || echo 2)
        # The file with a lone surrogate keeps its name, and says so: exit 1.
        status=0
        rows=$(run $wine "$cli" "$(windows_path "$parent/$folder")" $mode 2>"$work/cli.err") ||
            status=$?
        rows=$(tr -d '\r' <<<"$rows")
        [ "$status" = 1 ] || fail "cp$cp cli $mode: exit status $status, not 1"
        [ "$(grep -c '^velmora-cli: kept .*Lone\.TXT: ' "$work/cli.err")" = 1 ] ||
            fail "cp$cp cli $mode: no one kept line for the lone surrogate: $(cat "$work/cli.err")"
        numbers=$(cut -d ' ' -f 1 <<<"$rows" | tr '\n' ' ')
        [ "$numbers" = "$(seq -s ' ' 1 ${#table[@]}) " ] || fail "cp$cp cli $mode: rows $numbers"
        [ "$(cut -d ' ' -f 2- <<<"$rows" | sorted)" = "$(column $index | sorted)" ] ||
            fail "cp$cp cli $mode: rows differ from the table: $(tr '\n' ' ' <<<"$rows")"
        check_disk "$parent" $index "cp$cp cli $mode"
    done

    # The window, in this process's code page: the rows read back in UTF-16
    # are the names on disk.
    parent=$work/cp$cp/window
    make_tree "$parent"
    for mode in lower upper; do
        index=$([ $mode = lower ] && echo 1 || echo 2)
        VELMORA_NAMES_FOLDER=$(windows_path "$parent/$folder") VELMORA_NAMES_CASE=$mode \
            run $wine "$window_tests" --gtest_filter='WideNames.*' >"$work/window.log" 2>&1 ||
            fail "cp$cp window $mode: $(grep -a -A8 Failure "$work/window.log" || tail -5 "$work/window.log")"
        grep -q '\[  PASSED  \] 1 test' "$work/window.log" || fail "cp$cp window $mode: did not run"
        check_disk "$parent" $index "cp$cp window $mode"
    done
    [ $failed = 1 ] || echo "PASS: code page $cp"
done
# Wine writes the last program's locale into the prefix, keyboard layout
# included; the tests after this one type on the prefix's own.
$wine "$probe" >/dev/null
exit $failed

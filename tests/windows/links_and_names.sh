#!/usr/bin/env bash
# What Windows cannot hold or reach through, made from this side, where it is
# legal, and renamed to lower case by velmora-cli under Wine: links to a file
# outside, to a file of the same folder and to a folder; a name that is
# another file's short name; twins held by another spelling and by a folder;
# device names and characters Windows forbids. Every file that needs a new
# name must end as a row or as a kept line with the reason in the table, the
# dry run (-n) must give the same rows, kept lines and exit status as the
# pass, and nothing outside the folder may change. Then a folder named "td."
# beside "td", named both plainly and in the \\?\ form: only "td." is renamed.
# Checked from this side, by contents.
# Expects WINEPREFIX and the rest of Wine's set-up from the caller.
# Usage: links_and_names.sh VELMORA_CLI WORK
set -euo pipefail
cli=$1 work=$2
wine=/usr/lib/wine/wine64
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

link="a link, not a plain file of this folder"
reserved="reserved name"
forbidden="name not allowed on Windows"
# name | made as | outcome. A file holds its own name; "link:T" is a
# symbolic link to T; "dir" a folder. The outcome is "row:NEW", "kept:REASON"
# (a literal, "NEW is held by another entry" for a taken name), or "-" for
# an entry that is no plain file and gets neither.
table=(
    "Plain.TXT|file|row:plain.txt"
    "Real.TXT|file|row:real.txt"
    "Alias.TXT|link:Real.TXT|kept:$link"
    "Out.TXT|link:$work/outside/Target.TXT|kept:$link"
    "LinkDir|link:$work/outside|-"
    "Long Name File.TXT|file|row:long name file.txt"
    "LONG~NCA.TXT|file|kept:long~nca.txt is held by another entry"
    "Twin.TXT|file|kept:twin.txt is held by another entry"
    "twin.txt|file|row:twin.txt"
    "SUB.TXT|file|kept:sub.txt is held by another entry"
    "sub.txt|dir|-"
    "CON.txt|file|kept:$reserved"
    "nul.TXT|file|kept:$reserved"
    "Prn|file|kept:$reserved"
    "Aux.c|file|kept:$reserved"
    "COM1.Log|file|kept:$reserved"
    "LPT9|file|kept:$reserved"
    "Con .Txt|file|kept:$reserved"
    "Q?.TXT|file|kept:$forbidden"
    "Star*.TXT|file|kept:$forbidden"
    "Quote\".TXT|file|kept:$forbidden"
    "Lt<.TXT|file|kept:$forbidden"
    "Gt>.TXT|file|kept:$forbidden"
    "Pipe|.TXT|file|kept:$forbidden"
    "Back\\.TXT|file|kept:$forbidden"
    "Colon:.TXT|file|kept:$forbidden"
    "Dot.|file|kept:$forbidden"
    "Space |file|kept:$forbidden"
)
# "Pipe|.TXT" holds the separator: rows are split from the right.
field() { # row index: 0 name, 1 made as, 2 outcome
    local row=$1 outcome made
    outcome=${row##*|}
    row=${row%|*}
    made=${row##*|}
    case $2 in 0) printf '%s' "${row%|*}" ;; 1) printf '%s' "$made" ;; 2) printf '%s' "$outcome" ;; esac
}
sorted() { LC_ALL=C sort; }
windows_path() { local p=${1//\//\\}; printf 'Z:%s' "$p"; }
folder=$work/folder

make_tree() {
    rm -rf "$work"
    mkdir -p "$folder" "$work/outside"
    printf 'outside' >"$work/outside/Target.TXT"
    local row name made
    for row in "${table[@]}"; do
        name=$(field "$row" 0)
        made=$(field "$row" 1)
        case $made in
        file) printf '%s' "$name" >"$folder/$name" ;;
        dir) mkdir "$folder/$name" ;;
        link:*) ln -s "${made#link:}" "$folder/$name" ;;
        esac
    done
}

# The rows and kept lines the table asks for, each set sorted.
expected_rows() {
    local row
    for row in "${table[@]}"; do
        case $(field "$row" 2) in row:*) printf '%s\n' "$(field "$row" 2 | cut -c5-)" ;; esac
    done | sorted
}
expected_kept() {
    local row outcome
    for row in "${table[@]}"; do
        outcome=$(field "$row" 2)
        case $outcome in kept:*) printf '%s\n' "$(field "$row" 0)|${outcome#kept:}" ;; esac
    done | sorted
}
# The console's answer as "rows", "kept" and "status" files in $1: rows
# without their numbers, kept lines as "NAME|REASON", both sorted.
run_cli() { # out-dir args...
    local out=$1 status=0
    shift
    mkdir -p "$out"
    $wine "$cli" "$@" >"$out/stdout" 2>"$out/stderr" </dev/null || status=$?
    echo "$status" >"$out/status"
    tr -d '\r' <"$out/stdout" | sed 's/^[0-9]* //' | sorted >"$out/rows"
    tr -d '\r' <"$out/stderr" | sed -n 's/^velmora-cli: kept \(.*\): \([^:]*\)$/\1|\2/p' |
        sorted >"$out/kept"
}

check_answer() { # out-dir what
    [ "$(cat "$1/rows")" = "$(expected_rows)" ] ||
        fail "$2: rows differ:$(diff <(expected_rows) "$1/rows" | sed 's/^/ /' || true)"
    [ "$(cat "$1/kept")" = "$(expected_kept)" ] ||
        fail "$2: kept lines differ:$(diff <(expected_kept) "$1/kept" | sed 's/^/ /' || true)"
    [ "$(cat "$1/status")" = 1 ] || fail "$2: exit status $(cat "$1/status"), not 1"
}

# Every entry as the table says: a row's file under its new name with its
# old contents, any other entry as it was made, and no other entry at all.
check_disk() { # what renamed(0|1)
    local row name made outcome now want
    want=$(for row in "${table[@]}"; do
        outcome=$(field "$row" 2)
        if [ "$2" = 1 ] && [[ $outcome == row:* ]]; then
            printf '%s\n' "${outcome#row:}"
        else
            field "$row" 0
            echo
        fi
    done | sorted)
    [ "$(ls -A "$folder" | sorted)" = "$want" ] ||
        fail "$1: names on disk differ:$(diff <(echo "$want") <(ls -A "$folder" | sorted) || true)"
    for row in "${table[@]}"; do
        name=$(field "$row" 0)
        made=$(field "$row" 1)
        outcome=$(field "$row" 2)
        now=$name
        [ "$2" = 1 ] && [[ $outcome == row:* ]] && now=${outcome#row:}
        case $made in
        file) [ -f "$folder/$now" ] && [ ! -L "$folder/$now" ] &&
            [ "$(cat "$folder/$now")" = "$name" ] || fail "$1: $now does not hold $name" ;;
        dir) [ -d "$folder/$now" ] && [ ! -L "$folder/$now" ] || fail "$1: $now is no folder" ;;
        link:*) [ "$(readlink "$folder/$now")" = "${made#link:}" ] ||
            fail "$1: the link $now changed" ;;
        esac
    done
    [ "$(ls -A "$work/outside")" = Target.TXT ] && [ "$(cat "$work/outside/Target.TXT")" = outside ] ||
        fail "$1: the folder outside changed: $(ls -A "$work/outside" | tr '\n' ' ')"
}

make_tree
run_cli "$work/dry" -n "$(windows_path "$folder")" lower
check_answer "$work/dry" "dry run"
check_disk "dry run" 0
run_cli "$work/pass" "$(windows_path "$folder")" lower
check_answer "$work/pass" "pass"
for part in rows kept status; do
    cmp -s "$work/dry/$part" "$work/pass/$part" || fail "the dry run's $part differ from the pass's"
done
check_disk "pass" 1

# "td." beside "td": a folder text whose last name ends in a dot names that
# very folder, whichever form it is given in; "td" is never touched.
for form in plain verbatim; do
    rm -rf "$work/td" "$work/td."
    mkdir -p "$work/td" "$work/td."
    printf 'InA.TXT' >"$work/td/InA.TXT"
    printf 'InB.TXT' >"$work/td./InB.TXT"
    text=$(windows_path "$work/td.")
    [ $form = verbatim ] && text="\\\\?\\$text"
    for flag in -n ""; do
        run_cli "$work/td-$form$flag" $flag "$text" lower
        [ "$(cat "$work/td-$form$flag/rows")" = inb.txt ] &&
            [ "$(cat "$work/td-$form$flag/status")" = 0 ] ||
            fail "td. $form ${flag:-pass}: rows $(tr '\n' ' ' <"$work/td-$form$flag/rows")," \
                "status $(cat "$work/td-$form$flag/status"): $(cat "$work/td-$form$flag/stderr")"
    done
    [ "$(ls -A "$work/td.")" = inb.txt ] && [ "$(cat "$work/td./inb.txt")" = InB.TXT ] ||
        fail "td. $form: td. holds $(ls -A "$work/td." | tr '\n' ' ')"
    [ "$(ls -A "$work/td")" = InA.TXT ] && [ "$(cat "$work/td/InA.TXT")" = InA.TXT ] ||
        fail "td. $form: td changed: $(ls -A "$work/td" | tr '\n' ' ')"
done
[ $failed = 1 ] || echo "PASS: links, short names, twins, device names, forbidden characters, td."
exit $failed

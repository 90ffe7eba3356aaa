#!/usr/bin/env bash
# velmora-cli against one table of inputs: for each, the exit status, the
# standard output and the standard error it must give, and what the folder
# must hold afterwards.
#
# Usage: cli_table.sh CLI VERSION_CMAKE SCRATCH [wine]
# With "wine", CLI is velmora-cli.exe, run through Wine (its environment set
# by the caller); folders are handed over as Z: paths, and the rows Windows
# cannot have are left out: the permission row (Windows has no throw-away
# user here) and names with control bytes (Windows names cannot hold them).
# There the records of passes go to SCRATCH/state, new each run, through
# LOCALAPPDATA, which the caller lets through to Wine's programs (see
# scripts/test-windows.sh); on Linux they go to SCRATCH/state through
# XDG_STATE_HOME. Each platform has undo rows of its own, and Wine rows of a
# tree (on Linux, tests/cli/tree_table.py has them).
# Without root the permission rows and the mounted rows skip, or fail under
# CI=true; the mounted rows need VELMORA_MOUNTS (tests/mounts/mount_table.sh),
# the read-only ones among them its robind and squashfs mounts.
set -uo pipefail
cli=$1
version_cmake=$2
scratch=$3
wine=${4:-}
version=$(sed -n 's/^set(VELMORA_VERSION \([^)]*\))$/\1/p' "$version_cmake")
[ -n "$version" ] || { echo "no VELMORA_VERSION in $version_cmake" >&2; exit 1; }

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
skip() {
    if [ "${CI:-}" = true ]; then
        fail "$* (CI must run this as root)"
    else
        echo "SKIP: $*"
    fi
}

# The folder as the program sees it.
seen() {
    if [ -n "$wine" ]; then echo "Z:$1"; else echo "$1"; fi
}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() { # runs the program on the arguments; output in $out/stdout, $out/stderr
    local status
    if [ -n "$wine" ]; then
        /usr/lib/wine/wine64 "$cli" "$@" >"$out/stdout.raw" 2>"$out/stderr.raw" </dev/null
        status=$?
        # The C runtime writes text-mode line ends.
        sed 's/\r$//' "$out/stdout.raw" >"$out/stdout"
        sed 's/\r$//' "$out/stderr.raw" >"$out/stderr"
    else
        "$cli" "$@" >"$out/stdout" 2>"$out/stderr" </dev/null
        status=$?
    fi
    return $status
}

# check NAME EXIT STDOUT STDERR -- ARGS...: STDOUT and STDERR are printf %b
# texts, each line ended by \n; one starting with ~ is an extended regular
# expression (after printf %b) the whole text must match instead.
check() {
    local name=$1 want_status=$2 want_out=$3 want_err=$4
    shift 5
    run "$@"
    local status=$?
    [ "$status" = "$want_status" ] || fail "$name: exit $status, expected $want_status"
    local stream want
    for stream in stdout stderr; do
        [ $stream = stdout ] && want=$want_out || want=$want_err
        if [[ $want == "~"* ]]; then
            local pattern text=
            printf -v pattern '%b' "${want#\~}"
            IFS= read -r -d '' text <"$out/$stream"
            [[ $text =~ ^$pattern$ ]] ||
                fail "$name: $stream does not match ${want#\~}: $(cat -A "$out/$stream")"
        else
            printf '%b' "$want" >"$out/want"
            cmp -s "$out/want" "$out/$stream" ||
                fail "$name: $stream is $(cat -A "$out/$stream"), expected $(cat -A "$out/want")"
        fi
    done
    echo "ok: $name"
}

# as_nobody ROW ARGS...: the table's function ROW, with the program run as a
# throw-away user (nobody), who owns nothing here. Needs root.
as_nobody() {
    local real_cli=$cli
    cli=$(mktemp "$out/as-nobody-XXXXXX")
    printf '#!/bin/sh\nexec setpriv --reuid=65534 --regid=65534 --clear-groups -- "%s" "$@"\n' \
        "$real_cli" >"$cli"
    chmod 755 "$cli" "$out"
    "$@"
    cli=$real_cli
}

# Every name of a folder with its contents, one per line, to see changes.
snapshot() {
    (cd "$1" && find . -mindepth 1 -printf '%y %P\0' | sort -z |
        while IFS= read -r -d '' entry; do
            if [ "${entry:0:1}" = f ]; then
                printf '%s %s\n' "$entry" "$(od -An -c "${entry:2}" | tr -d ' \n')"
            else
                printf '%s\n' "$entry"
            fi
        done) | od -c
}

fresh() { # a new empty folder below the scratch folder
    local dir
    dir=$(mktemp -d "$scratch/cli-XXXXXX") || exit 1
    chmod 755 "$dir"
    echo "$dir"
}

mkdir -p "$scratch"
if [ -n "$wine" ]; then
    state=$scratch/state
    rm -rf "$state"
    mkdir -p "$state"
    LOCALAPPDATA=$(seen "$state")
    export LOCALAPPDATA
else
    # The records of passes go to a state folder of the table's own.
    state=$scratch/state
    rm -rf "$state"
    mkdir -p "$state"
    export XDG_STATE_HOME=$state
fi
try_help="Try 'velmora-cli --help' for more information.\n"

# --- usage ---------------------------------------------------------------
check "help goes to standard output" 0 \
    "~Usage: velmora-cli \[OPTION\]\.\.\. FOLDER lower\|upper\n.*\nExit status:\n 0 [^\n]*\n 1 [^\n]*\n 2 [^\n]*\n" "" -- --help
check "-h is --help" 0 "~Usage: velmora-cli .*" "" -- -h
check "version" 0 "velmora-cli (Velmora) $version\n" "" -- --version
dir=$(fresh)
touch "$dir/Index.HTML"
check "bad mode" 2 "" "velmora-cli: invalid mode 'lowercase'; use lower or upper\n$try_help" \
    -- "$(seen "$dir")" lowercase
check "no mode" 2 "" "velmora-cli: missing mode: lower or upper\n$try_help" -- "$(seen "$dir")"
check "no operand" 2 "" "velmora-cli: missing operand\n$try_help" --
check "extra operand" 2 "" "velmora-cli: extra operand 'x'\n$try_help" -- "$(seen "$dir")" lower x
check "unknown short option" 2 "" "velmora-cli: invalid option -- 'z'\n$try_help" -- -z "$(seen "$dir")" lower
check "--folders needs -r" 2 "" "velmora-cli: --folders needs -r, --recursive\n$try_help" -- --folders "$(seen "$dir")" lower
check "-x needs -r" 2 "" "velmora-cli: --one-file-system needs -r, --recursive\n$try_help" -- -x "$(seen "$dir")" lower
check "unknown long option" 2 "" "velmora-cli: unrecognized option '--frobnicate'\n$try_help" \
    -- --frobnicate "$(seen "$dir")" lower
[ -e "$dir/Index.HTML" ] || fail "a usage error renamed a file"

# --- folders that cannot be read --------------------------------------------
check "missing folder" 2 "" "velmora-cli: $(seen "$dir")/Gone: No such file or directory\n" \
    -- "$(seen "$dir")/Gone" lower
check "a file as the folder" 2 "" "velmora-cli: $(seen "$dir")/Index.HTML: Not a directory\n" \
    -- "$(seen "$dir")/Index.HTML" lower
check "empty argument" 2 "" "velmora-cli: '': No such file or directory\n" -- "" lower
[ -e "$dir/Index.HTML" ] || fail "a folder error renamed a file"

if [ -n "$wine" ]; then
    echo "SKIP: folder without read permission (no throw-away user under Wine)"
elif [ "$(id -u)" != 0 ]; then
    skip "folder without read permission: needs root to run as a throw-away user"
else
    dir=$(fresh)
    mkdir "$dir/Locked"
    touch "$dir/Locked/Index.HTML"
    chmod 0333 "$dir/Locked"
    as_nobody check "folder without read permission" 2 "" \
        "velmora-cli: $dir/Locked: Permission denied\n" -- "$dir/Locked" lower
    [ -e "$dir/Locked/Index.HTML" ] || fail "an unreadable folder had a file renamed"
fi

# --- a collision: one file keeps its name -----------------------------------
dir=$(fresh)
touch "$dir/README.txt" "$dir/readme.TXT" "$dir/index.html"
if [ -n "$wine" ] && [ "$(ls "$dir" | wc -l)" != 3 ]; then
    fail "could not make the twins"
fi
if [ -z "$wine" ]; then
    check "twins: one kept" 1 "~1 (readme\.txt\n2 index\.html|index\.html\n2 readme\.txt)\n" \
        "~velmora-cli: kept (README\.txt|readme\.TXT): readme\.txt is held by another entry\n" \
        -- "$dir" lower
    want_left="README.txt index.html readme.txt |index.html readme.TXT readme.txt "
else
    # Windows looks both spellings up as one file, so neither could get its
    # name back once moved away: both keep their names.
    kept_line="velmora-cli: kept (README\.txt|readme\.TXT): readme\.txt is held by another entry\n"
    check "twins: both kept" 1 "1 index.html\n" "~$kept_line$kept_line" -- "$(seen "$dir")" lower
    want_left="README.txt index.html readme.TXT "
fi
left=$(LC_ALL=C ls -A "$dir" | tr '\n' ' ')
[[ "|$want_left|" == *"|$left|"* ]] || fail "twins: the folder holds $left"

# --- names with control bytes -----------------------------------------------
if [ -n "$wine" ]; then
    echo "SKIP: names with a newline (Windows names cannot hold one)"
else
    dir=$(fresh)
    touch "$dir/$(printf 'Line\nTwo.TXT')"
    check "a newline, quoted" 0 "1 'line'\$'\\\\n''two.txt'\n" "" -- "$dir" lower
    rm -f "$dir"/*
    touch "$dir/$(printf 'Line\nTab\tEsc\033.TXT')"
    check "-0 writes names as they are" 0 "1 line\ntab\tesc\033.txt\0" "" -- -0 "$dir" lower
    rm -f "$dir"/*
    touch "$dir/$(printf 'Tab\tIt'"'"'s.TXT')"
    check "a tab and a quote, quoted" 0 "1 'tab'\$'\\\\t''it'\\\\''s.txt'\n" "" -- "$dir" lower
fi

# --- the dry run --------------------------------------------------------------
# dry_then_pass NAME DIR MODE: the dry run changes nothing, and its rows, kept
# lines and exit status equal, byte for byte, those of the real pass that
# follows. The pass's output stays in $out/stdout and $out/stderr, its exit
# status in $pass_status.
dry_then_pass() {
    local name=$1 dir=$2 mode=$3 before
    before=$(snapshot "$dir")
    run --dry-run "$(seen "$dir")" "$mode"
    local dry_status=$?
    mv "$out/stdout" "$out/dry.stdout"
    mv "$out/stderr" "$out/dry.stderr"
    [ "$(snapshot "$dir")" = "$before" ] || fail "$name: the dry run changed the folder"
    run "$(seen "$dir")" "$mode"
    pass_status=$?
    [ "$dry_status" = "$pass_status" ] ||
        fail "$name: dry run exits $dry_status, the pass $pass_status"
    cmp -s "$out/dry.stdout" "$out/stdout" ||
        fail "$name: dry run rows $(cat -A "$out/dry.stdout"), the pass's $(cat -A "$out/stdout")"
    cmp -s "$out/dry.stderr" "$out/stderr" ||
        fail "$name: dry run kept $(cat -A "$out/dry.stderr"), the pass's $(cat -A "$out/stderr")"
}
# dry_run NAME DIR: as dry_then_pass in lower case, where the pass renames.
dry_run() {
    local name=$1 dir=$2 before
    before=$(snapshot "$dir")
    dry_then_pass "$name" "$dir" lower
    [ -s "$out/stdout" ] || fail "$name: the pass renamed nothing"
    [ "$(snapshot "$dir")" != "$before" ] || fail "$name: the pass changed nothing"
    echo "ok: $name (exit $pass_status, $(wc -l <"$out/stdout") rows, $(wc -l <"$out/stderr") kept)"
}
# dry_run_keeps NAME DIR MODE ROWS KEPT: as dry_then_pass, where files keep
# their names: the pass exits 1 with exactly these rows and kept lines
# (printf %b texts, each line ended by \n; the kept lines in any order), and
# changes nothing but the rows' names.
dry_run_keeps() {
    local name=$1 dir=$2 mode=$3 want_rows=$4 want_kept=$5
    dry_then_pass "$name" "$dir" "$mode"
    [ "$pass_status" = 1 ] || fail "$name: exit $pass_status, expected 1"
    printf '%b' "$want_rows" >"$out/want"
    cmp -s "$out/want" "$out/stdout" ||
        fail "$name: rows are $(cat -A "$out/stdout"), expected $(cat -A "$out/want")"
    printf '%b' "$want_kept" | LC_ALL=C sort >"$out/want"
    LC_ALL=C sort "$out/stderr" >"$out/kept"
    cmp -s "$out/want" "$out/kept" ||
        fail "$name: kept lines are $(cat -A "$out/kept"), expected $(cat -A "$out/want")"
    echo "ok: $name"
}
# Collisions with a twin and with a folder, a name in case already, and a
# folder and a hidden file that stay.
fill_case_sensitive() {
    touch "$1"/{README.txt,readme.TXT,Index.HTML,logo.png,Notes.txt,.Hidden} &&
        mkdir "$1/notes.txt" "$1/Images" || fail "cannot fill $1"
}
# Where case is ignored, no two names can differ in case alone, so nothing
# collides: every case-only rename is possible.
fill_case_ignoring() {
    touch "$1"/{README.txt,Index.HTML,logo.png,.Hidden} && mkdir "$1/Images" ||
        fail "cannot fill $1"
}

if [ -n "$wine" ]; then
    # Drive Z: keeps twins that Windows itself could not make; both are kept.
    dir=$(fresh)
    fill_case_ignoring "$dir"
    touch "$dir/readme.TXT"
    dry_run "dry run under Wine" "$dir"
    # Names Windows keeps for devices: the dry run says what the pass meets.
    dir=$(fresh)
    touch "$dir"/{CON.txt,Aux.c,Index.HTML}
    dry_run_keeps "dry run under Wine, device names" "$dir" lower "1 index.html\n" \
        "velmora-cli: kept CON.txt: reserved name\nvelmora-cli: kept Aux.c: reserved name\n"
    [ -e "$dir/CON.txt" ] && [ -e "$dir/Aux.c" ] || fail "device names: a file was renamed"
else
    for kind in tmpfs exfat; do
        mounted=${VELMORA_MOUNTS:-}/$kind
        if [ -z "${VELMORA_MOUNTS:-}" ] || [ ! -e "$mounted/.velmora-mounted" ]; then
            skip "dry run on $kind: not mounted (run the tests as root to mount it)"
            continue
        fi
        dir=$(mktemp -d "$mounted/cli-XXXXXX")
        if [ $kind = exfat ]; then fill_case_ignoring "$dir"; else fill_case_sensitive "$dir"; fi
        dry_run "dry run on $kind" "$dir"
        rm -rf "$dir"
    done
    # Mounts nobody may write: a name already in case gets no row there.
    ro_kept="velmora-cli: kept Index.HTML: Read-only file system\n"
    for kind in robind squashfs; do
        mounted=${VELMORA_MOUNTS:-}/$kind
        if [ -z "${VELMORA_MOUNTS:-}" ] || [ ! -e "$mounted/.velmora-mounted" ]; then
            skip "dry run on $kind: not mounted (run the tests as root to mount it)"
            continue
        fi
        dry_run_keeps "dry run on $kind, lower" "$mounted/case" lower "" \
            "${ro_kept}velmora-cli: kept LOGO.GIF: Read-only file system\n"
        dry_run_keeps "dry run on $kind, upper" "$mounted/case" upper "" \
            "${ro_kept}velmora-cli: kept already.txt: Read-only file system\n"
    done
    # A folder this user may not write, on a writable mount.
    if [ "$(id -u)" != 0 ]; then
        skip "dry run without write permission: needs root to run as a throw-away user"
    else
        dir=$(fresh)
        touch "$dir"/{Index.HTML,notes.txt}
        chmod 0555 "$dir"
        as_nobody dry_run_keeps "dry run without write permission" "$dir" lower "" \
            "velmora-cli: kept Index.HTML: Permission denied\n"
        chmod 0755 "$dir"
    fi
fi

# --- undo on Linux -------------------------------------------------------------
# check_rows NAME EXIT ROWS STDERR -- ARGS...: as check, but the rows may come
# in any order (the file system's listing order): ROWS lists the names alone,
# sorted, one per line, and each row's number must be its place.
check_rows() {
    local name=$1 want_status=$2 want_rows=$3 want_err=$4
    shift 5
    run "$@"
    local status=$?
    [ "$status" = "$want_status" ] || fail "$name: exit $status, expected $want_status"
    awk '{ if ($1 != NR) bad = 1; sub(/^[0-9]+ /, ""); print } END { exit bad }' "$out/stdout" |
        LC_ALL=C sort >"$out/rows" || fail "$name: rows not numbered 1, 2, ...: $(cat -A "$out/stdout")"
    printf '%b' "$want_rows" >"$out/want"
    cmp -s "$out/want" "$out/rows" ||
        fail "$name: rows are $(cat -A "$out/rows"), expected $(cat -A "$out/want")"
    printf '%b' "$want_err" >"$out/want"
    cmp -s "$out/want" "$out/stderr" ||
        fail "$name: stderr is $(cat -A "$out/stderr"), expected $(cat -A "$out/want")"
    echo "ok: $name"
}
if [ -z "$wine" ]; then
    records() { find "$state/velmora" -maxdepth 1 -name '*.journal' | wc -l; }
    check "--undo without a folder" 2 "" "velmora-cli: missing operand\n$try_help" -- --undo
    check "--undo with a mode" 2 "" "velmora-cli: extra operand 'lower'\n$try_help" -- --undo /x lower
    cafe=$(printf 'Caf\xe9 Menu.TXT') # not UTF-8: the bytes come back as they were
    dir=$(fresh)
    printf 'page' >"$dir/Index.HTML"
    printf 'bytes' >"$dir/$cafe"
    had=$(records)
    run "$dir" lower || fail "undo: the pass failed"
    [ "$(records)" = $((had + 1)) ] || fail "undo: the pass left no record in $state/velmora"
    before=$(snapshot "$dir")
    check_rows "--dry-run --undo changes nothing" 0 "Caf\xe9 Menu.TXT\nIndex.HTML\n" "" \
        -- --dry-run --undo "$dir"
    [ "$(snapshot "$dir")" = "$before" ] || fail "--dry-run --undo changed the folder"
    check_rows "undo restores names byte for byte" 0 "Caf\xe9 Menu.TXT\nIndex.HTML\n" "" \
        -- --undo "$dir"
    [ "$(cat "$dir/Index.HTML" 2>/dev/null)" = page ] || fail "undo: Index.HTML is not back"
    [ "$(cat "$dir/$cafe" 2>/dev/null)" = bytes ] || fail "undo: the name with byte 0xE9 is not back"
    check "undo again: nothing left to take back" 2 "" \
        "velmora-cli: $dir: no pass over this folder to take back\n" -- --undo "$dir"
    printf 'another' >"$dir/Other.TXT"
    run "$dir" lower || fail "undo of a replaced file: the pass failed"
    # Made before the renamed one goes, so it cannot have that one's number.
    printf 'a new file' >"$dir/new.txt"
    mv "$dir/new.txt" "$dir/other.txt"
    check_rows "undo keeps a file replaced since" 1 "Caf\xe9 Menu.TXT\nIndex.HTML\n" \
        "velmora-cli: kept other.txt: not the file the pass renamed, or gone, since the pass\n" \
        -- --undo "$dir"
    [ "$(cat "$dir/other.txt")" = "a new file" ] || fail "undo: other.txt changed"
fi

# --- undo under Wine ----------------------------------------------------------
if [ -n "$wine" ]; then
    records() { find "$state/Velmora" -maxdepth 1 -name '*.journal' 2>/dev/null | wc -l; }
    # Each file holds its own name. The names are written here in UTF-8, as
    # typed (NFC); the rows come in Wine's listing order.
    unicode="Ünïcode Ñame.TXT"
    cjk="写真IMG.JPG"
    dir=$(fresh)
    for name in "$unicode" "$cjk" Index.HTML notes.txt; do printf '%s' "$name" >"$dir/$name"; done
    mkdir "$dir/Images"
    had=$(records)
    check "undo: the pass it takes back" 0 \
        "1 index.html\n2 notes.txt\n3 Ünïcode Ñame.txt\n4 写真img.jpg\n" "" -- "$(seen "$dir")" lower
    [ "$(records)" = $((had + 1)) ] ||
        fail "undo: the pass left no record in $state/Velmora; does LOCALAPPDATA reach Wine's programs?"
    check "undo restores the names" 0 "1 Index.HTML\n2 Ünïcode Ñame.TXT\n3 写真IMG.JPG\n" "" \
        -- --undo "$(seen "$dir")"
    left=$(cd "$dir" && LC_ALL=C ls -A | tr '\n' '|')
    [ "$left" = "Images|Index.HTML|notes.txt|Ünïcode Ñame.TXT|写真IMG.JPG|" ] ||
        fail "undo: the folder holds $left"
    for name in "$unicode" "$cjk" Index.HTML notes.txt; do
        [ "$(cat "$dir/$name" 2>/dev/null)" = "$name" ] || fail "undo: $name does not hold its name"
    done
    [ "$(records)" = $((had + 2)) ] || fail "undo: the undo left no record of its own"
    before=$(snapshot "$dir")
    check "undo again: nothing left to take back" 2 "" \
        "velmora-cli: $(seen "$dir"): no pass over this folder to take back\n" -- --undo "$(seen "$dir")"
    [ "$(snapshot "$dir")" = "$before" ] || fail "undo again: the folder changed"
    [ "$(records)" = $((had + 2)) ] || fail "undo again: a record was written"

    dir=$(fresh)
    for name in "$unicode" "$cjk" README.md; do printf '%s' "$name" >"$dir/$name"; done
    run "$(seen "$dir")" lower || fail "undo after a dry run: the pass failed"
    had=$(records)
    before=$(snapshot "$dir")
    check "--dry-run --undo changes nothing" 0 "1 README.md\n2 Ünïcode Ñame.TXT\n3 写真IMG.JPG\n" "" \
        -- --dry-run --undo "$(seen "$dir")"
    [ "$(snapshot "$dir")" = "$before" ] || fail "--dry-run --undo changed the folder"
    [ "$(records)" = "$had" ] || fail "--dry-run --undo wrote a record"
    check "undo after a dry run" 0 "1 README.md\n2 Ünïcode Ñame.TXT\n3 写真IMG.JPG\n" "" \
        -- --undo "$(seen "$dir")"
    left=$(cd "$dir" && LC_ALL=C ls -A | tr '\n' '|')
    [ "$left" = "README.md|Ünïcode Ñame.TXT|写真IMG.JPG|" ] ||
        fail "undo after a dry run: the folder holds $left"

    # Another file in the place of one the pass renamed keeps its name. It is
    # made before the renamed one goes, so it cannot have that one's number.
    dir=$(fresh)
    printf 'Index.HTML' >"$dir/Index.HTML"
    printf 'Logo.PNG' >"$dir/Logo.PNG"
    run "$(seen "$dir")" lower || fail "undo of a replaced file: the pass failed"
    printf 'another file' >"$dir/new.tmp" && rm "$dir/index.html" && mv "$dir/new.tmp" "$dir/index.html"
    check "undo: a file replaced since the pass keeps its name" 1 "1 Logo.PNG\n" \
        "velmora-cli: kept index.html: not the file the pass renamed, or gone, since the pass\n" \
        -- --undo "$(seen "$dir")"
    left=$(cd "$dir" && LC_ALL=C ls -A | tr '\n' '|')
    [ "$left" = "Logo.PNG|index.html|" ] || fail "undo of a replaced file: the folder holds $left"
    [ "$(cat "$dir/index.html")" = "another file" ] || fail "undo of a replaced file: it changed"

    # A tree: files folder by folder, then with --folders each folder's name
    # after its contents, which under Wine goes by a name of the layer's own;
    # a link to a folder outside is not followed, a link to a file is kept.
    tree() { # a tree below $dir/site, and a folder outside that a link leads to
        mkdir -p "$dir/site/Img/Year2024" "$dir/outside"
        for name in site/Index.HTML site/Img/Logo.PNG site/Img/Year2024/Jan.JPG outside/Photo.JPG; do
            printf '%s' "${name##*/}" >"$dir/$name"
        done
        ln -s "$dir/outside" "$dir/site/Far"
    }
    tree_now() { (cd "$dir" && find . -mindepth 1 | LC_ALL=C sort | tr '\n' '|'); }
    before="./outside|./outside/Photo.JPG|./site|./site/Far|./site/Img|./site/Img/Logo.PNG|./site/Img/Year2024|./site/Img/Year2024/Jan.JPG|./site/Index.HTML|"
    dir=$(fresh)
    tree
    check "tree: -r renames the files of every folder" 0 \
        "1 index.html\n2 Img/logo.png\n3 Img/Year2024/jan.jpg\n" "" -- -r "$(seen "$dir")/site" lower
    [ "$(tree_now)" = "./outside|./outside/Photo.JPG|./site|./site/Far|./site/Img|./site/Img/Year2024|./site/Img/Year2024/jan.jpg|./site/Img/logo.png|./site/index.html|" ] ||
        fail "tree: -r left $(tree_now)"
    check "tree: the undo takes the files back" 0 \
        "1 Img/Year2024/Jan.JPG\n2 Img/Logo.PNG\n3 Index.HTML\n" "" -- --undo "$(seen "$dir")/site"
    [ "$(tree_now)" = "$before" ] || fail "tree: the undo of -r left $(tree_now)"

    dir=$(fresh)
    tree
    folders_rows="1 index.html\n2 Img/logo.png\n3 Img/Year2024/jan.jpg\n4 Img/year2024\n5 img\n"
    check "tree: --folders, dry run" 0 "$folders_rows" "" -- -r --folders -n "$(seen "$dir")/site" lower
    [ "$(tree_now)" = "$before" ] || fail "tree: the dry run left $(tree_now)"
    check "tree: --folders renames each folder after its contents" 0 "$folders_rows" "" \
        -- -r --folders "$(seen "$dir")/site" lower
    [ "$(tree_now)" = "./outside|./outside/Photo.JPG|./site|./site/Far|./site/img|./site/img/logo.png|./site/img/year2024|./site/img/year2024/jan.jpg|./site/index.html|" ] ||
        fail "tree: --folders left $(tree_now)"
    check "tree: the undo gives the folders their names back" 0 \
        "1 Img\n2 Img/Year2024\n3 Img/Year2024/Jan.JPG\n4 Img/Logo.PNG\n5 Index.HTML\n" "" \
        -- --undo "$(seen "$dir")/site"
    [ "$(tree_now)" = "$before" ] || fail "tree: the undo of --folders left $(tree_now)"
    [ "$(cat "$dir/site/Img/Year2024/Jan.JPG")" = Jan.JPG ] || fail "tree: Jan.JPG lost its contents"

    dir=$(fresh)
    tree
    ln -s Index.HTML "$dir/site/Alias.TXT"
    check "tree: a link to a file keeps its name" 1 "$folders_rows" \
        "velmora-cli: kept Alias.TXT: a link, not a plain file of this folder\n" \
        -- -r --folders "$(seen "$dir")/site" lower
    [ "$(readlink "$dir/site/Alias.TXT")" = Index.HTML ] || fail "tree: the link to a file changed"
    [ "$(readlink "$dir/site/Far")" = "$dir/outside" ] || fail "tree: the link to a folder changed"
fi

rm -rf "$scratch"/cli-*
if [ $failures -gt 0 ]; then
    echo "$failures row(s) failed" >&2
    exit 1
fi
echo "PASS"

#!/usr/bin/env bash
# Runs the Windows program under Wine in Xvfb and types into its folder box a
# folder whose own name and whose files' names are Japanese and Greek; renames
# it to lower and then to upper case, and reads the folder box and the rows
# back from the program in UTF-16. Checks them, and the names on disk, against
# the table below.
# Expects WINEPREFIX and the rest of Wine's set-up from the caller.
# Usage: wide_names_under_xvfb.sh VELMORA_EXE READ_ROWS_EXE [SCREENSHOT_DIR]
set -euo pipefail
exe=$1
read_rows=$2
shots=${3:-$(mktemp -d)}
work=$(mktemp -d)
wine=/usr/lib/wine/wine64
app= xvfb=
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# original | after lower | after upper
table=(
    "アイス.TXT|アイス.txt|アイス.TXT"
    "三月Photo.JPG|三月photo.jpg|三月PHOTO.JPG"
    "Ελλάδα.TXT|Ελλάδα.txt|Ελλάδα.TXT"
    "Αθήνα Map.Png|Αθήνα map.png|Αθήνα MAP.PNG"
)
folder="写真 Ελλάδα"
column() {
    local row
    for row in "${table[@]}"; do
        IFS='|' read -r -a cells <<<"$row"
        printf '%s\n' "${cells[$1]}"
    done | LC_ALL=C sort
}
mkdir -p "$work/$folder" "$shots"
while IFS= read -r name; do printf '%s' "$name" >"$work/$folder/$name"; done < <(column 0)

. "$(dirname "$0")/../start_xvfb.sh"
start_xvfb

$wine "$exe" >"$work/velmora.log" 2>&1 &
app=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Velmora$' | head -n 1) ||
    fail "no window"
eval "$(xdotool getwindowgeometry --shell "$window")"
at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)); }
background() { at 8 150; sleep 0.1; }
on_disk() { ls -A "$work/$folder" | LC_ALL=C sort; }
rows() { $wine "$read_rows" | LC_ALL=C sort; }
rename_now() { # column
    background
    at 60 58
    sleep 0.2
    xdotool click 1
    for _ in $(seq 50); do [ "$(on_disk)" != "$(column "$1")" ] || return 0; sleep 0.1; done
    fail "names on disk: $(on_disk | tr '\n' ' ')"
}

# Characters beyond the keyboard's come through a key that xdotool binds for
# each in turn; Wine may miss a binding it has not seen yet, so the text is
# typed again, at most three times, until the box holds it.
typed="Z:${work//\//\\}\\$folder"
at 200 32
xdotool click 1
for attempt in 1 2 3; do
    xdotool key End shift+Home BackSpace
    xdotool type --delay 5 "Z:${work//\//\\}\\"
    sleep 0.3
    xdotool type --delay 250 "$folder"
    box=$($wine "$read_rows" box)
    [ "$box" != "$typed" ] || break
    echo "typing again: the box held $box"
done
[ "$box" = "$typed" ] || fail "folder box holds $box"

rename_now 1
[ "$(rows)" = "$(column 1)" ] || fail "rows after lower: $(rows | tr '\n' ' ')"
background
sleep 0.3
import -window root "$shots/lower.png"

at 40 86
xdotool click 1
rename_now 2
[ "$(rows)" = "$(column 2)" ] || fail "rows after upper: $(rows | tr '\n' ' ')"
[ "$(cat "$work/$folder/Ελλάδα.TXT")" = Ελλάδα.TXT ] || fail "content moved"
background
sleep 0.3
import -window root "$shots/upper.png"

at 309 9
sleep 0.2
xdotool click 1
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
wait "$app" || fail "exit code $?"
app=
echo "PASS: typed, renamed and read back in UTF-16; screenshots in $shots"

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
wine=/usr/lib/wine/wine64

. "$(dirname "$0")/../start_xvfb.sh"
. "$(dirname "$0")/../screen_checks.sh"
begin_screen_test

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
mkdir -p "$work/$folder"
while IFS= read -r name; do printf '%s' "$name" >"$work/$folder/$name"; done < <(column 0)

launch $wine "$exe"
main_window 30
on_disk() { ls -A "$work/$folder" | LC_ALL=C sort; }
rows() { $wine "$read_rows" | LC_ALL=C sort; }
rename_now() { # column
    click_rename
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
shot lower

at 40 86
xdotool click 1
rename_now 2
[ "$(rows)" = "$(column 2)" ] || fail "rows after upper: $(rows | tr '\n' ' ')"
[ "$(cat "$work/$folder/Ελλάδα.TXT")" = Ελλάδα.TXT ] || fail "content moved"
background
sleep 0.3
shot upper

click_close 10
[ "$status" = 0 ] || fail "exit code $status"
echo "PASS: typed, renamed and read back in UTF-16; screenshots in $shots"

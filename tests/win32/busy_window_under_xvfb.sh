#!/usr/bin/env bash
# The Windows program under Wine while a long pass runs: FIND 'EM lights
# under the pointer during the pass, and Close during a pass ends the
# program with 0, every file under its old or its new name and none under a
# temporary one. Wine renames a few hundred files a second here (each
# case-insensitive lookup reads the folder), so a thousand files make a pass
# of some seconds.
# Expects WINEPREFIX and the rest of Wine's set-up from the caller.
# Usage: busy_window_under_xvfb.sh VELMORA_EXE [SCREENSHOT_DIR [FILES]]
set -euo pipefail
exe=$1
shots=${2:-$(mktemp -d)}
files=${3:-1000}

. "$(dirname "$0")/../start_xvfb.sh"
. "$(dirname "$0")/../screen_checks.sh"
begin_screen_test
make_many "$files"

launch /usr/lib/wine/wine64 "$exe"
main_window 30
rename_now() {
    click_rename
    # Started once the first file has its new name.
    for _ in $(seq 100); do [ "$($1)" = 0 ] || return 0; sleep 0.05; done
    fail "the pass did not start"
}

at 200 32
xdotool click 1
xdotool type --delay 5 "Z:${work//\//\\}\\Site"
rename_now lower

# During the pass FIND 'EM lights under the pointer.
took=$(/usr/bin/python3 "$(dirname "$0")/../e2e/hover_watch.py" "$X" "$Y" once) ||
    fail "FIND 'EM did not light"
shot busy-hover
[ "$(upper)" -gt 0 ] || fail "the pass ended before FIND 'EM lit: the window did not answer during it"
echo "FIND 'EM lit ${took} ms after the pointer came, with $(upper) files still to rename"

# Close during the same pass.
background
click_close 60
[ "$status" = 0 ] || fail "exit code $status after Close during a pass"
each_file_named "$files"
[ "$(upper)" -gt 0 ] || echo "note: the pass had ended before Close took effect"
echo "after Close: $(lower) renamed, $(upper) kept their names"
echo "PASS: the window answered during the pass; Close stopped it cleanly"

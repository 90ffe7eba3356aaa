#!/usr/bin/env bash
# The Windows program under Wine while a long pass runs: FIND 'EM lights
# under the pointer while the pass runs, and Close during a pass ends the
# program with 0, every file under its old or its new name and none under a
# temporary one. While the pointer is tried, a helper holds the folder as
# another pass over it would: the pass waits for it and cannot end first,
# however fast the machine. Wine renames a few hundred files a second here
# (each case-insensitive lookup reads the folder), so a thousand files make
# a pass of some seconds once it is let go.
# Expects WINEPREFIX and the rest of Wine's set-up from the caller.
# Usage: busy_window_under_xvfb.sh VELMORA_EXE HOLD_FOLDER_EXE [SCREENSHOT_DIR [FILES]]
set -euo pipefail
exe=$1
hold=$2
shots=${3:-$(mktemp -d)}
files=${4:-1000}

. "$(dirname "$0")/../start_xvfb.sh"
. "$(dirname "$0")/../screen_checks.sh"
begin_screen_test
make_many "$files"

launch /usr/lib/wine/wine64 "$exe"
main_window 30
site="Z:${work//\//\\}\\Site"

# The folder held as another pass holds it, until the holder is ended.
mkfifo "$work/hold-input"
/usr/lib/wine/wine64 "$hold" "$site" <"$work/hold-input" >"$work/held" 2>&1 &
helpers+=($!)
exec {release}>"$work/hold-input"
held() { grep -q held "$work/held"; }
patience=30 eventually held || fail "the folder could not be held: $(cat "$work/held")"

at 200 32
xdotool click 1
xdotool type --delay 5 "$site"
click_rename

# While the pass waits for the folder, FIND 'EM lights under the pointer.
took=$(/usr/bin/python3 "$(dirname "$0")/../e2e/hover_watch.py" "$X" "$Y" once) ||
    fail "FIND 'EM did not light while the pass ran"
shot busy-hover
[ "$(lower)" = 0 ] || fail "the pass renamed files while another held the folder"
echo "FIND 'EM lit ${took} ms after the pointer came, while the pass waited for the folder"

# Let go: the pass that was waiting renames.
exec {release}>&-
started() { [ "$(lower)" != 0 ]; }
patience=30 eventually started || fail "the pass did not start once the folder was let go"

# Close during the same pass.
background
click_close 60
[ "$status" = 0 ] || fail "exit code $status after Close during a pass"
each_file_named "$files"
[ "$(upper)" -gt 0 ] || echo "note: the pass had ended before Close took effect"
echo "after Close: $(lower) renamed, $(upper) kept their names"
echo "PASS: the window answered during the pass; Close stopped it cleanly"

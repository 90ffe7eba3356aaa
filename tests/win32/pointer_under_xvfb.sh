#!/usr/bin/env bash
# Runs the Windows program under Wine in Xvfb with no window manager and
# drives it with a real pointer and keyboard: LO lit at start, FIND lit with
# its hint, a typed folder renamed to lower and then, after UP, to upper case
# with the rows shown and lit under the pointer, About opened and closed by OK, and Close ending the
# program with code 0. Checks the files on disk and the lit colours on screen.
# Expects WINEPREFIX and the rest of Wine's set-up from the caller.
# Usage: pointer_under_xvfb.sh VELMORA_EXE [SCREENSHOT_DIR]
set -euo pipefail
exe=$1
shots=${2:-$(mktemp -d)}

. "$(dirname "$0")/../start_xvfb.sh"
. "$(dirname "$0")/../screen_checks.sh"
begin_screen_test
make_site Index.HTML Logo.GIF Style.CSS

started=$(date +%s%N)
launch /usr/lib/wine/wine64 "$exe"
main_window 30
echo "window shown after $(( ($(date +%s%N) - started) / 1000000 )) ms"
[ "$WIDTH" = 320 ] && [ "$HEIGHT" = 200 ] || fail "window is ${WIDTH}x$HEIGHT"
[ "$X" = 352 ] && [ "$Y" = 284 ] || fail "window at $X,$Y, not centred"

# Wine may paint a moment after the pointer moves.
shot() { sleep 0.3; import -window root "$shots/$1.png"; }
rename_now() {
    click_rename
    for _ in $(seq 50); do [ "$(site_files)" != "$1" ] || return 0; sleep 0.1; done
    fail "files on disk: $(site_files), not $1"
}

shot start
[ "$(pixels start "$orange" 42x21 72 76)" -gt 20 ] || fail "LO is not lit at start"
[ "$(pixels start "$orange" 43x21 29 76)" -lt 5 ] || fail "UP is lit at start"

# FIND lights under the pointer, and its hint comes up half a second later.
background
at 60 32
sleep 1.2
shot find-lit
[ "$(pixels find-lit "$green" 85x21 29 22)" -gt 20 ] || fail "FIND 'EM did not light"
[ "$(changed start find-lit 150x30 40 44)" -gt 200 ] || fail "no hint below FIND 'EM"

# Back to the exact pixel of the window's last move after a visit to the box:
# the move counts, and RENAME lights now that the box holds text.
background
at 60 58
at 200 32
xdotool click 1
xdotool type --delay 5 x
at 60 58
shot rename-lit-again
[ "$(pixels rename-lit-again "$green" 85x22 29 49)" -gt 20 ] ||
    fail "RENAME did not light on a move back to the window's last pixel"
at 200 32
xdotool key BackSpace

# A folder typed into the box, renamed to lower case, then to upper case.
at 200 32
xdotool click 1
xdotool type --delay 5 "Z:${work//\//\\}\\Site"
rename_now "Images index.html logo.gif style.css "
background
shot renamed-lower
[ "$(changed start renamed-lower 189x145 126 48)" -gt 100 ] || fail "no rows shown"
at 40 86
xdotool click 1
shot up-chosen
[ "$(pixels up-chosen "$orange" 43x21 29 76)" -gt 20 ] || fail "UP is not lit after its click"
[ "$(pixels up-chosen "$orange" 42x21 72 76)" -lt 5 ] || fail "LO is still lit"
rename_now "INDEX.HTML Images LOGO.GIF STYLE.CSS "
[ "$(cat "$work/Site/INDEX.HTML")" = Index.HTML ] || fail "content moved"
background
shot renamed-upper

# With the list focused by Tab, Up moves the selection off the last row.
at 200 32
xdotool click 1
xdotool key Tab
shot tab-to-list
xdotool key Up
shot up-in-list
[ "$(pixels tab-to-list "$green" 183x13 128 76)" -gt 20 ] || fail "the last row is not lit after Tab"
[ "$(pixels up-in-list "$green" 183x13 128 63)" -gt 20 ] || fail "Up did not light the row above"
[ "$(pixels up-in-list "$green" 183x13 128 76)" -lt 5 ] || fail "the last row is still lit after Up"

# A row under the pointer in the focused list is lit in the skin's colours
# across the list's width: a dark grey band with yellow-green letters.
at 200 57
xdotool click 1
shot row-lit
[ "$(pixels row-lit "$green" 183x14 128 50)" -gt 20 ] || fail "the row under the pointer is not lit"
[ "$(pixels row-lit 'rgb(65,65,65)' 10x10 284 52)" -gt 80 ] ||
    fail "the lit band does not reach the end of the names' column"
[ "$(pixels row-lit 'rgb(65,65,65)' 10x10 300 52)" -lt 5 ] ||
    fail "the lit band goes past the names' column of 139 pixels"

# A pointer resting on a row leaves the keyboard where the user put it.
at 200 32
xdotool click 1
at 200 70
sleep 1
shot resting-on-list
xdotool type --delay 5 Q
shot typed-while-resting
[ "$(changed resting-on-list typed-while-resting 189x18 126 23)" -gt 20 ] ||
    fail "typing did not reach the box while the pointer rested on the list"
xdotool key BackSpace

# About opens over the main window, with OK lit, and OK closes it.
at 71 161
sleep 0.2
xdotool click 1
about=$(wait_window '^About Velmora$' 10) ||
    fail "no About window"
shot about
[ "$(pixels about "$orange" 150x150 5 5)" -gt 10000 ] || fail "About shows no picture"
at 18 181
sleep 0.2
xdotool click 1
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^About Velmora$' >/dev/null || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^About Velmora$' >/dev/null && fail "About did not close"

# Close ends the program with code 0.
background
click_close 10
[ "$status" = 0 ] || fail "exit code $status"
echo "PASS: driven under Xvfb; screenshots in $shots"

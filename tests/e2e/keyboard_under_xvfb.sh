#!/usr/bin/env bash
# The whole job from the keyboard alone, on the real window, the Qt one as
# it is or the Windows one under Wine: type a folder into the box, Alt+U,
# Enter; F1 opens About and Esc closes it; Ctrl+Z takes the pass back. The
# files on disk tell what happened. For Velmora.exe, expects WINEPREFIX and
# the rest of Wine's set-up from the caller.
# Usage: keyboard_under_xvfb.sh VELMORA_BINARY|VELMORA_EXE [SCREENSHOT_DIR]
set -euo pipefail
program=$1
shots=${2:-$(mktemp -d)}

. "$(dirname "$0")/../start_xvfb.sh"
. "$(dirname "$0")/../screen_checks.sh"
begin_screen_test
make_site Index.HTML logo.gif

files_are() {
    local _
    for _ in $(seq 50); do
        [ "$(site_files)" = "$1" ] && return
        sleep 0.1
    done
    fail "files on disk: $(site_files), not $1"
}
press() { xdotool key --clearmodifiers "$@" && sleep 0.3; }

launch_program "$program"
park_pointer
# With no window manager, nobody hands a new window the keyboard; Wine's
# windows wait for it.
xdotool windowfocus "$window"
# The box holds the keyboard from the start.
xdotool type --delay 5 "$folder"
press alt+u
press Return
files_are "INDEX.HTML Images LOGO.GIF "

press F1
expect_window "About Velmora"
press Escape
for _ in $(seq 50); do
    visible_windows | grep -q "About Velmora" || break
    sleep 0.1
done
visible_windows | grep -q "About Velmora" && fail "Esc left About open"

xdotool windowfocus "$window" 2>/dev/null || true
press ctrl+z
files_are "Images Index.HTML logo.gif "

click_close 5
[ "$status" = 0 ] || fail "exit code $status"
echo "PASS: the keyboard alone did the job"

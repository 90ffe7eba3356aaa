#!/usr/bin/env bash
# Runs the real program under Xvfb with no window manager and drives it with a
# real pointer and keyboard: type a folder, light RENAME, click it, then check
# the files on disk and the pixels on screen. Leaves main-window.png, the
# window after the rename, for the catalog data (docs/screenshots/), and
# checks that the window carries the class its launcher names.
# Usage: rename_under_xvfb.sh VELMORA_BINARY [SCREENSHOT_DIR [DESKTOP_FILE]]
set -euo pipefail
velmora=$1
shots=${2:-$(mktemp -d)}
desktop_file=${3:-}

. "$(dirname "$0")/../start_xvfb.sh"
. "$(dirname "$0")/../screen_checks.sh"
begin_screen_test
make_site Index.HTML Logo.GIF Style.CSS

launch "$velmora"
main_window 10
[ "$WIDTH" = 320 ] && [ "$HEIGHT" = 200 ] || fail "window is ${WIDTH}x$HEIGHT"
[ "$X" = 352 ] && [ "$Y" = 284 ] || fail "window at $X,$Y, not centred"
if [ -n "$desktop_file" ]; then
    class=$(sed -n 's/^StartupWMClass=//p' "$desktop_file")
    xdotool search --class "^$class\$" | grep -qx "$window" ||
        fail "the window's class is not $class, the launcher's StartupWMClass"
fi

# The list shows grey names where the background was plain black.
list_shown() { shot "$1" && [ "$(changed start "$1" 189x145 126 48)" -gt 100 ]; }

shot start
# Type the folder into the box, which holds the caret from the start.
at 200 32
xdotool click 1
xdotool type --delay 5 "$work/Site"

# Onto the background, then onto RENAME: it lights because the box has text.
rename_when_lit lit
eventually list_shown listed || fail "list not shown ($(changed start listed 189x145 126 48) pixels changed)"
import -window root -crop "320x200+$X+$Y" +repage "$shots/main-window.png"
at 60 32 # light FIND 'EM for the screenshot
eventually lit renamed 85x21 29 22 || fail "FIND 'EM did not light"
[ "$(pixels renamed "$green" 85x22 29 49)" -lt 5 ] || fail "RENAME still lit after its click"

got=$(site_files)
[ "$got" = "Images index.html logo.gif style.css " ] || fail "files on disk: $got"
[ "$(cat "$work/Site/index.html")" = Index.HTML ] || fail "content moved"

# Close ends the program with code 0.
at 200 150
click_close 5
[ "$status" = 0 ] || fail "exit code $status"
echo "PASS: renamed under Xvfb; screenshots in $shots"

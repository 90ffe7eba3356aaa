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
work=$(mktemp -d /tmp/velmora.XXXXXX)
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/Site/Images" "$shots"
for name in Index.HTML Logo.GIF Style.CSS; do printf '%s' "$name" >"$work/Site/$name"; done

. "$(dirname "$0")/../start_xvfb.sh"
start_xvfb
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

"$velmora" >"$work/velmora.log" 2>&1 &
app=$!
window=$(wait_window '^Velmora$' 10) ||
    fail "no window"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 320 ] && [ "$HEIGHT" = 200 ] || fail "window is ${WIDTH}x$HEIGHT"
[ "$X" = 352 ] && [ "$Y" = 284 ] || fail "window at $X,$Y, not centred"
if [ -n "$desktop_file" ]; then
    class=$(sed -n 's/^StartupWMClass=//p' "$desktop_file")
    xdotool search --class "^$class\$" | grep -qx "$window" ||
        fail "the window's class is not $class, the launcher's StartupWMClass"
fi

at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)); }
shot() { import -window root "$shots/$1.png"; }
# How many pixels of a window area are near the palette's yellow-green.
lit_pixels() {
    convert "$shots/$1.png" -crop "$2+$((X + $3))+$((Y + $4))" +repage \
        -fuzz 12% -fill black +opaque 'rgb(198,255,0)' -fill white -opaque 'rgb(198,255,0)' \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# Retries a check on fresh screenshots for up to 10 s: the window repaints in
# its own time, later on a busy machine.
eventually() {
    local _
    for _ in $(seq 50); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}
lit() { shot "$1" && [ "$(lit_pixels "$@")" -gt 20 ]; } # name size x y
# The list shows grey names where the background was plain black.
list_changed() {
    compare -metric AE -crop "189x145+$((X + 126))+$((Y + 48))" \
        "$shots/start.png" "$shots/$1.png" null: 2>&1 || true
}
list_shown() { shot "$1" && [ "$(list_changed "$1" | cut -d' ' -f1)" -gt 100 ]; }

shot start
# Type the folder into the box, which holds the caret from the start.
at 200 32
xdotool click 1
xdotool type --delay 5 "$work/Site"

# Onto the background, then onto RENAME: it lights because the box has text.
at 200 150
at 60 58
eventually lit lit 85x22 29 49 || fail "RENAME did not light"
xdotool click 1
eventually list_shown listed || fail "list not shown ($(list_changed listed) pixels changed)"
import -window root -crop "320x200+$X+$Y" +repage "$shots/main-window.png"
at 60 32 # light FIND 'EM for the screenshot
eventually lit renamed 85x21 29 22 || fail "FIND 'EM did not light"
[ "$(lit_pixels renamed 85x22 29 49)" -lt 5 ] || fail "RENAME still lit after its click"

got=$(cd "$work/Site" && ls -A | sort | tr '\n' ' ')
[ "$got" = "Images index.html logo.gif style.css " ] || fail "files on disk: $got"
[ "$(cat "$work/Site/index.html")" = Index.HTML ] || fail "content moved"

# Close ends the program with code 0.
at 200 150
at 309 9
xdotool click 1
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
wait "$app" || fail "exit code $?"
app=
echo "PASS: renamed under Xvfb; screenshots in $shots"

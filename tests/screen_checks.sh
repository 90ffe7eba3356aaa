# Sourced by the tests that check a real window on the screen. The caller
# sets scale (device pixels per layout pixel), shots (the screenshot folder)
# and tag (the case), defines fail, and keeps the program's pid in app;
# find_window sets window and its place on the screen, X and Y.

# Points at a place given in layout pixels of the window.
at() { xdotool mousemove --sync $((X + $1 * scale)) $((Y + $2 * scale)); }
# The case's screenshot, with an optional suffix.
shot_file() { echo "$shots/${tag//\//-}${1:-}.png"; }
# An area given in layout pixels (left top width height), as a screen crop.
crop() { echo "$(($3 * scale))x$(($4 * scale))+$((X + $1 * scale))+$((Y + $2 * scale))"; }
# Counts the pixels of a screen area for which an -fx expression holds.
count() {
    convert "$(shot_file)" -crop "$1" +repage -fx "$2 ? 1 : 0" -format '%[fx:int(mean*w*h+0.5)]' info:
}
is() { # an -fx test for one colour
    echo "abs(r - $1/255) < 0.01 && abs(g - $2/255) < 0.01 && abs(b - $3/255) < 0.01"
}
# Every visible window but the main one: id and title.
visible_windows() {
    xdotool search --onlyvisible --name '' 2>/dev/null | while read -r id; do
        [ "$id" = "$window" ] || echo "$id $(xdotool getwindowname "$id")"
    done
}
# Visible windows under 40 pixels high: hints.
small_windows() {
    visible_windows | while read -r id _; do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        [ "$HEIGHT" -ge 40 ] || echo "$id"
    done
}

# Waits up to 10 seconds for another visible window titled $1: a loaded
# machine may take seconds to open a dialog.
expect_window() {
    local titles
    for _ in $(seq 100); do
        titles=$(visible_windows | cut -d' ' -f2-)
        grep -qxF "$1" <<<"$titles" && return
        sleep 0.1
    done
    fail "no window titled '$1': $titles"
}

# Waits up to $1 seconds for the program's main window, and checks that it
# is shown at the scale the case asks for.
find_window() {
    window=$(wait_window '^Velmora$' "$1") ||
        fail "no window"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" = $((320 * scale)) ] || fail "window is ${WIDTH} pixels wide"
}
stop() {
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=
}

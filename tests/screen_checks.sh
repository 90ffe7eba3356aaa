# Sourced by the tests that check a real window on the screen, after
# start_xvfb.sh: every step they share, from the start of the test to the
# program's exit. The caller sets shots (the screenshot folder), and for
# the table-driven tests scale (device pixels per layout pixel, 1 unless
# set) and tag (the case); it may define fail before sourcing this. The
# program's pid is kept in app; main_window and find_window set window and
# its place on the screen, X and Y.

scale=${scale:-1}
declare -F fail >/dev/null || fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The start of every screen test: a scratch folder, work, made in $1 (or
# /tmp), with the state folder where the program's passes leave their
# records in place of the user's; the screenshot folder; an X server of its
# own; and on exit the program, the server and any pid in helpers stopped,
# the test's own undo run if it defines one, and work removed.
begin_screen_test() {
    work=$(mktemp -d "${1:-/tmp}/velmora.XXXXXX")
    app= xvfb=
    helpers=()
    trap end_screen_test EXIT
    mkdir "$work/state"
    export XDG_STATE_HOME=$work/state
    # Wine's programs, under scripts/test-windows.sh, take it from here.
    export LOCALAPPDATA="Z:${work//\//\\}\\state"
    mkdir -p "$shots"
    start_xvfb
    # The program is to open on this server, at its own size.
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR
}
end_screen_test() {
    kill $app "${helpers[@]}" $xvfb 2>/dev/null || true
    if declare -F undo >/dev/null; then undo || true; fi
    rm -rf "$work"
}

# The folder most tests rename: work/Site with a subfolder, Images, and a
# file of each name given, holding its own name.
make_site() {
    local name
    mkdir -p "$work/Site/Images"
    for name; do printf '%s' "$name" >"$work/Site/$name"; done
}

# The names in work/Site, in order, on one line.
site_files() { (cd "$work/Site" && ls -A | sort | tr '\n' ' '); }

# The busy-window tests' folder: work/Site with $1 empty files, F000000.TXT
# and on, made at the speed of the system's calls.
make_many() {
    mkdir -p "$work/Site"
    /usr/bin/python3 - "$work/Site" "$1" <<'PY'
import os, sys
folder, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    os.close(os.open(f"{folder}/F{i:06d}.TXT", os.O_CREAT | os.O_WRONLY, 0o644))
PY
}
upper() { find "$work/Site" -maxdepth 1 -name 'F*' | wc -l; }
lower() { find "$work/Site" -maxdepth 1 -name 'f*' | wc -l; }
# After a pass stopped by Close: every one of the $1 files under its old
# name or its new one, none under a temporary name.
each_file_named() {
    local total named
    total=$(find "$work/Site" -mindepth 1 -maxdepth 1 | wc -l)
    named=$(find "$work/Site" -mindepth 1 -maxdepth 1 -regextype posix-extended \
        \( -regex '.*/F[0-9]{6}\.TXT' -o -regex '.*/f[0-9]{6}\.txt' \) | wc -l)
    [ "$total" = "$1" ] && [ "$named" = "$1" ] ||
        fail "$total entries, $named of them under an old or new name, of $1 files"
}

# The folder's lock, as another pass takes it (flock), held by a process of
# the test's own until it is stopped.
hold_folder() {
    flock --no-fork "$work/Site" sleep 600 &
    holder=$!
    helpers+=("$holder")
    until ! flock --nonblock "$work/Site" true; do sleep 0.05; done
}
# Whether the program waits for the folder's lock (a waiter's line in
# /proc/locks names its process and the folder's inode).
waits_for_folder() {
    grep -Eq -- "-> FLOCK +ADVISORY +WRITE +$app +[0-9a-f]+:[0-9a-f]+:$(stat -c %i "$work/Site") " \
        /proc/locks
}

# Starts the program, given as a command, with its output in work.
launch() {
    "$@" >"$work/velmora.log" 2>&1 &
    app=$!
}

# Starts the program $1, the Qt one as it is or the Windows one (a .exe)
# under Wine, waits for its main window, and sets folder to work/Site as
# that program names it.
launch_program() {
    if [[ $1 == *.exe ]]; then
        folder="Z:${work//\//\\}\\Site"
        launch /usr/lib/wine/wine64 "$1"
        main_window 30
    else
        folder=$work/Site
        launch "$1"
        main_window 10
    fi
}

# Waits up to $1 seconds for the program's main window, and sets window and
# its place and size on the screen: X, Y, WIDTH, HEIGHT.
main_window() {
    window=$(wait_window '^Velmora$' "$1") ||
        fail "no window"
    eval "$(xdotool getwindowgeometry --shell "$window")"
}
# The same, and checks that it is shown at the scale the case asks for.
find_window() {
    main_window "$1"
    [ "$WIDTH" = $((320 * scale)) ] || fail "window is ${WIDTH} pixels wide"
}

# The pointer out of the way of the windows, which open in the middle.
park_pointer() { xdotool mousemove 0 0; }
# Points at a place given in layout pixels of the window.
at() { xdotool mousemove --sync $((X + $1 * scale)) $((Y + $2 * scale)); }
# Onto the window's bare background, at its left edge.
background() {
    at 8 150
    sleep 0.1
}

# Onto the background, then onto RENAME; once a screenshot, named $1, shows
# it lit, clicks it.
rename_when_lit() {
    at 200 150
    at 60 58
    eventually lit "$1" 85x22 29 49 || fail "RENAME did not light"
    xdotool click 1
}
# Clicks RENAME, reached from the background, as the Wine tests do.
click_rename() {
    background
    at 60 58
    sleep 0.2
    xdotool click 1
}

# A screenshot of the whole screen, by name.
shot() { import -window root "$shots/$1.png"; }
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

# The palette's lit colours, as the screenshots show them.
green='rgb(198,255,0)' orange='rgb(255,186,0)'
# How many pixels of a window area of a named screenshot are near a colour.
pixels() { # shot colour WxH left top
    convert "$shots/$1.png" -crop "$3+$((X + $4))+$((Y + $5))" +repage \
        -fuzz 12% -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
# Takes a screenshot and tells whether a window area of it is lit.
lit() { shot "$1" && [ "$(pixels "$1" "$green" "$2" "$3" "$4")" -gt 20 ]; } # shot WxH left top
# How many pixels of a window area differ between two named screenshots.
changed() { # shot shot WxH left top
    local n
    n=$(compare -metric AE -crop "$3+$((X + $4))+$((Y + $5))" "$shots/$1.png" "$shots/$2.png" \
        null: 2>&1 || true)
    echo "${n%% *}"
}

# Retries a check every 0.2 s for up to patience seconds (10 unless set):
# the window repaints in its own time, later on a busy machine.
eventually() {
    local _
    for _ in $(seq $((${patience:-10} * 5))); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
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

expect_hint() { [ -n "$(small_windows)" ] || fail "no hint showed"; }
expect_no_hint() {
    local id
    for id in $(small_windows); do
        fail "a hint showed: $(xdotool getwindowgeometry "$id" | tr '\n' ' ')"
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

# Waits up to $1 seconds for the program to end, and sets status to its
# exit code.
await_exit() {
    local _
    for _ in $(seq $(($1 * 10))); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    status=0
    wait "$app" || status=$?
    app=
}
# Clicks Close, and waits up to $1 seconds for the program to end.
click_close() {
    at 309 9
    sleep 0.2
    xdotool click 1
    await_exit "$1"
}
stop() {
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=
}

# Wine's registry, quietly: the Wine tests' settings.
wine_reg() { /usr/lib/wine/wine64 reg "$@" </dev/null >/dev/null 2>&1; }

# Runs every case of table, a row "tag setting steps": the test's start,
# given the setting, then each step (they are split at ";") by the test's
# step, then stop. VELMORA_ONLY=prefix runs the cases whose tags start so,
# while working on them.
run_cases() {
    local row setting steps list s
    for row in "${table[@]}"; do
        read -r tag setting steps <<<"$row"
        [[ $tag == ${VELMORA_ONLY:-}* ]] || continue
        start "$setting"
        IFS=';' read -ra list <<<"$steps"
        for s in "${list[@]}"; do
            # shellcheck disable=SC2086 # a step's words are its arguments
            step $s
        done
        stop
        echo "PASS: $tag"
    done
}

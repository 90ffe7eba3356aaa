#!/usr/bin/env bash
# The real window while a long pass runs (200,000 files on tmpfs), on a
# private session bus: the window keeps lighting buttons under the pointer
# during the pass, the taskbar hears the pass's progress and its end, and
# Close during a pass ends the program with 0 leaving every file under its
# old or its new name, none under a temporary one.
# Usage: dbus-run-session -- busy_window_under_xvfb.sh VELMORA_BINARY [SCREENSHOT_DIR [FILES]]
set -euo pipefail
velmora=$1
shots=${2:-$(mktemp -d)}
files=${3:-200000}
# tmpfs, where the pass is fastest: the window is checked at its busiest.
work=$(mktemp -d /dev/shm/velmora.XXXXXX)
app=
xvfb=
monitor=
trap 'kill $app $monitor $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no session bus: run under dbus-run-session"
mkdir -p "$shots" "$work/Site"

/usr/bin/python3 - "$work/Site" "$files" <<'PY'
import os, sys
folder, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    os.close(os.open(f"{folder}/F{i:06d}.TXT", os.O_CREAT | os.O_WRONLY, 0o644))
PY

dbus-monitor --session "type='signal',interface='com.canonical.Unity.LauncherEntry'" \
    >"$work/monitor.log" 2>&1 &
monitor=$!

. "$(dirname "$0")/../start_xvfb.sh"
start_xvfb
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

"$velmora" >"$work/velmora.log" 2>&1 &
app=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Velmora$' | head -n 1) ||
    fail "no window"
eval "$(xdotool getwindowgeometry --shell "$window")"

at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)); }
shot() { import -window root "$shots/$1.png"; }
lit_pixels() { # shot size x y: pixels near the palette's yellow-green
    convert "$shots/$1.png" -crop "$2+$((X + $3))+$((Y + $4))" +repage \
        -fuzz 12% -fill black +opaque 'rgb(198,255,0)' -fill white -opaque 'rgb(198,255,0)' \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
lit() { shot "$1" && [ "$(lit_pixels "$@")" -gt 20 ]; }
eventually() { # up to 60 s
    local _
    for _ in $(seq 300); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }
pass_ended() { grep -q 'boolean false' "$work/monitor.log"; }
upper() { find "$work/Site" -maxdepth 1 -name 'F*' | wc -l; }
lower() { find "$work/Site" -maxdepth 1 -name 'f*' | wc -l; }

start_rename() {
    at 200 150
    at 60 58
    eventually lit "$1-lit" 85x22 29 49 || fail "RENAME did not light"
    xdotool click 1
}

# The folder typed into the box, then RENAME.
at 200 32
xdotool click 1
xdotool type --delay 5 "$work/Site"
start_rename first

# During the pass: onto the background, then onto FIND 'EM, which lights.
# The pixels are read from the server every few milliseconds.
took=$(/usr/bin/python3 "$(dirname "$0")/hover_watch.py" "$X" "$Y" once) ||
    fail "FIND 'EM did not light"
pass_ended && fail "the pass ended before FIND 'EM lit: the window did not answer during it"
shot busy-hover
echo "FIND 'EM lit ${took} ms after the pointer came, during the pass"

# The pass ends: the list, the files, and the taskbar's progress taken away.
eventually pass_ended || fail "the taskbar never heard the pass end"
[ "$(lower)" = "$files" ] || fail "$(lower) of $files files renamed"
at 200 150
list_shown() {
    shot "$1" && [ "$(compare -metric AE -crop "189x145+$((X + 126))+$((Y + 48))" \
        "$shots/first-lit.png" "$shots/$1.png" null: 2>&1 | cut -d' ' -f1 || true)" -gt 100 ]
}
eventually list_shown listed || fail "no list after the pass"
/usr/bin/python3 - "$work/monitor.log" <<'PY' || fail "progress signals"
import re, sys
text = open(sys.argv[1]).read()
signals = text.split("member=Update")[1:]
if not signals:
    sys.exit("no Update signal")
progress = []
for signal in signals:
    if 'string "application://org.example.Velmora.desktop"' not in signal:
        sys.exit("an Update signal for another launcher entry")
    found = re.search(r'string "progress"\s+variant\s+double ([0-9.e+-]+)', signal)
    if found:
        progress.append(float(found.group(1)))
if not all(0 <= p <= 1 for p in progress) or progress != sorted(progress):
    sys.exit(f"progress out of order or range: {progress}")
if not any(0 < p < 1 for p in progress):
    sys.exit(f"no progress between 0 and 1: {progress}")
if "boolean false" not in signals[-1]:
    sys.exit("the last Update does not take the progress away")
print(f"{len(signals)} Update signals, progress {progress}, then hidden")
PY

# A second pass, to upper case, closed once it has renamed some files.
renaming() { # a progress past 0 since the pass started
    tail -n +"$1" "$work/monitor.log" | grep -Eq 'double 0\.[0-9]*[1-9]'
}
at 50 86
xdotool click 1
from=$(($(wc -l <"$work/monitor.log") + 1))
start_rename second
eventually renaming "$from" || fail "the second pass reported no progress"
at 200 150
at 309 9
xdotool click 1
closed=$(now_ms)
for _ in $(seq 600); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$app" || status=$?
app=
[ "$status" = 0 ] || fail "exit code $status after Close during a pass"
echo "ended $(($(now_ms) - closed)) ms after Close"
total=$(find "$work/Site" -mindepth 1 -maxdepth 1 | wc -l)
named=$(find "$work/Site" -mindepth 1 -maxdepth 1 -regextype posix-extended \
    \( -regex '.*/F[0-9]{6}\.TXT' -o -regex '.*/f[0-9]{6}\.txt' \) | wc -l)
[ "$total" = "$files" ] && [ "$named" = "$files" ] ||
    fail "$total entries, $named of them under an old or new name, of $files files"
[ "$(upper)" -gt 0 ] || fail "nothing renamed by the second pass"
echo "after Close: $(upper) upper case, $(lower) still lower case"
echo "PASS: the window answered during the pass; Close stopped it cleanly"

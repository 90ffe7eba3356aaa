#!/usr/bin/env bash
# The longest time the real window went without answering the pointer during
# one pass over many files on tmpfs: the pointer moves between the background
# and FIND 'EM over and over while the pass runs, and each time the button's
# pixels are read from the X server until they show the new state
# (tests/e2e/hover_watch.py). A window that freezes for the pass shows a
# longest answer about as long as the pass.
# Usage: bash bench/window_stall.sh VELMORA_BINARY [FILES]   (default 1,000,000)
set -euo pipefail
velmora=$(realpath "$1")
files=${2:-1000000}
here=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /dev/shm/velmora-stall.XXXXXX)
app=
xvfb=
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/Site"
/usr/bin/python3 - "$work/Site" "$files" <<'PY'
import os, sys
folder, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    os.close(os.open(f"{folder}/F{i:07d}.TXT", os.O_CREAT | os.O_WRONLY, 0o644))
PY

. "$here/tests/start_xvfb.sh"
start_xvfb
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
"$velmora" >"$work/velmora.log" 2>&1 &
app=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Velmora$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)); }
at 200 32
xdotool click 1
xdotool type --delay 5 "$work/Site"
at 200 150
at 60 58
sleep 0.5
start=$(date +%s%N)
xdotool click 1
# The pass is over once no upper-case name is left and the window answers.
(
    while find "$work/Site" -maxdepth 1 -name 'F*' -print -quit | grep -q .; do sleep 0.2; done
    echo $(($(date +%s%N) - start)) >"$work/renamed"
    touch "$work/stop"
) &
/usr/bin/python3 "$here/tests/e2e/hover_watch.py" "$X" "$Y" until "$work/stop"
echo "files=$files renames_done_after_ms=$(($(cat "$work/renamed") / 1000000))"

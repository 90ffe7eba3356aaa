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
work=$(mktemp -d)
app= xvfb=
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work/Site" "$shots"
/usr/bin/python3 - "$work/Site" "$files" <<'PY'
import os, sys
folder, count = sys.argv[1], int(sys.argv[2])
for i in range(count):
    os.close(os.open(f"{folder}/F{i:06d}.TXT", os.O_CREAT | os.O_WRONLY, 0o644))
PY

. "$(dirname "$0")/../start_xvfb.sh"
start_xvfb
/usr/lib/wine/wine64 "$exe" >"$work/velmora.log" 2>&1 &
app=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Velmora$' | head -n 1) ||
    fail "no window"
eval "$(xdotool getwindowgeometry --shell "$window")"
at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)); }
lower() { find "$work/Site" -maxdepth 1 -name 'f*' | wc -l; }
upper() { find "$work/Site" -maxdepth 1 -name 'F*' | wc -l; }
rename_now() {
    at 8 150
    sleep 0.1
    at 60 58
    sleep 0.2
    xdotool click 1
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
import -window root "$shots/busy-hover.png"
[ "$(upper)" -gt 0 ] || fail "the pass ended before FIND 'EM lit: the window did not answer during it"
echo "FIND 'EM lit ${took} ms after the pointer came, with $(upper) files still to rename"

# Close during the same pass.
at 8 150
sleep 0.1
at 309 9
sleep 0.2
xdotool click 1
for _ in $(seq 600); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$app" || status=$?
app=
[ "$status" = 0 ] || fail "exit code $status after Close during a pass"
total=$(find "$work/Site" -mindepth 1 -maxdepth 1 | wc -l)
named=$(find "$work/Site" -mindepth 1 -maxdepth 1 -regextype posix-extended \
    \( -regex '.*/F[0-9]{6}\.TXT' -o -regex '.*/f[0-9]{6}\.txt' \) | wc -l)
[ "$total" = "$files" ] && [ "$named" = "$files" ] ||
    fail "$total entries, $named of them under an old or new name, of $files files"
[ "$(upper)" -gt 0 ] || echo "note: the pass had ended before Close took effect"
echo "after Close: $(lower) renamed, $(upper) kept their names"
echo "PASS: the window answered during the pass; Close stopped it cleanly"

#!/usr/bin/env bash
# The real window while a long pass runs (200,000 files on tmpfs), on a
# private session bus: the window keeps lighting buttons under the pointer
# while a pass runs, the taskbar hears the pass's progress and its end, and
# Close during a pass hides the window at once and ends the program with 0
# leaving every file under its old or its new name, none under a temporary
# one. While the pointer is tried, the test holds the folder's lock, as
# another pass over it would: the pass waits for it and cannot end first,
# however fast the machine.
# Usage: dbus-run-session -- busy_window_under_xvfb.sh VELMORA_BINARY [SCREENSHOT_DIR [FILES]]
set -euo pipefail
velmora=$1
shots=${2:-$(mktemp -d)}
files=${3:-200000}
patience=60

. "$(dirname "$0")/../start_xvfb.sh"
. "$(dirname "$0")/../screen_checks.sh"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no session bus: run under dbus-run-session"
# tmpfs, where the pass is fastest: the window is checked at its busiest.
begin_screen_test /dev/shm
make_many "$files"

dbus-monitor --session "type='signal',interface='com.canonical.Unity.LauncherEntry'" \
    >"$work/monitor.log" 2>&1 &
helpers+=($!)

launch "$velmora"
main_window 10

now_ms() { echo $(($(date +%s%N) / 1000000)); }
pass_ended() { grep -q 'boolean false' "$work/monitor.log"; }

# The folder typed into the box, then RENAME, with the folder's lock held.
at 200 32
xdotool click 1
xdotool type --delay 5 "$work/Site"
hold_folder
rename_when_lit first-lit
eventually waits_for_folder || fail "the pass did not start, or took the folder held by another"

# While the pass runs: onto the background, then onto FIND 'EM, which
# lights. The pixels are read from the server every few milliseconds.
took=$(/usr/bin/python3 "$(dirname "$0")/hover_watch.py" "$X" "$Y" once) ||
    fail "FIND 'EM did not light while the pass ran"
waits_for_folder || fail "the pass stopped waiting for the folder's lock before it was let go"
[ "$(lower)" = 0 ] || fail "the pass renamed files while another held the folder"
shot busy-hover
echo "FIND 'EM lit ${took} ms after the pointer came, while the pass waited for the folder"
kill "$holder"

# The pass ends: the list, the files, and the taskbar's progress taken away.
eventually pass_ended || fail "the taskbar never heard the pass end"
[ "$(lower)" = "$files" ] || fail "$(lower) of $files files renamed"
at 200 150
list_shown() { shot "$1" && [ "$(changed first-lit "$1" 189x145 126 48)" -gt 100 ]; }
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
rename_when_lit second-lit
eventually renaming "$from" || fail "the second pass reported no progress"
at 309 9
sleep 0.2
closed=$(now_ms)
xdotool click 1
# The window goes at once; the program ends when the pass has stopped.
shown() { xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | grep -qx "$window"; }
while shown && kill -0 "$app" 2>/dev/null; do sleep 0.01; done
hidden=$(now_ms)
kill -0 "$app" 2>/dev/null && echo "hidden $((hidden - closed)) ms after Close, the pass still stopping"
await_exit 60
[ "$status" = 0 ] || fail "exit code $status after Close during a pass"
echo "ended $(($(now_ms) - closed)) ms after Close"
each_file_named "$files"
[ "$(upper)" -gt 0 ] || fail "nothing renamed by the second pass"
echo "after Close: $(upper) upper case, $(lower) still lower case"
echo "PASS: the window answered during the pass; Close stopped it cleanly"

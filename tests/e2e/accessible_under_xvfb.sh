#!/usr/bin/env bash
# The real window through a screen reader's client (AT-SPI, on a private
# session bus and the accessibility bus it starts): the client finds every
# command by name and role, presses UP, types a folder into the box, presses
# RENAME, reads the rows and presses Close; this script checks the files and
# the exit code. The client prints the accessible tree.
# Usage: dbus-run-session -- accessible_under_xvfb.sh VELMORA_BINARY [SCREENSHOT_DIR]
set -euo pipefail
velmora=$1
shots=${2:-$(mktemp -d)}
work=$(mktemp -d)
app=
xvfb=
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no session bus: run under dbus-run-session"

mkdir -p "$work/Site/Images" "$shots"
for name in Index.html Logo.gif Style.css; do printf '%s' "$name" >"$work/Site/$name"; done

. "$(dirname "$0")/../start_xvfb.sh"
start_xvfb
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

"$velmora" >"$work/velmora.log" 2>&1 &
app=$!
window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Velmora$' | head -n 1) ||
    fail "no window"

# The system's Python, which has the bindings, whatever python3 is first on PATH.
/usr/bin/python3 "$(dirname "$0")/accessible_client.py" "$work/Site" || fail "client"
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$app" || status=$?
app=
[ "$status" = 0 ] || fail "exit code $status"
got=$(cd "$work/Site" && ls -A | sort | tr '\n' ' ')
[ "$got" = "INDEX.HTML Images LOGO.GIF STYLE.CSS " ] || fail "files on disk: $got"
echo "PASS: operated through its accessible tree"

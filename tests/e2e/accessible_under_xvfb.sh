#!/usr/bin/env bash
# The real window through a screen reader's client (AT-SPI, on a private
# session bus and the accessibility bus it starts): the client finds every
# command by name and role, presses UP, types a folder into the box, presses
# RENAME, reads the rows (and hears no focus from the list, which it does not
# have) and presses Close; this script checks the files and
# the exit code. The client prints the accessible tree.
# Usage: dbus-run-session -- accessible_under_xvfb.sh VELMORA_BINARY [SCREENSHOT_DIR]
set -euo pipefail
velmora=$1
shots=${2:-$(mktemp -d)}

. "$(dirname "$0")/../start_xvfb.sh"
. "$(dirname "$0")/../screen_checks.sh"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no session bus: run under dbus-run-session"
begin_screen_test
make_site Index.html Logo.gif Style.css
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

launch "$velmora"
main_window 10

# The system's Python, which has the bindings, whatever python3 is first on PATH.
/usr/bin/python3 "$(dirname "$0")/accessible_client.py" "$work/Site" || fail "client"
await_exit 10
[ "$status" = 0 ] || fail "exit code $status"
got=$(site_files)
[ "$got" = "INDEX.HTML Images LOGO.GIF STYLE.CSS " ] || fail "files on disk: $got"
echo "PASS: operated through its accessible tree"

#!/usr/bin/env bash
# Opens the real program on a folder given on its command line, as a file
# manager's "Open With" does: RENAME lights at once, since the box holds the
# folder, and one click renames it. More than one folder is refused.
# Usage: folder_argument_under_xvfb.sh VELMORA_BINARY [SCREENSHOT_DIR]
set -euo pipefail
velmora=$1
shots=${2:-$(mktemp -d)}

. "$(dirname "$0")/../start_xvfb.sh"
. "$(dirname "$0")/../screen_checks.sh"
begin_screen_test
make_site Index.HTML Logo.GIF

status=0
"$velmora" "$work/Site" "$work/Site" 2>"$work/two.err" || status=$?
[ "$status" = 2 ] || fail "two folders: exit code $status"
grep -q 'at most one folder' "$work/two.err" || fail "two folders: $(cat "$work/two.err")"

launch "$velmora" "$work/Site"
main_window 10
rename_when_lit lit
list_shown() { shot "$1" && [ "$(changed lit "$1" 189x145 126 48)" -gt 100 ]; }
eventually list_shown listed || fail "no list after RENAME"
[ "$(site_files)" = "Images index.html logo.gif " ] || fail "files on disk: $(site_files)"

click_close 5
[ "$status" = 0 ] || fail "exit code $status"
echo "PASS: opened on a folder from the command line"

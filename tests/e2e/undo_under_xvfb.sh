#!/usr/bin/env bash
# Runs the real program under Xvfb with no window manager, the Qt one as it
# is or the Windows one under Wine, and drives it with a real pointer and
# keyboard: a typed folder renamed, then Ctrl+Z in the box gives every file
# back its name on disk and lists the names again; after a second Rename,
# Ctrl+Z over new typing takes back the typing and leaves the files. The
# passes' records go to a state folder of the test's own. Leaves renamed.png
# and undone.png, the window after the Rename and after Ctrl+Z.
# For Velmora.exe, expects WINEPREFIX and the rest of Wine's set-up from the
# caller.
# Usage: undo_under_xvfb.sh VELMORA_BINARY|VELMORA_EXE [SCREENSHOT_DIR]
set -euo pipefail
program=$1
shots=${2:-$(mktemp -d)}

. "$(dirname "$0")/../start_xvfb.sh"
. "$(dirname "$0")/../screen_checks.sh"
begin_screen_test
make_site Index.HTML Logo.GIF Style.CSS
launch_program "$program"

# Wine may paint a moment after the pointer moves or a key.
shot() { sleep 0.3; import -window root "$shots/$1.png"; }
# Waits up to ten seconds for the names on disk to be $1.
files_become() {
    for _ in $(seq 100); do [ "$(site_files)" != "$1" ] || return 0; sleep 0.1; done
    fail "files on disk: $(site_files), not $1"
}
# How many pixels of the list's area, or of the box's, differ between two
# screenshots. The box's is read right of a caret at the start of the text,
# which may blink.
list_changed() { changed "$1" "$2" 189x145 126 48; }
box_changed() { changed "$1" "$2" 179x18 136 23; }

# The rows a command lists: shot $1 shows rows where the start showed
# none, other than those of shot $2.
listed() {
    shot "$1" && [ "$(list_changed start "$1")" -gt 100 ] &&
        [ "$(list_changed "$2" "$1")" -gt 20 ]
}

shot start
at 200 32
xdotool click 1
xdotool type --delay 5 "$folder"
xdotool key Home
click_rename
files_become "Images index.html logo.gif style.css "
background
eventually listed renamed start || fail "no rows shown after the Rename"
[ -n "$(find "$work/state" -type f)" ] || fail "the Rename left no record in the test's state folder"

# Ctrl+Z goes to the pass, not to the typing of the folder before it. The
# pointer stays on the background.
xdotool key ctrl+z
files_become "Images Index.HTML Logo.GIF Style.CSS "
[ "$(cat "$work/Site/Index.HTML")" = Index.HTML ] || fail "content moved"
eventually listed undone renamed || fail "the restored names were not listed after Ctrl+Z"
[ "$(box_changed renamed undone)" = 0 ] || fail "the box changed with Ctrl+Z"

# Typing after a Rename has Ctrl+Z first. RENAME is reached from another
# pixel of the background: a move to where the pointer is would not come.
at 8 100
click_rename
files_become "Images index.html logo.gif style.css "
background
eventually listed renamed-again undone || fail "no rows shown after the second Rename"
at 200 32
xdotool click 1
xdotool key End
xdotool type --delay 5 x
shot typed
[ "$(box_changed renamed-again typed)" -gt 5 ] || fail "the typed letter did not show"
# An undo of the pass would empty the list at once.
xdotool key ctrl+z Home
typing_undone() { shot typing-undone && [ "$(box_changed renamed-again typing-undone)" = 0 ]; }
eventually typing_undone || fail "Ctrl+Z did not take back the typing"
[ "$(list_changed renamed-again typing-undone)" = 0 ] || fail "the list changed with Ctrl+Z over typing"
[ "$(site_files)" = "Images index.html logo.gif style.css " ] ||
    fail "Ctrl+Z took back the pass over new typing: $(site_files)"

# Close ends the program with code 0.
background
click_close 10
[ "$status" = 0 ] || fail "exit code $status"
echo "PASS: Ctrl+Z took back the Rename under Xvfb; screenshots in $shots"

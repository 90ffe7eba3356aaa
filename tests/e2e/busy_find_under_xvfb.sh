#!/usr/bin/env bash
# The real window while it counts a folder of 200,000 files that another
# pass holds locked: the count waits for the lock off the window's thread,
# so the window keeps lighting buttons under the pointer for as long as the
# lock is held; once it is let go the count ends and RENAME renames every
# file.
# Usage: busy_find_under_xvfb.sh VELMORA_BINARY [SCREENSHOT_DIR [FILES]]
set -euo pipefail
velmora=$1
shots=${2:-$(mktemp -d)}
files=${3:-200000}
patience=60

. "$(dirname "$0")/../start_xvfb.sh"
. "$(dirname "$0")/../screen_checks.sh"
begin_screen_test /dev/shm
make_many "$files"

# Held until this test lets it go, however long the window takes to start.
hold_folder

# Opened on the folder, the window counts it, as after FIND 'EM.
launch "$velmora" "$work/Site"
main_window 10
eventually waits_for_folder || fail "the count did not start, or took the folder held by another"
took=$(/usr/bin/python3 "$(dirname "$0")/hover_watch.py" "$X" "$Y" once) ||
    fail "FIND 'EM did not light while the count waited for the lock"
shot waiting
echo "FIND 'EM lit ${took} ms after the pointer came, the count waiting for the lock"
took=$(/usr/bin/python3 "$(dirname "$0")/hover_watch.py" "$X" "$Y" once) ||
    fail "FIND 'EM did not light a second time while the lock was held"
waits_for_folder || fail "the count stopped waiting for the folder's lock before it was let go"
[ "$(upper)" = "$files" ] || fail "files renamed while the lock was held"

kill "$holder"
wait "$holder" 2>/dev/null || true
# RENAME is ignored until the count has ended, so it is clicked until a pass
# runs.
renamed_any() { [ "$(lower)" -gt 0 ]; }
for _ in $(seq 20); do
    click_rename
    patience=2 eventually renamed_any && break
done
[ "$(lower)" -gt 0 ] || fail "RENAME did nothing after the lock was let go"
all_lower() { [ "$(lower)" = "$files" ]; }
eventually all_lower || fail "$(lower) of $files files renamed"
each_file_named "$files"

click_close 30
[ "$status" = 0 ] || fail "exit code $status"
echo "PASS: the window answered while its count waited for another pass's lock"
